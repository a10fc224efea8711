/*
 * Maps TSysConfig fields to the keys of system.ini through three tables of member pointers: plain
 * TTransParam text keys, TConnectParam client keys, and named screen points stored under "define-"
 * plus the name. LoadSysConfig opens the file and copies each key into freshly reset fields.
 * SaveSysConfig checks every text value, writes the values back in table order and saves the file.
 * A point at 0,0 is stored as an empty value, which SetValue turns into removing the key.
 */
#include "core/files/sys_config.h"

#include "core/files/install_settings.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/text/errors.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

// Pairs a key with the TTransParam string member it fills, so load and save walk one table instead
// of naming each field twice.
struct TextKey {
    const char* key;
    std::string TTransParam::*field;
};

// In load and save order.
constexpr TextKey kTransKeys[] = {
    {"basic-exitPolicy", &TTransParam::exitPolicy},
    {"basic-audioPrompt", &TTransParam::audioPrompt},
    {"basic-quickAccess", &TTransParam::quickAccess},
    {"basic-autoStart", &TTransParam::autoStart},
    {"basic-minToTray", &TTransParam::minToTray},
    {"basic-submitPrompt", &TTransParam::submitPrompt},
    {"basic-optimize", &TTransParam::optimize},
    {"transaction-defaultFloatPrice", &TTransParam::defaultFloatPrice},
    {"transaction-defaultPopback", &TTransParam::defaultPopback},
    {"transaction-defaultTrackPrice0", &TTransParam::defaultTrackPrice0},
    {"transaction-defaultTrackPrice", &TTransParam::defaultTrackPrice},
    {"transaction-defaultFallback", &TTransParam::defaultFallback},
    {"transaction-defaultCrossTime", &TTransParam::defaultCrossTime},
    {"transaction-defaultCrossTime1", &TTransParam::defaultCrossTime1},
    {"transaction-defaultPopback1", &TTransParam::defaultPopback1},
    {"transaction-defaultFallback1", &TTransParam::defaultFallback1},
    {"fetion-use", &TTransParam::fetionUse},
    {"fetion-mobile", &TTransParam::fetionMobile},
    {"fetion-password", &TTransParam::fetionPassword},
    {"color-policy", &TTransParam::colorPolicy},
    {"check-price", &TTransParam::checkPrice},
    {"check-time", &TTransParam::checkTime},
    {"use_email", &TTransParam::useEmail},
    {"email_address", &TTransParam::emailAddress},
    {"email_password", &TTransParam::emailPassword},
    {"email_smtp", &TTransParam::emailSmtp},
    {"md_broker", &TTransParam::mdBroker},
    {"md_investor", &TTransParam::mdInvestor},
    {"md_password", &TTransParam::mdPassword},
    {"md_frontAddress", &TTransParam::mdFrontAddress},
    {"trade_broker", &TTransParam::tradeBroker},
    {"trade_investor", &TTransParam::tradeInvestor},
    {"trade_password", &TTransParam::tradePassword},
    {"trade_frontAddress", &TTransParam::tradeFrontAddress},
};

// Keys with readAtLoad false are never read back, so their fields stay empty after a load. Saving
// them then sends an empty value, which deletes an existing entry or appends the bare name.
struct ConnectKey {
    const char* key;
    std::string TConnectParam::*field;
    bool readAtLoad;
};

constexpr ConnectKey kConnectKeys[] = {
    {"connection-ConnectionType", &TConnectParam::connectionType, true},
    {"default-ClientType", &TConnectParam::defaultClientType, false},
    {"default-ClientTitle", &TConnectParam::defaultClientTitle, false},
    {"default-Path", &TConnectParam::defaultPath, false},
    {"default-Version", &TConnectParam::defaultVersion, false},
    {"default-Company", &TConnectParam::defaultCompany, false},
    {"auto-ClientType", &TConnectParam::autoClientType, true},
    {"auto-ClientTitle", &TConnectParam::autoClientTitle, true},
    {"auto-Path", &TConnectParam::autoPath, true},
    {"auto-Version", &TConnectParam::autoVersion, true},
    {"auto-Company", &TConnectParam::autoCompany, true},
    {"define-ClientType", &TConnectParam::defineClientType, true},
    {"define-ClientTitle", &TConnectParam::defineClientTitle, true},
    {"define-Path", &TConnectParam::definePath, true},
    {"define-Version", &TConnectParam::defineVersion, true},
    {"define-Company", &TConnectParam::defineCompany, true},
};

// The stored key is "define-" plus name, the same prefix as the define-ClientType to
// define-Company keys of kConnectKeys.
struct PointKey {
    const char* name;
    std::optional<TQelLocation> TConnectParam::*field;
};

constexpr PointKey kPoints[] = {
    {"BuyMenu", &TConnectParam::buyMenu},     {"BuyCode", &TConnectParam::buyCode},
    {"BuyPrice", &TConnectParam::buyPrice},   {"BuyAmount", &TConnectParam::buyAmount},
    {"BuyMaxAmount", &TConnectParam::buyMaxAmount}, {"BuyButton", &TConnectParam::buyButton},
    {"SaleMenu", &TConnectParam::saleMenu},   {"SaleCode", &TConnectParam::saleCode},
    {"SalePrice", &TConnectParam::salePrice}, {"SaleAmount", &TConnectParam::saleAmount},
    {"SaleMaxAmount", &TConnectParam::saleMaxAmount}, {"SaleButton", &TConnectParam::saleButton},
};

}  // namespace

std::optional<TQelLocation> LoadLocation(const TSysConfig& config, const std::string& name) {
    const std::string key = "define-" + name;
    const std::string value = config.props->GetValue(key);
    if (value.empty()) return std::nullopt;
    // Example: "define-BuyCode" = "120,45" gives {BuyCode, 120, 45}. A value with no comma, or a
    // half StrictTextToInt rejects, is logged and gives no point.
    const auto comma = value.find(',');
    try {
        if (comma == std::string::npos) throw ConversionError("no \",\"");
        return TQelLocation{name, StrictTextToInt(std::string_view(value).substr(0, comma)),
                            StrictTextToInt(std::string_view(value).substr(comma + 1))};
    } catch (const ConversionError&) {
        WriteLog("Bad location:" + key + "=" + value);
        return std::nullopt;
    }
}

void SaveLocation(TSysConfig& config, const std::optional<TQelLocation>& location) {
    if (!location) return;
    // An origin point is saved as an empty value, so SetValue deletes the key and the next load
    // returns no point rather than 0,0.
    const bool origin = location->x == 0 && location->y == 0;
    config.props->SetValue("define-" + location->name,
                           origin ? std::string() : std::to_string(location->x) + "," + std::to_string(location->y));
}

void LoadSysConfig(TSysConfig& config) {
    // Every load builds a new TQelProperties, replacing any earlier one, and reads the file from
    // disk again.
    config.fileName = "system.ini";
    config.serverHost = UpdateServerHost();
    config.props = std::make_unique<TQelProperties>(ProgramDir() / config.fileName, 0, kPrivateFile);
    const TQelProperties& props = *config.props;

    // Resetting first leaves fields empty when their keys are absent or not read, instead of
    // keeping values from an earlier load.
    config.connect = TConnectParam{};
    for (const auto& k : kConnectKeys)
        if (k.readAtLoad) config.connect.*k.field = props.GetValue(k.key);
    // LoadLocation reads through config.props, so this loop must follow the assignment of props
    // above.
    for (const auto& point : kPoints) config.connect.*point.field = LoadLocation(config, point.name);

    config.trans = TTransParam{};
    for (const auto& k : kTransKeys) config.trans.*k.field = props.GetValue(k.key);
    // Only these two flags default to on: an absent or empty key loads as "1".
    if (config.trans.checkPrice.empty()) config.trans.checkPrice = "1";
    if (config.trans.checkTime.empty()) config.trans.checkTime = "1";
}

// Returns true or throws; there is no false result.
bool SaveSysConfig(TSysConfig& config) {
    // Check every value first, so a refused one leaves the settings unchanged.
    for (const auto& k : kConnectKeys) TQelProperties::CheckSetting(k.key, config.connect.*k.field);
    for (const auto& k : kTransKeys) TQelProperties::CheckSetting(k.key, config.trans.*k.field);
    TQelProperties& props = *config.props;
    for (const auto& k : kConnectKeys) props.SetValue(k.key, config.connect.*k.field);
    // Point values are not checked: they hold only the digits, signs and comma that std::to_string
    // and the join produce, under names from kPoints.
    for (const auto& point : kPoints) SaveLocation(config, config.connect.*point.field);
    for (const auto& k : kTransKeys) props.SetValue(k.key, config.trans.*k.field);
    // If Save throws, props already holds the new entries while the file on disk keeps its old
    // content.
    props.Save();
    return true;
}

}  // namespace lingchuan
