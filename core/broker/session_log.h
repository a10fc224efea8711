#pragma once
// Log lines that the trade and the market-data client write alike for the
// answers of a session: the login and logout answers.
#include "ThostFtdcUserApiStruct.h"

namespace lingchuan {

// "登录成功", then the twelve label + value lines of the answer (when given).
void LogLoginSuccess(const CThostFtdcRspUserLoginField* answer);
// "登出失败：" + the message for an error answer; else "登出成功", the broker
// code and the user code (when the answer is given).
void LogLogoutAnswer(const CThostFtdcUserLogoutField* answer, const CThostFtdcRspInfoField* info);

}  // namespace lingchuan
