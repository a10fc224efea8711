#pragma once
// A platform for tests: records every call, finds the windows the test
// placed, and never shuts anything down or ends a process.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/ports/platform.h"

namespace lingchuan::testing {

class FakePlatform final : public Platform {
public:
    struct Window {
        WindowId id = 0;
        std::string caption;
        std::string processPath;
    };

    void ShutdownComputer() override;
    bool CreateDesktopShortcut(const std::string& title) override;
    bool KillProcessByName(const std::string& exeName) override;
    bool KillProcessByPath(const std::filesystem::path& executable) override;
    WindowId FindWindowByTitle(const std::string& part) override;
    std::optional<std::string> WindowCaption(WindowId window) override;
    std::string ProcessPathOfWindow(WindowId window) override;

    // Set up by the test.
    void AddWindow(Window window);       // in enumeration order
    void SetKillResult(bool result);     // what KillProcessByName and KillProcessByPath answer (false)

    // Recorded.
    int shutdowns() const;
    std::vector<std::string> shortcuts() const;  // titles, in call order
    std::vector<std::string> killed() const;     // names, in call order
    std::vector<std::filesystem::path> killedPrograms() const;  // paths, in call order

private:
    mutable std::mutex mutex_;
    std::vector<Window> windows_;
    bool killResult_ = false;
    int shutdowns_ = 0;
    std::vector<std::string> shortcuts_;
    std::vector<std::string> killed_;
    std::vector<std::filesystem::path> killedPrograms_;
};

// Installs a fake platform while in scope; the platform installed before
// comes back at the end (scopes nest).
class ScopedFakePlatform {
public:
    ScopedFakePlatform() : previous_(&GetPlatform()) { SetPlatform(&platform); }
    ~ScopedFakePlatform() { SetPlatform(previous_); }
    ScopedFakePlatform(const ScopedFakePlatform&) = delete;
    ScopedFakePlatform& operator=(const ScopedFakePlatform&) = delete;
    FakePlatform platform;

private:
    Platform* previous_;
};

}  // namespace lingchuan::testing
