// The one table from a task kind to its trigger rule, and the guarded call
// that the monitoring pass makes for each task.
#include <array>
#include <exception>
#include <string>

#include "core/engine/trigger_rules.h"
#include "core/files/logger.h"
#include "core/tasks/strategy_kinds.h"

namespace lingchuan {
namespace {

struct KindRule {
    int kind;
    TriggerRule rule;
};

constexpr KindRule kKindRules[] = {
    {kTrailingBuy, CheckTrackBuy},         {kTrailingSale, CheckTrackSale},
    {kFixedPriceBuy, CheckFixedPriceBuy},  {kFixedPriceSale, CheckFixedPriceSale},
    {kStopProfitLoss, CheckZyZs},          {kTimedBuy, CheckFixedTimeBuy},
    {kTimedSale, CheckFixedTimeSale},      {kCrossingBuy, CheckCrossBuy},
    {kCrossingSale, CheckCrossSale},       {kLowBuy, CheckLimitBuy},
    {kHighSale, CheckLimitSale},           {kAlertBuy, CheckAlertBuy},
    {kAlertSale, CheckAlertSale},          {kSteppedBuy, CheckStepBuy},
    {kSteppedSale, CheckStepSale},         {kIndexBuy, CheckTrendBuy},
    {kIndexSale, CheckTrendSale},
};

// Indexed by the kind code, so the pass finds a rule without a search.
constexpr int kHighestKind = kIndexSale;
constexpr auto kRuleByKind = [] {
    std::array<TriggerRule, kHighestKind + 1> table{};
    for (const KindRule& entry : kKindRules) table[entry.kind] = entry.rule;
    return table;
}();

}  // namespace

TriggerRule TriggerRuleOf(int kind) {
    if (kind < 0 || kind > kHighestKind) return nullptr;
    return kRuleByKind[static_cast<std::size_t>(kind)];
}

bool RunTriggerRule(TriggerContext& engine, TQelDataPtr task, float x) {
    const TriggerRule rule = task ? TriggerRuleOf(task->kind) : nullptr;
    if (!rule) return true;
    try {
        rule(engine, task, x);
        return true;
    } catch (const std::exception& e) {
        WriteLog("tracePrice Exception!");
        WriteLog("task " + task->id + ": " + e.what());
    } catch (...) {
        WriteLog("tracePrice Exception!");
        WriteLog("task " + task->id);
    }
    return false;
}

}  // namespace lingchuan
