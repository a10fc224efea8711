#pragma once
// An UpdateView for tests that records what the update run showed, and a
// stand-in for the window's event queue: calls posted from the download
// thread wait in a queue until the test (the "window thread") runs them.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "updater/queued_view.h"
#include "updater/update_view.h"

namespace lingchuan::testing {

class RecordingView final : public UpdateView {
public:
    void SetProgress(int value) override;
    void AddLine(const std::string& line) override;
    void SetOkEnabled(bool enabled) override;
    void SetReopenEnabled(bool enabled) override;
    void SetBusyCursor(bool busy) override;

    std::vector<int> progressSteps;  // every value set, in order
    int progress = 0;
    std::vector<std::string> lines;
    bool okEnabled = true;
    bool reopenEnabled = false;
    int busyDepth = 0;
    int busyShown = 0;  // how often the busy cursor was shown
    // False once a call came from a thread other than the one that made the view.
    bool onlyWindowThread = true;

private:
    void Seen();
    std::thread::id windowThread_ = std::this_thread::get_id();
};

class ManualMainThread {
public:
    MainThreadPost poster();
    // Runs the queued calls, in order, on the calling thread. The number run.
    int Drain();

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace lingchuan::testing
