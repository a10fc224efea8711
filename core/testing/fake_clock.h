#pragma once
// A clock that tests set and advance. Installing it (ScopedFakeClock) makes it
// the process-wide clock for the scope.
#include <cstdint>
#include <mutex>

#include "core/text/clock.h"

namespace lingchuan::testing {

class FakeClock final : public Clock {
public:
    FakeClock();
    LocalTime Now() const override;
    std::int64_t TickMs() const override;

    // Sets the wall time; the weekday is derived from the date.
    void Set(int year, int month, int day, int hour, int minute, int second = 0);
    // Moves the tick and the wall time on by `ms` milliseconds.
    void Advance(std::int64_t ms);

private:
    mutable std::mutex mutex_;
    std::int64_t tick_ = 1'000'000;
    std::int64_t wallMs_ = 0;  // milliseconds since 1970-01-01 00:00 local
};

class ScopedFakeClock {
public:
    ScopedFakeClock() { SetClock(&clock); }
    ~ScopedFakeClock() { SetClock(nullptr); }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
    FakeClock clock;
};

}  // namespace lingchuan::testing
