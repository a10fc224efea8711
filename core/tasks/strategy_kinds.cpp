/*
 * Builds a lookup table from each strategy kind code to its name, once per process, and answers
 * name queries against it. Every public call goes through Table(), so whichever call comes first
 * builds the table.
 */
#include "core/tasks/strategy_kinds.h"

namespace lingchuan {
namespace {

const HashedStringList& Table() {
    // A function-local static filled by an immediately invoked lambda. C++ initialises it on first
    // call, and does so thread-safely, so calling InitStrategyNames only makes that happen
    // earlier.
    static const HashedStringList table = [] {
        HashedStringList list;
        for (const char* entry : {"10=跟踪买入", "11=跟踪卖出", "12=紧盯大盘", "20=快速买入", "21=快速卖出",
                                  "22=紧急清仓", "30=定价买入", "31=定价卖出", "32=止盈止损", "40=定时买入",
                                  "41=定时卖出", "50=穿越买入", "51=穿越卖出", "60=条件买入", "61=条件卖出",
                                  "70=低位买入", "71=冲高卖出", "80=预警买入", "81=预警卖出", "90=分步买入",
                                  "91=分步卖出", "100=紧盯买入", "101=紧盯卖出"})
            list.Add(entry);
        return list;
    }();
    return table;
}

}  // namespace

void InitStrategyNames() { (void)Table(); }

const HashedStringList& StrategyNames() { return Table(); }

// The code is looked up by its decimal text, so kind 90 is searched as the key "90".
std::string StrategyName(int kind) { return ValueOf(Table(), std::to_string(kind)); }

}  // namespace lingchuan
