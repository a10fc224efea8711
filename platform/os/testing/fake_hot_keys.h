#pragma once
// Hot keys without a window system: the test presses keys, which pass the
// same filter as real ones before they reach the handler.
#include <string>

#include "platform/os/global_hot_keys.h"

namespace lingchuan::testing {

class FakeHotKeys final : public GlobalHotKeys {
public:
    explicit FakeHotKeys(HotKeyHandler handler) : handler_(std::move(handler)) {}

    std::string Mode() const override { return "fake"; }
    void Unregister() override {
        ++unregisterCalls_;
        handler_ = nullptr;
    }

    // True when the press got through to the handler.
    bool Press(const RawKey& press) {
        const auto hotKey = FilterHotKey(press);
        if (!hotKey || !handler_) return false;
        handler_(*hotKey);
        return true;
    }

    int UnregisterCalls() const { return unregisterCalls_; }

private:
    HotKeyHandler handler_;
    int unregisterCalls_ = 0;
};

}  // namespace lingchuan::testing
