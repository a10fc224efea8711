#pragma once
// What a monitoring tick does outside trading time, by the clock:
//   11:30 to 13:29 on a weekday   the lunch-break release of the quotes
//   00:00 to 00:59                nothing (the night session has just ended)
//   any other time                the after-session action, but only when
//                                 this run has seen trading time since its
//                                 last after-session action; otherwise
//                                 nothing (a desk started in the evening or
//                                 at a weekend must not close or power the
//                                 computer off seconds later)
#include "core/text/clock.h"

namespace lingchuan {

enum class OffHoursAction { kNothing, kLunchBreakRelease, kAfterSession };

OffHoursAction OffHoursActionAt(const LocalTime& now, bool seenTradingTime);

}  // namespace lingchuan
