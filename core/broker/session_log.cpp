/*
 * Writes the login and logout answers to the log, label by label. Both the trade client's and the
 * market-data client's handlers use these functions, so their login answers produce identical
 * lines.
 */
#include "core/broker/session_log.h"

#include <string>

#include "core/broker/ctp_fields.h"
#include "core/files/logger.h"

namespace lingchuan {

// The success line is written even for a null answer. Only the field lines depend on the answer
// being present.
void LogLoginSuccess(const CThostFtdcRspUserLoginField* answer) {
    WriteLog("登录成功");
    if (answer == nullptr) return;
    WriteLog("交易日：" + FieldText(answer->TradingDay));
    WriteLog("登录成功时间：" + FieldText(answer->LoginTime));
    WriteLog("经纪公司代码：" + FieldText(answer->BrokerID));
    WriteLog("用户代码：" + FieldText(answer->UserID));
    WriteLog("交易系统名称：" + FieldText(answer->SystemName));
    WriteLog("前置编号：" + std::to_string(answer->FrontID));
    WriteLog("会话编号：" + std::to_string(answer->SessionID));
    WriteLog("最大报单引用：" + FieldText(answer->MaxOrderRef));
    WriteLog("上期所时间：" + FieldText(answer->SHFETime));
    WriteLog("大商所时间：" + FieldText(answer->DCETime));
    WriteLog("郑商所时间：" + FieldText(answer->CZCETime));
    WriteLog("中金所时间：" + FieldText(answer->FFEXTime));
}

// An error answer writes only the failure line and ignores the answer record. A null answer after
// success writes only the success line.
void LogLogoutAnswer(const CThostFtdcUserLogoutField* answer, const CThostFtdcRspInfoField* info) {
    if (IsErrorAnswer(info)) {
        WriteLog("登出失败：" + ErrorMsgOf(info));
        return;
    }
    WriteLog("登出成功");
    if (answer == nullptr) return;
    WriteLog("经纪公司代码：" + FieldText(answer->BrokerID));
    WriteLog("用户代码：" + FieldText(answer->UserID));
}

}  // namespace lingchuan
