/*
 * Converts a system-clock time point to local date and time texts by way of localtime_r and
 * strftime, and appends the milliseconds taken from the epoch count for the finer form.
 */
#include "platform/simfront/clock_text.h"

#include <cstdio>
#include <ctime>

namespace lingchuan::simfront {
namespace {

std::tm Local(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string Format(std::chrono::system_clock::time_point when, const char *format) {
    const std::tm local = Local(when);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

std::string DateText(std::chrono::system_clock::time_point when) { return Format(when, "%Y%m%d"); }

std::string TimeText(std::chrono::system_clock::time_point when) { return Format(when, "%H:%M:%S"); }

std::string TimeTextMillis(std::chrono::system_clock::time_point when) {
    // The milliseconds past the whole second: an epoch count ending in 01123 ms leaves 123, which
    // prints zero-padded as ".123".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    char text[8];
    std::snprintf(text, sizeof text, ".%03d", static_cast<int>(millis));
    return TimeText(when) + text;
}

}  // namespace lingchuan::simfront
