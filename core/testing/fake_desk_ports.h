#pragma once
// Fakes of the desk session's ports (core/desk_ports.h): they record what
// the session asked for and hold posted work until the test runs it. The
// prompter's fake is core/testing/scripted_prompter.h.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/ports/desk_ports.h"

namespace lingchuan::testing {

// Holds posted work until RunAll (the test plays the main thread's loop).
class FakePoster final : public MainThreadPoster {
public:
    void Post(std::function<void()> work) override;
    // Runs what was posted, including what that posts, until nothing is left;
    // the number of items run.
    int RunAll();
    int Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

class FakeDeskView final : public DeskView {
public:
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void SetStatusNote(const std::string& note) override { statusNote = note; }
    void SetPriceMonitor(bool on) override { priceMonitor = on; }
    void SetTransModeBox(bool ticked) override { transModeBox.push_back(ticked); }
    void ShowInFront() override { ++shownInFront; }

    std::string StatusText() const { return statusTexts.empty() ? std::string() : statusTexts.back(); }

    std::vector<std::string> statusTexts;
    std::string statusNote;
    bool priceMonitor = false;
    std::vector<bool> transModeBox;
    int shownInFront = 0;
};

// Records every call; shuts nothing down and ends nothing.
class FakeDeskPlatform final : public DeskPlatform {
public:
    bool AddTrayIcon() override;
    void RemoveTrayIcon() override { calls.push_back("RemoveTrayIcon"); }
    void UnregisterHotKeys() override { calls.push_back("UnregisterHotKeys"); }
    void KeepAwake() override { ++keepAwakePokes; }
    void Quit() override;
    // Counts the asks; `stopAsked` answers (none: never asked to stop).
    bool StopAsked() override;

    int Count(const std::string& call) const;

    std::vector<std::string> calls;
    int keepAwakePokes = 0;
    int quits = 0;
    // Runs inside Quit (a test may check what the close left behind).
    std::function<void()> onQuit;
    int stopAsks = 0;
    std::function<bool()> stopAsked;
};

}  // namespace lingchuan::testing
