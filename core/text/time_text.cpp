/*
 * Formats local times by runs of letters and checks, compares and pads "hh:mm" texts. SplitTime
 * splits each time text at its first ":". IsTradingTime and IsValidTimeText read the parts with
 * TextToInt, where an empty part counts 0, while MinutesBetween reads them strictly and raises
 * ConversionError. IsTradingTime and FormatNow also read the current local time from GetClock.
 */
#include "core/text/time_text.h"

#include <algorithm>
#include <cstddef>

#include "core/text/errors.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

// Left-pads with zeros to at least width digits; longer numbers are kept whole.
std::string Padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Lowers ASCII letters only, so format letters match in either case without depending on the
// locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct HourMinute {
    std::string_view hour;
    std::string_view minute;
};

// Splits at the first ":": the hour before it, the minute after it. Without
// one the hour is empty (0) and the whole text is the minute.
HourMinute SplitTime(std::string_view time) {
    const auto colon = time.find(':');
    if (colon == std::string_view::npos) return {{}, time};
    return {time.substr(0, colon), time.substr(colon + 1)};
}

}  // namespace

std::string FormatDateTime(std::string_view format, const LocalTime& time) {
    std::string out;
    // Set by an hour run and cleared by any other letter run but not by a separator, so the "m"
    // run after "hh:" reads minutes.
    bool afterHour = false;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        const char lower = Lower(c);
        std::size_t run = 1;
        while (i + run < format.size() && Lower(format[i + run]) == lower) ++run;
        switch (lower) {
        case 'y':
            // One or two "y" give the last two digits of the year, three or more the year padded
            // to four.
            out += run <= 2 ? Padded(time.year % 100, 2) : Padded(time.year, 4);
            afterHour = false;
            break;
        case 'm':
            if (afterHour)
                out += run >= 2 ? Padded(time.minute, 2) : std::to_string(time.minute);
            else
                out += run >= 2 ? Padded(time.month, 2) : std::to_string(time.month);
            afterHour = false;
            break;
        case 'd':
            out += run >= 2 ? Padded(time.day, 2) : std::to_string(time.day);
            afterHour = false;
            break;
        case 'h':
            out += run >= 2 ? Padded(time.hour, 2) : std::to_string(time.hour);
            afterHour = true;
            break;
        case 'n':
            out += run >= 2 ? Padded(time.minute, 2) : std::to_string(time.minute);
            afterHour = false;
            break;
        case 's':
            out += run >= 2 ? Padded(time.second, 2) : std::to_string(time.second);
            afterHour = false;
            break;
        case 'z':
            // Only three or more "z" pad the milliseconds: 42 becomes "042".
            out += run >= 3 ? Padded(time.msec, 3) : std::to_string(time.msec);
            afterHour = false;
            break;
        default:
            out.append(run, c);  // a separator keeps "hh:mm" reading minutes
            break;
        }
        i += run;
    }
    return out;
}

std::string FormatNow(std::string_view format) { return FormatDateTime(format, GetClock().Now()); }

bool IsTradingTime(std::string_view time) {
    const HourMinute parts = SplitTime(time);
    // An empty part reads as 0 and non-digits raise, so "10" without ":" becomes hour 0, minute
    // 10.
    const int hour = TextToInt(parts.hour);
    const int minute = TextToInt(parts.minute);
    // Not a clock time at all: never trading time.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    // Hours 0-8 and 16-20 are outside every session, and hour 12 is the midday break.
    if (hour < 9 || (hour >= 16 && hour <= 20)) return false;
    if (hour == 12) return false;
    // 15:00 is the last minute of the afternoon session; 11:30-11:59 and 13:00-13:29 fall in the
    // break.
    if (hour == 15 && minute > 0) return false;
    if (hour == 11 && minute >= 30) return false;
    if (hour == 13 && minute < 30) return false;
    // The weekday is read only after every time check has passed; only weekdays 1 to 5 of the
    // clock trade.
    const int weekday = GetClock().Now().weekday;
    return weekday >= 1 && weekday <= 5;
}

bool IsValidTimeText(std::string_view time, std::string_view mode) {
    // Nothing longer than "hh:mm" passes, and with the digit check below this keeps each part to
    // at most four digits, so TextToInt cannot raise here.
    if (time.size() > 5) return false;
    const auto colon = time.find(':');
    if (colon == std::string_view::npos) return false;
    // Digits only around the one ":" (no sign, no blank, no second ":").
    for (std::size_t i = 0; i < time.size(); ++i)
        if (i != colon && (time[i] < '0' || time[i] > '9')) return false;
    const HourMinute parts = SplitTime(time);
    const int hour = TextToInt(parts.hour);
    const int minute = TextToInt(parts.minute);
    // The order-entry mode checks only the hour and the session edges, not the minute range.
    if (mode == "1") {
        if (hour < 9 || hour > 15) return false;
        if (hour == 9) return minute >= 30;
        if (hour == 11) return minute <= 30;
        if (hour == 15) return minute <= 0;
        return true;
    }
    // After the digit check neither part can be negative, so only the upper bounds are tested.
    return hour <= 23 && minute <= 59;
}

int MinutesBetween(std::string_view a, std::string_view b) {
    const HourMinute first = SplitTime(a);
    const HourMinute second = SplitTime(b);
    // Checked before parsing, so a text without ":" is named in the message instead of being read
    // as a lone minute.
    if (a.find(':') == std::string_view::npos || b.find(':') == std::string_view::npos)
        throw ConversionError(QuotedText(a.find(':') == std::string_view::npos ? a : b) + "不是有效的时间");
    // long long keeps the hour difference times 60 exact before the magnitude is checked against
    // the int range.
    const long long difference =
        (static_cast<long long>(StrictTextToInt(first.hour)) - StrictTextToInt(second.hour)) * 60 +
        (static_cast<long long>(StrictTextToInt(first.minute)) - StrictTextToInt(second.minute));
    const long long magnitude = difference < 0 ? -difference : difference;
    if (magnitude > 0x7fffffff) throw ConversionError("时间差超出范围");
    return static_cast<int>(magnitude);
}

std::string NormalizeTime(std::string_view time) {
    // Empty texts and texts of 5 or more characters come back unchanged.
    if (time.empty() || time.size() >= 5) return std::string(time);
    const auto colon = time.find(':');
    // An empty hour or minute ("12:", ":5") counts 0, as the time check
    // reads it: each part is padded to two digits.
    if (colon != std::string_view::npos && (colon == 0 || colon == time.size() - 1)) {
        std::string hour(time.substr(0, colon));
        std::string minute(time.substr(colon + 1));
        // Pads each part to two digits; a part that already has two or more gets nothing: "123:"
        // -> "123:00".
        hour.insert(0, 2 - std::min<std::size_t>(hour.size(), 2), '0');
        minute.insert(0, 2 - std::min<std::size_t>(minute.size(), 2), '0');
        return hour + ":" + minute;
    }
    // Otherwise: "0" before a one-digit hour ("9:30"), then, while still
    // short, "0" before the fourth character ("09:5" -> "09:05"; "930" ->
    // "9300").
    std::string text(time);
    if (colon == 1) text.insert(0, "0");
    // Keeps the first three characters, inserts "0", then adds the fourth if any: "9:5" -> "09:5"
    // -> "09:05", and "930" -> "9300".
    if (text.size() < 5) text = text.substr(0, 3) + "0" + (text.size() > 3 ? text.substr(3, 1) : std::string());
    return text;
}

}  // namespace lingchuan
