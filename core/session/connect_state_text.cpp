/*
 * Builds the status bar's connection text by mapping each client's state code to a fixed phrase.
 */
#include "core/session/connect_state_text.h"

namespace lingchuan {

std::string MdStateText(int state) {
    switch (state) {
        case 0:
        case 9: return "，行情连接中...";  // front connected, the login under way
        case 1: return "，行情连接成功！";
        case -1: return "，行情连接失败！";
        case -9: return "，行情连接断开！";
        default: return {};
    }
}

std::string TradeStateText(int state) {
    switch (state) {
        case 0: return " | 交易连接中...";
        case 1: return " | 交易连接成功！";
        case -1: return " | 交易连接失败！";
        default: return {};
    }
}

// For example, (1, 9) gives only the market-data success phrase, because 9 has no trade phrase.
std::string ConnectStateText(int mdState, int tradeState) { return MdStateText(mdState) + TradeStateText(tradeState); }

}  // namespace lingchuan
