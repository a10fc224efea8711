#include "core/engine/trigger_state.h"

#include "core/tasks/strategy_kinds.h"

namespace lingchuan {

void ResetTriggerState(TQelData& task) {
    task.armed = false;
    task.zyArmed = false;
    task.belowStop = false;
    task.rising = false;
    task.holding = false;
    task.holdStart.clear();
    task.extreme = 0;
    task.refPrice = 0;
    task.stepTotal = 0;
    // Only the fixed-price kinds keep the side they saw first in `mode`;
    // other kinds store theirs.
    if (task.kind == kFixedPriceBuy || task.kind == kFixedPriceSale) task.mode = 0;
}

void MarkTaskChanged(TQelData& task) {
    ResetTriggerState(task);
    ++task.revision;
}

}  // namespace lingchuan
