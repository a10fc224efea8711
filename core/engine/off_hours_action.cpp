/*
 * Picks the off-hours action from the clock alone: the weekday lunch break first, then the
 * midnight hour, then the after-session action only if trading time was seen.
 */
#include "core/engine/off_hours_action.h"

namespace lingchuan {

OffHoursAction OffHoursActionAt(const LocalTime& now, bool seenTradingTime) {
    const int minutes = now.hour * 60 + now.minute;
    const bool weekday = now.weekday >= 1 && now.weekday <= 5;
    if (weekday && minutes >= 11 * 60 + 30 && minutes < 13 * 60 + 30) return OffHoursAction::kLunchBreakRelease;
    if (now.hour == 0) return OffHoursAction::kNothing;
    return seenTradingTime ? OffHoursAction::kAfterSession : OffHoursAction::kNothing;
}

}  // namespace lingchuan
