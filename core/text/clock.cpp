/*
 * Implements the clock port with the system clocks, and holds the process-wide switch between them
 * and an installed clock. SystemClock breaks wall time into local fields and gives a steady
 * millisecond tick. GetClock returns the installed clock if there is one, and the system clock
 * otherwise.
 */
#include "core/text/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace lingchuan {

LocalTime SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds come from the same time point as the seconds, so the two fields agree.
    const auto msec = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    // localtime_r fills the caller's struct, so concurrent callers do not share a buffer.
    localtime_r(&seconds, &parts);
    LocalTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    t.msec = static_cast<int>(msec);
    t.weekday = parts.tm_wday;
    return t;
}

std::int64_t SystemClock::TickMs() const {
    // steady_clock does not go backwards when wall time is changed, so the difference between two
    // ticks is elapsed time.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {
SystemClock g_systemClock;
std::atomic<Clock*> g_clock{nullptr};
}  // namespace

Clock& GetClock() {
    // Acquire pairs with the release in SetClock, so a clock installed by another thread is seen
    // fully built.
    Clock* clock = g_clock.load(std::memory_order_acquire);
    return clock ? *clock : g_systemClock;
}

void SetClock(Clock* clock) { g_clock.store(clock, std::memory_order_release); }

}  // namespace lingchuan
