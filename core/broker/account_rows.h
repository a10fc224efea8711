#pragma once
// The rows of the account grid ("资金") and the position grid ("持仓"). The
// trade client's handlers run on the gateway thread and hand over the CTP
// records only for the call, so the values are copied out there and the
// rows are written on the main thread from the copies. Money is formatted
// from the double, with two decimals.
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"

namespace lingchuan {

struct TradingAccountValues {
    double frozenMargin = 0;
    double frozenCash = 0;
    double currMargin = 0;
    double positionProfit = 0;
    double balance = 0;
    double available = 0;
    double withdrawQuota = 0;
    double mortgage = 0;
    double exchangeMargin = 0;
};

struct InvestorPositionValues {
    std::string code;  // UTF-8
    char direction = 0;  // the record's PosiDirection: '2' long, '3' short, '1' net
    int position = 0;
    int longFrozen = 0;
    int shortFrozen = 0;
    double frozenAmount = 0;  // long + short frozen amount
    int openVolume = 0;
    int closeVolume = 0;
    double positionCost = 0;
    double positionProfit = 0;
};

TradingAccountValues AccountValuesOf(const CThostFtdcTradingAccountField& account);
InvestorPositionValues PositionValuesOf(const CThostFtdcInvestorPositionField& position);

// The nine cells of the account grid's row, in its column order.
std::vector<std::string> AccountRowCells(const TradingAccountValues& account);
// The direction as the position grid shows it: "多" (long), "空" (short),
// "净" (net), else empty.
std::string PositionDirectionText(char direction);
// The eleven cells of a position grid row; `name` goes into "合约名称".
std::vector<std::string> PositionRowCells(const InvestorPositionValues& position, const std::string& name);

}  // namespace lingchuan
