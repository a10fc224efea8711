#pragma once
// A message pump for tests: a wait advances the fake clock at once, and runs
// the callbacks that the test queued "for inside the wait" (a hot key, a
// cancel, a timer tick), in order, before the clock moves on.
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "core/ports/message_pump.h"
#include "core/testing/fake_clock.h"

namespace lingchuan::testing {

class FakePump final : public MessagePump {
public:
    explicit FakePump(FakeClock* clock = nullptr) : clock_(clock) {}
    void Wait(int ms) override;

    // Runs `callback` inside the next wait (the first one that starts after
    // this call). Callbacks may queue further callbacks and wait themselves.
    void RunInsideNextWait(std::function<void()> callback);

    // The lengths of every wait so far, in order.
    std::vector<int> waits() const;
    int totalWaitedMs() const;

private:
    FakeClock* clock_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queued_;
    std::vector<int> waits_;
};

class ScopedFakePump {
public:
    explicit ScopedFakePump(FakeClock* clock = nullptr) : pump(clock) { SetMessagePump(&pump); }
    ~ScopedFakePump() { SetMessagePump(nullptr); }
    ScopedFakePump(const ScopedFakePump&) = delete;
    ScopedFakePump& operator=(const ScopedFakePump&) = delete;
    FakePump pump;
};

}  // namespace lingchuan::testing
