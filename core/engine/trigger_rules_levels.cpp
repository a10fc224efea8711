// Trigger rules of the price-level kinds: fixed price (30, 31), fixed time
// (40, 41), crossing (50, 51), low buy and high sale (70, 71) and
// stop-profit/stop-loss (32). Each buy/sale pair is one rule run with its
// side (trade_side.h).
#include "core/engine/hold_timer.h"
#include "core/engine/trigger_rules.h"
#include "core/tasks/strategy_kinds.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

// Fires once the price reaches the level from whichever side it started on.
void CheckFixedPrice(TriggerContext& engine, const TQelDataPtr& task, float x, const TradeSide& side) {
    TQelData& t = *task;
    const float level = t.*side.level;
    if (t.mode == 0) t.mode = IsAtOrAbove(x, level) ? -1 : 1;
    const bool reached = t.mode == 1 ? IsAtOrAbove(x, level) : IsAtOrBelow(x, level);
    if (reached) FireAt(engine, task, side, level);
}

// At the order time: trades when the price lies in the band, else expires.
void CheckFixedTime(TriggerContext& engine, const TQelDataPtr& task, float x, const TradeSide& side) {
    TQelData& t = *task;
    if (!t.startTime.empty() && FormatNow("hh:mm") < t.startTime) return;
    const bool belowBand = !IsZero(t.lowPrice) && IsBelow(x, t.lowPrice);
    const bool aboveBand = !IsZero(t.topPrice) && IsAbove(x, t.topPrice);
    if (belowBand || aboveBand) {
        engine.Expire(task);
        return;
    }
    FireAt(engine, task, side, x);
}

// Fires once the price has stayed beyond the level for crossTime minutes,
// seen on two passes at least; the window of startTime..endTime bounds it.
void CheckCross(TriggerContext& engine, const TQelDataPtr& task, float x, const TradeSide& side) {
    TQelData& t = *task;
    const std::string now = FormatNow("hh:mm");
    if (!t.startTime.empty() && now < t.startTime) return;
    if (!t.endTime.empty() && now > t.endTime) {
        engine.Expire(task);
        return;
    }
    HoldTimer crossing(t.armed, t.holdStart);
    if (!HeadingOf(t.direction).Past(x, t.*side.level)) {
        crossing.Stop();
    } else if (!crossing.Running()) {
        crossing.Start(now);
    } else if (crossing.HasLasted(now, t.crossTime)) {
        FireAt(engine, task, side, x);
    }
}

// Low buy (70) and high sale (71): the price must first go beyond the level
// in the side's favourable heading (arming), then either come back from its
// extreme by the give-back (mode 0) or hold back past the level for
// crossTime minutes (mode 1). The low buy arms strictly below its level, the
// high sale already at its level.
void CheckLimit(TriggerContext& engine, const TQelDataPtr& task, float x, const TradeSide& side) {
    TQelData& t = *task;
    const Heading h = side.favourable;
    const float level = t.*side.level;
    if (!t.armed) {
        const bool arms = side.order == OrderSide::kBuy ? h.Past(x, level) : h.AtOrPast(x, level);
        if (!arms) return;
        t.extreme = x;
        t.armed = true;
        return;
    }
    if (t.mode == 0) {
        if (h.Reverse().Past(x, h.Step(t.extreme, -(t.*side.giveBack)))) {
            FireAt(engine, task, side, h.Further(x, level));
        } else if (h.Past(x, t.extreme)) {
            t.extreme = x;
        }
        return;
    }
    HoldTimer hold(t.holding, t.holdStart);
    if (h.AtOrPast(x, level)) {
        hold.Stop();
    } else if (t.crossTime <= 0) {
        FireAt(engine, task, side, h.Further(x, level));
    } else {
        const std::string now = FormatNow("hh:mm");
        if (!hold.Running()) {
            hold.Start(now);
        } else if (hold.HasLasted(now, t.crossTime)) {
            FireAt(engine, task, side, x);
        }
    }
}

// Stop-profit/stop-loss for the side that closes the position: a sale closes
// a long position (take profit above the market, stop below), a buy a short
// one (the mirror image). R (refPrice) is the best price since the take-profit
// level was reached; the task fires when the price comes back from it, or at
// once when it crosses the stop.
void CheckZyZsFor(TriggerContext& engine, const TQelDataPtr& task, float x, const TradeSide& side) {
    TQelData& t = *task;
    const Heading h = side.favourable;
    const bool hasTakeProfit = !IsZero(t.zyPrice);
    const bool hasStop = !IsZero(t.zsPrice);
    if (!hasTakeProfit) {
        // A task with neither level (only a damaged store line holds one)
        // has nothing to close on; without this test a short position's
        // "stop at 0" would buy at once.
        if (hasStop && h.Reverse().Past(x, t.zsPrice)) FireAt(engine, task, side, x);
        return;
    }
    if (hasStop && h.Reverse().Past(x, t.zsPrice)) {
        FireAt(engine, task, side, x);
        return;
    }
    if (!t.armed) {
        const bool clearOfStop = !hasStop || h.Past(x, t.zsPrice);
        if (clearOfStop && h.Short(x, t.zyPrice)) return;
        t.refPrice = x;
        t.armed = true;
        return;
    }
    if (h.AtOrPast(x, t.refPrice)) {
        t.refPrice = x;
    } else {
        FireAt(engine, task, side, x);
    }
}

}  // namespace

void CheckFixedPriceBuy(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckFixedPrice(engine, task, x, kBuySide); }
void CheckFixedPriceSale(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckFixedPrice(engine, task, x, kSaleSide); }
void CheckFixedTimeBuy(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckFixedTime(engine, task, x, kBuySide); }
void CheckFixedTimeSale(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckFixedTime(engine, task, x, kSaleSide); }
void CheckCrossBuy(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckCross(engine, task, x, kBuySide); }
void CheckCrossSale(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckCross(engine, task, x, kSaleSide); }
void CheckLimitBuy(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckLimit(engine, task, x, kBuySide); }
void CheckLimitSale(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckLimit(engine, task, x, kSaleSide); }
void CheckZyZsCloseLong(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckZyZsFor(engine, task, x, kSaleSide); }
void CheckZyZsCloseShort(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckZyZsFor(engine, task, x, kBuySide); }

void CheckZyZs(TriggerContext& engine, const TQelDataPtr& task, float x) {
    if (task->closeType == kCloseLong) {
        CheckZyZsCloseLong(engine, task, x);
    } else {
        CheckZyZsCloseShort(engine, task, x);
    }
}

}  // namespace lingchuan
