#pragma once
// The system settings of the desk, kept in the encoded settings file
// "system.ini" in the program folder (qel_properties.h). Every setting is a
// text; flags are "1" (on) and "0" or "" (off).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/files/qel_properties.h"

namespace lingchuan {

// A screen point of the external trading client ("define-" + name = "x,y").
struct TQelLocation {
    std::string name;  // "BuyCode", "SalePrice", ...
    int x = 0;
    int y = 0;
};

// The window settings of an external trading client: read and saved, used by
// no trading step. The "default-" fields are never read and are saved empty.
class TConnectParam {
public:
    std::string connectionType;
    std::string defaultClientType, defaultClientTitle, defaultPath, defaultVersion, defaultCompany;
    std::string autoClientType, autoClientTitle, autoPath, autoVersion, autoCompany;
    std::string defineClientType, defineClientTitle, definePath, defineVersion, defineCompany;
    std::optional<TQelLocation> saleMenu, saleCode, salePrice, saleAmount, saleMaxAmount, saleButton;
    std::optional<TQelLocation> buyMenu, buyCode, buyPrice, buyAmount, buyMaxAmount, buyButton;
};

// The program settings: one field per key (the key in the comment).
class TTransParam {
public:
    std::string exitPolicy;        // basic-exitPolicy: "1"/"2" close, "3" shut down, "4" no save
    std::string audioPrompt;       // basic-audioPrompt
    std::string quickAccess;       // basic-quickAccess
    std::string autoStart;         // basic-autoStart (kept only)
    std::string minToTray;         // basic-minToTray
    std::string submitPrompt;      // basic-submitPrompt
    std::string optimize;          // basic-optimize
    std::string defaultFloatPrice;   // transaction-defaultFloatPrice (price ticks)
    std::string defaultPopback;      // transaction-defaultPopback
    std::string defaultTrackPrice0;  // transaction-defaultTrackPrice0
    std::string defaultTrackPrice;   // transaction-defaultTrackPrice
    std::string defaultFallback;     // transaction-defaultFallback
    std::string defaultCrossTime;    // transaction-defaultCrossTime
    std::string defaultCrossTime1;   // transaction-defaultCrossTime1
    std::string defaultPopback1;     // transaction-defaultPopback1
    std::string defaultFallback1;    // transaction-defaultFallback1
    std::string fetionUse;         // fetion-use (kept only)
    std::string fetionMobile;      // fetion-mobile (kept only)
    std::string fetionPassword;    // fetion-password (kept only; a secret)
    std::string colorPolicy;       // color-policy: "" or "0" default skin, else gray
    std::string checkPrice;        // check-price: "1" when empty at load
    std::string checkTime;         // check-time: "1" when empty at load
    std::string useEmail;          // use_email (kept only)
    std::string emailAddress;      // email_address
    std::string emailPassword;     // email_password (a secret)
    std::string emailSmtp;         // email_smtp
    std::string mdBroker;          // md_broker
    std::string mdInvestor;        // md_investor
    std::string mdPassword;        // md_password (a secret)
    std::string mdFrontAddress;    // md_frontAddress
    std::string tradeBroker;       // trade_broker
    std::string tradeInvestor;     // trade_investor
    std::string tradePassword;     // trade_password (a secret)
    std::string tradeFrontAddress; // trade_frontAddress
};

class TSysConfig {
public:
    std::string fileName;                  // "system.ini" (in the program folder)
    std::unique_ptr<TQelProperties> props; // the file
    std::uint64_t clientWindow = 0;        // never assigned: 0
    TConnectParam connect;
    TTransParam trans;
    int busy = 0;                          // -1 while a monitoring pass runs
    std::string serverHost;                // the update server (install_settings.h)
};

// Fills a fresh settings object from "system.ini" in the program folder (a
// missing file is created empty, mode 0600: it holds the broker passwords).
// A malformed point value counts as no point and is logged.
void LoadSysConfig(TSysConfig& config);

// Writes every key from the fields, in the fixed order, and saves the file.
// Raises what TQelProperties::Save raises (the old file then stays), and
// SettingsError for a value the file cannot hold.
bool SaveSysConfig(TSysConfig& config);

// The point of the key "define-" + name, or none when the value is empty (or
// malformed, which is logged).
std::optional<TQelLocation> LoadLocation(const TSysConfig& config, const std::string& name);
// Sets "define-" + name to "x,y" ("" for 0,0); nothing for no point.
void SaveLocation(TSysConfig& config, const std::optional<TQelLocation>& location);

}  // namespace lingchuan
