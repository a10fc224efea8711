#pragma once
// The status bar's connection text: the market-data part, then the trade
// part, each chosen by its client's state code. The market-data part always
// tells its state (while it is down no price is current); for the trade
// client, front connected (9) and front disconnected (-9) leave it empty.
#include <string>

namespace lingchuan {

// 0 and 9 "，行情连接中...", 1 "，行情连接成功！", -1 "，行情连接失败！",
// -9 "，行情连接断开！", else "".
std::string MdStateText(int state);
// 0 " | 交易连接中...", 1 " | 交易连接成功！", -1 " | 交易连接失败！", else "".
std::string TradeStateText(int state);
// MdStateText + TradeStateText.
std::string ConnectStateText(int mdState, int tradeState);

// What an incomplete connection configuration shows: the message box and
// the status bar text.
inline constexpr const char* kConnectFailedMessage = "连接失败，请检查连接配置是否正确！";
inline constexpr const char* kConnectFailedStatus = ",连接失败,请检查连接配置！";

}  // namespace lingchuan
