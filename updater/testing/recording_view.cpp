/*
 * RecordingView keeps every call an update run makes on its view in public fields for tests to
 * read, and notes whether any call came from a thread other than the one that built it.
 * ManualMainThread queues posted calls under a mutex and runs them only when the test calls Drain.
 * The test thus decides when posted work reaches the view, and on which thread.
 */
#include "updater/testing/recording_view.h"

namespace lingchuan::testing {

void RecordingView::Seen() {
    // Each setter calls this first; once false, the flag never turns true again.
    if (std::this_thread::get_id() != windowThread_) onlyWindowThread = false;
}

void RecordingView::SetProgress(int value) {
    Seen();
    progress = value;
    progressSteps.push_back(value);
}

void RecordingView::AddLine(const std::string& line) {
    Seen();
    lines.push_back(line);
}

void RecordingView::SetOkEnabled(bool enabled) {
    Seen();
    okEnabled = enabled;
}

void RecordingView::SetReopenEnabled(bool enabled) {
    Seen();
    reopenEnabled = enabled;
}

void RecordingView::SetBusyCursor(bool busy) {
    Seen();
    if (busy) {
        // busyDepth follows nesting and returns to 0 after matching calls, while busyShown only
        // grows.
        ++busyDepth;
        ++busyShown;
    } else {
        --busyDepth;
    }
}

MainThreadPost ManualMainThread::poster() {
    // The returned function captures this, so it must not be called after the ManualMainThread is
    // destroyed.
    return [this](std::function<void()> call) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(call));
    };
}

int ManualMainThread::Drain() {
    int count = 0;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return count;
            // The call is taken out under the lock but run after the lock is released, so a call
            // may post more calls without deadlock; this same loop then runs them.
            call = std::move(queue_.front());
            queue_.pop_front();
        }
        call();
        ++count;
    }
}

}  // namespace lingchuan::testing
