/*
 * The state changes from running once, to cancelled or to installing. Whichever compare-exchange
 * wins decides, so a cancel and the install step never both succeed.
 */
#include "updater/run_control.h"

namespace lingchuan {

bool RunControl::Cancel() {
    int expected = kRunning;
    if (state_.compare_exchange_strong(expected, kCancelled)) {
        cancelled_.store(true);
        return true;
    }
    // A second cancel still answers true, while a cancel after EnterInstall answers false.
    return expected == kCancelled;
}

void RunControl::ThrowIfCancelled() const {
    if (cancelled()) throw CancelledError();
}

void RunControl::EnterInstall() {
    int expected = kRunning;
    if (!state_.compare_exchange_strong(expected, kInstalling) && expected == kCancelled) throw CancelledError();
}

}  // namespace lingchuan
