#include "core/tasks/task_tree_kinds.h"

#include "core/tasks/strategy_kinds.h"

namespace lingchuan {
namespace {

struct TreeBranch {
    int kinds[3];  // by child index; 0 where the branch has no such child
};

// By top node index: 定价交易, 定时交易, 穿越交易, 波段交易, 分步交易, 跟踪交易, 条件预警.
constexpr TreeBranch kBranches[] = {
    {{kFixedPriceBuy, kFixedPriceSale, kStopProfitLoss}},
    {{kTimedBuy, kTimedSale, 0}},
    {{kCrossingBuy, kCrossingSale, 0}},
    {{kLowBuy, kHighSale, 0}},
    {{kSteppedBuy, kSteppedSale, 0}},
    {{kTrailingBuy, kTrailingSale, 0}},
    {{kAlertBuy, kAlertSale, 0}},
};

}  // namespace

int NewTaskKindOfNode(int top, int child) {
    constexpr int branches = static_cast<int>(sizeof kBranches / sizeof kBranches[0]);
    if (top < 0 || top >= branches || child < 0 || child >= 3) return 0;
    return kBranches[top].kinds[child];
}

}  // namespace lingchuan
