#pragma once
// The Linux forms of the platform helpers:
//   KillProcessByName     /proc, processes of the current user only, SIGTERM
//   KillProcessByPath     the same, matched by /proc/<pid>/exe
//   ShutdownComputer      `systemctl poweroff --ignore-inhibitors` (no shell);
//                         refused while LINGCHUAN_NO_SHUTDOWN is set (every
//                         test run sets it)
//   CreateDesktopShortcut a freedesktop .desktop file in the desktop folder
//   FindWindowByTitle,    X11 where a display exists; without one nothing is
//   WindowCaption,        found
//   ProcessPathOfWindow
#include <filesystem>

#include "core/ports/platform.h"

namespace lingchuan {

class LinuxPlatform final : public Platform {
public:
    // `desktopDir` empty: the user's desktop folder (XDG user dirs, else
    // ~/Desktop).
    explicit LinuxPlatform(std::filesystem::path desktopDir = {});

    void ShutdownComputer() override;
    bool CreateDesktopShortcut(const std::string& title) override;
    bool KillProcessByName(const std::string& exeName) override;
    bool KillProcessByPath(const std::filesystem::path& executable) override;
    WindowId FindWindowByTitle(const std::string& part) override;
    std::optional<std::string> WindowCaption(WindowId window) override;
    std::string ProcessPathOfWindow(WindowId window) override;

private:
    std::filesystem::path desktopDir_;
};

// The user's desktop folder: XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop.
std::filesystem::path DesktopDir();

// The .desktop text of a launcher named `title` for `executable`, started in
// `workingDir`, with the values escaped as the desktop-entry format asks.
std::string DesktopEntryText(const std::string& title, const std::filesystem::path& executable,
                             const std::filesystem::path& workingDir);

}  // namespace lingchuan
