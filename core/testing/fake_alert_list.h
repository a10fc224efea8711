#pragma once
// An alert list whose rows the test sets ("name\thh:mm"); not there until
// the test sets rows (SetRows) or after SetClosed.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ports/alert_list.h"

namespace lingchuan::testing {

class FakeAlertList final : public AlertList {
public:
    std::optional<std::vector<std::string>> ReadRows() override {
        std::lock_guard lock(mutex_);
        ++reads_;
        return rows_;
    }
    void SetRows(std::vector<std::string> rows) {
        std::lock_guard lock(mutex_);
        rows_ = std::move(rows);
    }
    void SetClosed() {
        std::lock_guard lock(mutex_);
        rows_.reset();
    }
    int reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<std::vector<std::string>> rows_;
    int reads_ = 0;
};

class ScopedFakeAlertList {
public:
    ScopedFakeAlertList() { SetAlertList(&list); }
    ~ScopedFakeAlertList() { SetAlertList(nullptr); }
    ScopedFakeAlertList(const ScopedFakeAlertList&) = delete;
    ScopedFakeAlertList& operator=(const ScopedFakeAlertList&) = delete;
    FakeAlertList list;
};

}  // namespace lingchuan::testing
