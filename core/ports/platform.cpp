/*
 * Routes each free platform helper through the installed Platform, or else through a LinuxPlatform
 * built on first use. GetWindowCaption turns a throw or a nullopt into an empty string plus one
 * log line. KillProcessOfWindow chains ProcessPathOfWindow into KillProcessByName by file name.
 */
#include "core/ports/platform.h"

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "core/files/logger.h"
#include "core/ports/linux_platform.h"

namespace lingchuan {
namespace {

std::atomic<Platform*> g_platform{nullptr};

Platform& DefaultPlatform() {
    // Built with an empty desktop folder, so it resolves the user's desktop itself.
    static LinuxPlatform platform;
    return platform;
}

}  // namespace

Platform& GetPlatform() {
    Platform* platform = g_platform.load(std::memory_order_acquire);
    return platform ? *platform : DefaultPlatform();
}

void SetPlatform(Platform* platform) { g_platform.store(platform, std::memory_order_release); }

void ShutdownComputer() { GetPlatform().ShutdownComputer(); }

bool CreateDesktopShortcut(const std::string& title) { return GetPlatform().CreateDesktopShortcut(title); }

bool KillProcessByName(const std::string& exeName) { return GetPlatform().KillProcessByName(exeName); }

bool KillProcessByPath(const std::filesystem::path& executable) {
    return GetPlatform().KillProcessByPath(executable);
}

WindowId FindWindowByTitle(const std::string& part) { return GetPlatform().FindWindowByTitle(part); }

std::string GetWindowCaption(WindowId window) {
    std::optional<std::string> caption;
    try {
        caption = GetPlatform().WindowCaption(window);
    } catch (...) {
        caption.reset();
    }
    if (caption) return *caption;
    char hex[17];
    // Window 42 gives 000000000000002A: 16 digits plus the terminator fill the 17-byte buffer.
    std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(window));
    WriteLog(std::string("Exception getCaption:hwnd=") + hex);
    return std::string();
}

std::string ProcessPathOfWindow(WindowId window) { return GetPlatform().ProcessPathOfWindow(window); }

bool KillProcessOfWindow(WindowId window) {
    const std::string path = ProcessPathOfWindow(window);
    if (path.empty()) return false;
    // Only the file name goes on, so every process of the user with that executable name ends, not
    // just the window's own program file.
    return KillProcessByName(std::filesystem::path(path).filename().string());
}

}  // namespace lingchuan
