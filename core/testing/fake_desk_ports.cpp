/*
 * Records the desk session's calls and queues posted work, which RunAll drains one item at a time.
 */
#include "core/testing/fake_desk_ports.h"

#include <algorithm>

namespace lingchuan::testing {

void FakePoster::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

int FakePoster::RunAll() {
    int ran = 0;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return ran;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
        ++ran;
    }
}

int FakePoster::Pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

bool FakeDeskPlatform::AddTrayIcon() {
    calls.push_back("AddTrayIcon");
    return true;
}

void FakeDeskPlatform::Quit() {
    calls.push_back("Quit");
    // The call is recorded and counted before onQuit runs, so onQuit sees both.
    ++quits;
    if (onQuit) onQuit();
}

bool FakeDeskPlatform::StopAsked() {
    ++stopAsks;
    // With no stopAsked set, the ask is still counted and the answer is false.
    return stopAsked && stopAsked();
}

int FakeDeskPlatform::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace lingchuan::testing
