#pragma once
// The clock port: local date and time, and a monotonic millisecond tick.
// Everything in the core asks GetClock(); tests install a FakeClock.
#include <cstdint>

namespace lingchuan {

struct LocalTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    int weekday = 4; // 0 Sunday .. 6 Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;          // local wall-clock time
    virtual std::int64_t TickMs() const = 0;    // monotonic milliseconds
};

class SystemClock final : public Clock {
public:
    LocalTime Now() const override;
    std::int64_t TickMs() const override;
};

// The process-wide clock: the system clock unless one was installed.
Clock& GetClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

}  // namespace lingchuan
