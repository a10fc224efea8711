/*
 * Starts a task's hold period and tells whether it has lasted the given minutes; the flag and
 * start time stay in the task's own fields.
 */
#include "core/engine/hold_timer.h"

#include "core/text/time_text.h"

namespace lingchuan {

void HoldTimer::Start(std::string_view now) {
    running_ = true;
    since_.assign(now);
}

bool HoldTimer::HasLasted(std::string_view now, int minutes) const {
    // A stopped timer never counts as lasted, whatever since_ still holds.
    return running_ && MinutesBetween(now, since_) >= minutes;
}

}  // namespace lingchuan
