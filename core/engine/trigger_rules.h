#pragma once
// The trigger rule of every monitored task kind, and the one table that maps
// a kind to its rule. The monitoring pass calls a rule once per pass for an
// active task whose row is in the monitoring grid, with x the last price of
// the task's contract (never 0). A rule does nothing, changes the task's run
// state, fires the task or lets it expire, always through the context.
//
// Times are the clock's local "hh:mm", compared as texts; prices compare
// with the 0.0001 tolerance of price_compare.h.
#include "core/engine/trigger_context.h"
#include "core/tasks/task_record.h"

namespace lingchuan {

using TriggerRule = void (*)(TriggerContext& engine, const TQelDataPtr& task, float x);

// Price-level kinds.
void CheckFixedPriceBuy(TriggerContext& engine, const TQelDataPtr& task, float x);   // 30
void CheckFixedPriceSale(TriggerContext& engine, const TQelDataPtr& task, float x);  // 31
void CheckFixedTimeBuy(TriggerContext& engine, const TQelDataPtr& task, float x);    // 40
void CheckFixedTimeSale(TriggerContext& engine, const TQelDataPtr& task, float x);   // 41
void CheckCrossBuy(TriggerContext& engine, const TQelDataPtr& task, float x);        // 50
void CheckCrossSale(TriggerContext& engine, const TQelDataPtr& task, float x);       // 51
void CheckLimitBuy(TriggerContext& engine, const TQelDataPtr& task, float x);        // 70
void CheckLimitSale(TriggerContext& engine, const TQelDataPtr& task, float x);       // 71
void CheckZyZs(TriggerContext& engine, const TQelDataPtr& task, float x);            // 32
void CheckZyZsCloseLong(TriggerContext& engine, const TQelDataPtr& task, float x);
void CheckZyZsCloseShort(TriggerContext& engine, const TQelDataPtr& task, float x);

// Trailing kinds.
void CheckTrackBuy(TriggerContext& engine, const TQelDataPtr& task, float x);        // 10
void CheckTrackSale(TriggerContext& engine, const TQelDataPtr& task, float x);       // 11
// The parts of the trailing sale. The stop-loss part says whether it fired
// (or tried to), so the combined sale never sends a second order.
bool CheckTrackStopLoss(TriggerContext& engine, const TQelDataPtr& task, float x);
void CheckTrackTakeProfit(TriggerContext& engine, const TQelDataPtr& task, float x);
void CheckTrackBoth(TriggerContext& engine, const TQelDataPtr& task, float x);

// Alert-driven kinds.
void CheckAlertBuy(TriggerContext& engine, const TQelDataPtr& task, float x);        // 80
void CheckAlertSale(TriggerContext& engine, const TQelDataPtr& task, float x);       // 81

// Stepped kinds.
void CheckStepBuy(TriggerContext& engine, const TQelDataPtr& task, float x);         // 90
void CheckStepSale(TriggerContext& engine, const TQelDataPtr& task, float x);        // 91

// Index-watching kinds: x is the watched code's price, the order goes to the
// traded contract named in stockCode.
void CheckTrendBuy(TriggerContext& engine, const TQelDataPtr& task, float x);        // 100
void CheckTrendSale(TriggerContext& engine, const TQelDataPtr& task, float x);       // 101
void CheckTrendSaleCross(TriggerContext& engine, const TQelDataPtr& task, float x);  // policy "1"
void CheckTrendSaleFall(TriggerContext& engine, const TQelDataPtr& task, float x);   // policy "2"
void CheckTrendSaleRise(TriggerContext& engine, const TQelDataPtr& task, float x);   // any other

// The rule of a kind; nullptr for the kinds the pass prices but never tests
// (12, 22, 60, 61), the quick kinds (20, 21) and unknown codes.
TriggerRule TriggerRuleOf(int kind);

// Runs the rule of the task's kind. The task is held for the whole call, and
// the caller holds the engine (its order may wait while other events run). A
// failure inside the rule is logged ("tracePrice Exception!") and swallowed,
// so one task never ends the pass for the tasks after it. Returns false when
// the rule failed.
bool RunTriggerRule(TriggerContext& engine, TQelDataPtr task, float x);

}  // namespace lingchuan
