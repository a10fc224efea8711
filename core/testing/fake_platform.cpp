/*
 * Answers the Platform port's calls from state the test sets up and records each call, all under
 * one mutex, so code under test may call from any thread while the test reads the records. Windows
 * placed with AddWindow are searched in the order they were added, and the getters hand back
 * copies of the recorded lists.
 */
#include "core/testing/fake_platform.h"

#include <algorithm>

namespace lingchuan::testing {

void FakePlatform::ShutdownComputer() {
    std::lock_guard lock(mutex_);
    ++shutdowns_;
}

bool FakePlatform::CreateDesktopShortcut(const std::string& title) {
    std::lock_guard lock(mutex_);
    // The check runs before the push, so a duplicate title is still recorded but reports false:
    // calling with "A" twice returns true, then false, and shortcuts() then holds "A" twice.
    const bool exists = std::find(shortcuts_.begin(), shortcuts_.end(), title) != shortcuts_.end();
    shortcuts_.push_back(title);
    return !exists;
}

bool FakePlatform::KillProcessByName(const std::string& exeName) {
    std::lock_guard lock(mutex_);
    killed_.push_back(exeName);
    // Both kill calls share one preset answer.
    return killResult_;
}

bool FakePlatform::KillProcessByPath(const std::filesystem::path& executable) {
    std::lock_guard lock(mutex_);
    killedPrograms_.push_back(executable);
    return killResult_;
}

WindowId FakePlatform::FindWindowByTitle(const std::string& part) {
    std::lock_guard lock(mutex_);
    // Returns the first window, in AddWindow order, whose caption contains part; windows with an
    // empty caption are skipped, so an empty part never matches them, and 0 means no match.
    for (const auto& window : windows_)
        if (!window.caption.empty() && window.caption.find(part) != std::string::npos) return window.id;
    return 0;
}

std::optional<std::string> FakePlatform::WindowCaption(WindowId id) {
    std::lock_guard lock(mutex_);
    for (const auto& window : windows_)
        if (window.id == id) return window.caption;
    return std::nullopt;
}

std::string FakePlatform::ProcessPathOfWindow(WindowId id) {
    std::lock_guard lock(mutex_);
    for (const auto& window : windows_)
        if (window.id == id) return window.processPath;
    // An unknown id gives an empty path, not an error.
    return std::string();
}

void FakePlatform::AddWindow(Window window) {
    std::lock_guard lock(mutex_);
    windows_.push_back(std::move(window));
}

void FakePlatform::SetKillResult(bool result) {
    std::lock_guard lock(mutex_);
    killResult_ = result;
}

int FakePlatform::shutdowns() const {
    std::lock_guard lock(mutex_);
    return shutdowns_;
}

std::vector<std::string> FakePlatform::shortcuts() const {
    std::lock_guard lock(mutex_);
    return shortcuts_;
}

std::vector<std::string> FakePlatform::killed() const {
    std::lock_guard lock(mutex_);
    return killed_;
}

std::vector<std::filesystem::path> FakePlatform::killedPrograms() const {
    std::lock_guard lock(mutex_);
    return killedPrograms_;
}

}  // namespace lingchuan::testing
