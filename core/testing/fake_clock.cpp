/*
 * A settable clock. It keeps a wall time in milliseconds, which Now splits into calendar fields,
 * and a separate tick that starts at 1,000,000 and moves only through Advance. So Set changes the
 * date and time without moving the tick.
 */
#include "core/testing/fake_clock.h"

#include <chrono>

namespace lingchuan::testing {

FakeClock::FakeClock() { Set(2026, 12, 16, 10, 0, 0); }  // a Wednesday morning

LocalTime FakeClock::Now() const {
    std::lock_guard lock(mutex_);
    using namespace std::chrono;
    const sys_time<milliseconds> wall{milliseconds(wallMs_)};
    // floor, not truncation, keeps the day right for times before 1970.
    const sys_days days = floor<std::chrono::days>(wall);
    const year_month_day ymd{days};
    const std::int64_t inDay = (wall - days).count();
    LocalTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // For 10:00:00.250, inDay is 36,000,250, which gives hour 10, minute 0, second 0 and msec 250.
    t.hour = static_cast<int>(inDay / 3'600'000);
    t.minute = static_cast<int>(inDay / 60'000 % 60);
    t.second = static_cast<int>(inDay / 1000 % 60);
    t.msec = static_cast<int>(inDay % 1000);
    // c_encoding counts Sunday as 0 and Saturday as 6.
    t.weekday = static_cast<int>(weekday{days}.c_encoding());
    return t;
}

std::int64_t FakeClock::TickMs() const {
    std::lock_guard lock(mutex_);
    return tick_;
}

void FakeClock::Set(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    std::lock_guard lock(mutex_);
    wallMs_ = duration_cast<milliseconds>(days.time_since_epoch()).count() +
              ((hour * 60LL + minute) * 60 + second) * 1000;
}

void FakeClock::Advance(std::int64_t ms) {
    std::lock_guard lock(mutex_);
    tick_ += ms;
    wallMs_ += ms;
}

}  // namespace lingchuan::testing
