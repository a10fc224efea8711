#pragma once
// An ordered, thread-safe list of what fakes were asked to do, shared by all
// the fakes of a test so that the order across them shows too.
#include <mutex>
#include <string>
#include <vector>

namespace lingchuan::gateway::testing {

class CallJournal {
public:
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

}  // namespace lingchuan::gateway::testing
