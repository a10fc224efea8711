#pragma once
// The connection dialog "期货连接设置" without its window: broker code,
// investor code, password and front address of the market-data login (tab
// "行情设置") and of the trade login (tab "交易设置"). Saving connects
// nothing: the next connect reads the saved values.
#include <string>

#include "core/dialogs/dialog_outcome.h"
#include "core/files/sys_config.h"

namespace lingchuan {

struct ConnectFormFields {
    std::string mdBroker;           // edit_broker          md_broker
    std::string mdInvestor;         // edit_investor        md_investor
    std::string mdPassword;         // edit_password        md_password (a secret)
    std::string mdFrontAddress;     // memo_frontaddress    md_frontAddress
    std::string tradeBroker;        // edit_broker1         trade_broker
    std::string tradeInvestor;      // edit_investor1       trade_investor
    std::string tradePassword;      // edit_password1       trade_password (a secret)
    std::string tradeFrontAddress;  // memo_frontaddress1   trade_frontAddress

    bool operator==(const ConnectFormFields&) const = default;
};

ConnectFormFields LoadConnectFormFields(const TTransParam& trans);

// The OK button: the eight texts go into the settings as typed (empty ones
// too) and "system.ini" is saved. Only a text the settings file cannot hold
// (a ";", a character GBK lacks) is refused, naming its tab and label, and
// nothing changes; a failed write puts the settings in memory back as they
// were. Neither the message nor the log ever holds a value.
DialogOutcome ConfirmConnectForm(TSysConfig& config, const ConnectFormFields& fields);

}  // namespace lingchuan
