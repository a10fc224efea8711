/*
 * Runs the callbacks the test queued at the start of each wait, then moves the fake clock, if one
 * was given, forward by the wait's length.
 */
#include "core/testing/fake_pump.h"

#include <numeric>

namespace lingchuan::testing {

void FakePump::Wait(int ms) {
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        waits_.push_back(ms);
        // Swapped out under the lock and run after it is released, so a callback can call Wait or
        // queue more without deadlocking.
        now.swap(queued_);
    }
    for (auto& callback : now) callback();
    if (clock_) clock_->Advance(ms);
}

void FakePump::RunInsideNextWait(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(callback));
}

std::vector<int> FakePump::waits() const {
    std::lock_guard lock(mutex_);
    return waits_;
}

int FakePump::totalWaitedMs() const {
    std::lock_guard lock(mutex_);
    return std::accumulate(waits_.begin(), waits_.end(), 0);
}

}  // namespace lingchuan::testing
