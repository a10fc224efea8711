#pragma once
// The run state the trigger rules keep in a task's memory-only fields: what
// a rule has seen of the market since the task was made (armed, the side
// first seen, the extreme price, the hold period, the step series). A task
// created, loaded, changed or monitored again starts with none of it, so
// that it behaves as a new task with its current values.
#include "core/tasks/task_record.h"

namespace lingchuan {

// Puts every memory-only field of the trigger rules back to its value in a
// new record. Stored fields stay: the stepped kinds keep their steps done
// and lots ordered (their rule computes the step total from them when it
// arms), the low-buy and high-sale kinds their stored mode, the trailing
// kinds their levels.
void ResetTriggerState(TQelData& task);

// The trader changed the task, cancelled it or monitored it again: its
// trigger state starts afresh (ResetTriggerState), and an order the engine
// decided before the change and has not sent yet is not sent (the engine
// compares `revision`).
void MarkTaskChanged(TQelData& task);

}  // namespace lingchuan
