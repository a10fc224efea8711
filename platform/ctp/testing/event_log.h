#pragma once
// A thread-safe list of event texts that a test's spi appends to on the API
// thread, and that the test waits on with a deadline (never a fixed sleep).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lingchuan::ctp {

class EventLog {
public:
    // Notifies under the lock: a waiter that wakes may destroy the log at once.
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        changed_.notify_all();
    }

    std::vector<std::string> Snapshot() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

    int Count(const std::string &event) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(events_.begin(), events_.end(), event));
    }

    // Waits until `event` has been added at least `times` times; false at the deadline.
    bool WaitFor(const std::string &event, int times = 1,
                 std::chrono::milliseconds deadline = std::chrono::seconds(10)) const {
        return WaitUntil([&](const std::vector<std::string> &events) {
            return std::count(events.begin(), events.end(), event) >= times;
        }, deadline);
    }

    bool WaitUntil(const std::function<bool(const std::vector<std::string> &)> &done,
                   std::chrono::milliseconds deadline = std::chrono::seconds(10)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, deadline, [&] { return done(events_); });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> events_;
};

}  // namespace lingchuan::ctp
