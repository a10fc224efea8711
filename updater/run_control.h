#pragma once
// Between the update window and its run (the version query, then the
// download run): closing the window cancels the run up to the moment it ends
// the desk; from that moment the run goes on to its end, so the folder is
// never left half installed.
#include <atomic>

#include "core/text/errors.h"

namespace lingchuan {

// The run stopped because the window was closed.
class CancelledError : public Error {
public:
    CancelledError() : Error("the update was cancelled") {}
};

class RunControl {
public:
    // From the window: true when the run will stop without changing the
    // program folder, false when it has begun to install and goes on.
    bool Cancel();
    // True once a cancel stopped the run.
    bool cancelled() const { return state_.load() == kCancelled; }
    // From the run: raises CancelledError once cancelled.
    void ThrowIfCancelled() const;
    // From the run, just before it ends the desk: raises CancelledError
    // when cancelled; afterwards a cancel has no effect.
    void EnterInstall();
    // Set by a cancel: what ends a transfer under way (HttpLimits::cancel).
    const std::atomic<bool>* cancelFlag() const { return &cancelled_; }

private:
    enum State { kRunning, kCancelled, kInstalling };
    std::atomic<int> state_{kRunning};
    std::atomic<bool> cancelled_{false};
};

}  // namespace lingchuan
