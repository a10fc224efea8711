// Trigger rules of the trailing kinds: the trailing buy (10) and the trailing
// sale (11) with its stop-loss and take-profit parts. The trailing buy and
// the take-profit part are one rule on opposite sides: a level that follows
// the price in the side's favourable heading, one tracking step per pass,
// and an order once the price comes back from it by the give-back, or at
// the day's last minutes.
#include "core/engine/hold_timer.h"
#include "core/engine/trigger_rules.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

// From this clock time on, an armed trailing level fires whatever the price:
// the day session is about to close. Compared as text, so the evening
// session counts as past it too.
constexpr std::string_view kTrailingCutOff = "14:56";

// `level` and `armed` are the task's trailing level and its flag.
void CheckTrailingLevel(TriggerContext& engine, const TQelDataPtr& task, float x, const TradeSide& side,
                        float& level, bool& armed) {
    TQelData& t = *task;
    const Heading h = side.favourable;
    const float giveBack = t.*side.giveBack;
    const float backLevel = h.Step(level, -giveBack);
    if (armed && (h.Reverse().Past(x, backLevel) || FormatNow("hh:mm") >= kTrailingCutOff)) {
        FireAt(engine, task, side, backLevel);
        return;
    }
    if (!h.AtOrPast(x, level)) return;
    armed = true;
    const float nextLevel = h.Step(level, t.trackPrice);
    if (h.AtOrPast(x, nextLevel)) level = nextLevel;
}

}  // namespace

void CheckTrackBuy(TriggerContext& engine, const TQelDataPtr& task, float x) {
    CheckTrailingLevel(engine, task, x, kBuySide, task->latestBuyPrice, task->armed);
}

void CheckTrackTakeProfit(TriggerContext& engine, const TQelDataPtr& task, float x) {
    CheckTrailingLevel(engine, task, x, kSaleSide, task->latestZyPrice, task->zyArmed);
}

bool CheckTrackStopLoss(TriggerContext& engine, const TQelDataPtr& task, float x) {
    TQelData& t = *task;
    t.rising = IsAtOrAbove(x, t.refPrice);
    t.refPrice = x;
    const bool fixedStop = t.stopLossPolicy == "固定止损";
    HoldTimer belowStop(t.belowStop, t.holdStart);
    if (IsAbove(x, t.zsPrice)) {
        belowStop.Stop();
        if (fixedStop) return false;
        float& stop = t.latestZsPrice;
        if (IsBelow(x, stop - t.fallback)) {
            FireAt(engine, task, kSaleSide, stop);
            return true;
        }
        if (IsAtOrAbove(x, stop + t.trackPrice)) stop += t.trackPrice;
        return false;
    }
    const std::string now = FormatNow("hh:mm");
    if (!belowStop.Running()) {
        belowStop.Start(now);
        return false;
    }
    if (t.rising || !belowStop.HasLasted(now, t.crossTime)) return false;
    FireAt(engine, task, kSaleSide, fixedStop ? x : t.zsPrice);
    return true;
}

void CheckTrackBoth(TriggerContext& engine, const TQelDataPtr& task, float x) {
    if (CheckTrackStopLoss(engine, task, x)) return;
    CheckTrackTakeProfit(engine, task, x);
}

void CheckTrackSale(TriggerContext& engine, const TQelDataPtr& task, float x) {
    const std::string& policy = task->salePolicy;
    if (policy == "止损") {
        CheckTrackStopLoss(engine, task, x);
    } else if (policy == "止赢") {
        CheckTrackTakeProfit(engine, task, x);
    } else {
        CheckTrackBoth(engine, task, x);
    }
}

}  // namespace lingchuan
