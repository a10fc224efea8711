// Trigger rules of the stepped kinds: the stepped buy (90) and sale (91)
// order their lots in parts, one part each time the price goes one more
// price interval beyond the start level, and give back (order the rest, or
// stop and start a new series) when the price comes back by the give-back.
#include "core/engine/trigger_rules.h"

namespace lingchuan {
namespace {

// Steps needed for the lots left: ceil(remaining / interval).
int StepsFor(int remaining, int interval) {
    return remaining <= 0 ? 0 : (remaining + interval - 1) / interval;
}

// A part order of a stepped task: priced at the market plus or minus the
// float difference, its order price not recorded; `last` completes the task.
FireOrder StepOrder(const TradeSide& side, float x, const TQelData& t, int volume, bool last,
                    std::function<void(TQelData&)> onSent) {
    FireOrder order;
    order.side = side.order;
    order.price = side.OrderPrice(x, t.floatPrice);
    order.volume = volume;
    order.complete = last;
    order.recordPrice = false;
    order.onSent = std::move(onSent);
    return order;
}

void CheckStep(TriggerContext& engine, const TQelDataPtr& task, float x, const TradeSide& side) {
    TQelData& t = *task;
    if (t.intervalAmount <= 0) {
        // No lot count per step: the task cannot step. Said once, then left alone.
        engine.LogOnce(t.id, "分步交易每步手数为0:" + t.id);
        return;
    }
    const Heading h =
        t.direction == side.favourableDirection ? side.favourable : side.favourable.Reverse();
    const float start = t.*side.level;
    const int remaining = t.amount - t.doneAmount;

    if (!t.armed && h.Short(x, start)) return;

    if (t.armed && h.Reverse().Past(x, h.Step(start, -(t.*side.giveBack)))) {
        if (t.remainPolicy == "None") {
            t.armed = false;
            t.stepCount = 0;
            t.stepTotal = StepsFor(remaining, t.intervalAmount);
        } else if (remaining > 0) {
            engine.Fire(task, StepOrder(side, x, t, remaining, true,
                                        [](TQelData& sent) { sent.doneAmount = sent.amount; }));
        } else {
            engine.Complete(task);
        }
        return;
    }

    t.armed = true;
    if (t.stepTotal == 0) t.stepTotal = t.stepCount + StepsFor(remaining, t.intervalAmount);

    if (remaining > 0 && h.AtOrPast(x, h.Step(start, static_cast<float>(t.stepCount) * t.intervalPrice))) {
        const bool last = t.stepCount + 1 >= t.stepTotal || t.intervalAmount >= remaining;
        const int volume = last ? remaining : t.intervalAmount;
        engine.Fire(task, StepOrder(side, x, t, volume, last, [volume](TQelData& sent) {
                        sent.stepCount += 1;
                        sent.doneAmount += volume;
                    }));
        return;
    }

    if (t.doneAmount >= t.amount) engine.Complete(task);
}

}  // namespace

void CheckStepBuy(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckStep(engine, task, x, kBuySide); }
void CheckStepSale(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckStep(engine, task, x, kSaleSide); }

}  // namespace lingchuan
