#pragma once
// Clock-time texts. Times of day travel as local "hh:mm" texts and compare as
// texts; a duration is the absolute difference of two such times in minutes,
// without a wrap at midnight.
#include <string>
#include <string_view>

#include "core/text/clock.h"

namespace lingchuan {

// Formats a date and time: "yyyy", "yy", "mm"/"m" (month, or minutes right
// after an hour), "dd"/"d", "hh"/"h", "nn"/"n", "ss"/"s", "zzz"; any other
// character stands for itself. Used with "hh:mm", "hh:mm:ss", "yyyymmdd",
// "yyyy-mm-dd", "yyyy" and "mm".
std::string FormatDateTime(std::string_view format, const LocalTime& time);
// FormatDateTime of the clock's local time now.
std::string FormatNow(std::string_view format);

// True when "hh:mm" lies in a trading session on a weekday of the clock:
// 09:00-11:29, 13:30-15:00 and 21:00-23:59. A text without ":" reads as hour
// 0 with the whole text as the minute, so it is never trading time. Raises
// ConversionError when the hour or minute text is not a number.
bool IsTradingTime(std::string_view time);

// True when the text is a valid hours-and-minutes time ("9:5", "12:", ":30"
// included); with mode "1" it must also lie in the order-entry sessions.
// Never raises.
bool IsValidTimeText(std::string_view time, std::string_view mode);

// |a - b| in minutes. Raises ConversionError for a text that is not "h:m".
int MinutesBetween(std::string_view a, std::string_view b);

// "9:30" -> "09:30", "9:5" -> "09:05", "12:5" -> "12:05"; an empty hour or
// minute counts 0 ("12:" -> "12:00", ":5" -> "00:05"). Any other text shorter
// than 5 characters gets "0" before its fourth character ("930" -> "9300");
// an empty text, or one of 5 or more characters, comes back unchanged.
std::string NormalizeTime(std::string_view time);

}  // namespace lingchuan
