#pragma once
// The Platform port: what the Windows API gave the core (ending processes,
// shutting the computer down, the desktop shortcut, finding another
// program's window). The one way to them for every caller: the desk session
// (the after-session shutdown, the shortcut at start), the settings dialog,
// the updater. The default is LinuxPlatform (linux_platform.h); tests
// install a FakePlatform (core/testing/fake_platform.h), which records the
// calls and never shuts anything down.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lingchuan {

// A top-level window of the desktop (an X11 window id); 0 is no window.
using WindowId = std::uint64_t;

class Platform {
public:
    virtual ~Platform() = default;

    // Powers the computer off, forcing applications to close.
    virtual void ShutdownComputer() = 0;
    // Creates the desktop shortcut named after `title` that starts the running
    // program, unless a shortcut of that name exists. True when created.
    virtual bool CreateDesktopShortcut(const std::string& title) = 0;
    // Ends every process of the current user whose executable file name
    // equals `exeName` (ignoring case). The result of the last ending; false
    // when none matched.
    virtual bool KillProcessByName(const std::string& exeName) = 0;
    // Ends every process of the current user that runs the program file
    // `executable` (the same file path, links resolved; a program file
    // replaced since the process started counts as the same). The result of
    // the last ending; false when none matched.
    virtual bool KillProcessByPath(const std::filesystem::path& executable) = 0;
    // The first top-level window whose caption holds `part`; 0 when none.
    virtual WindowId FindWindowByTitle(const std::string& part) = 0;
    // The caption of a window (at most 127 characters); nullopt on failure.
    virtual std::optional<std::string> WindowCaption(WindowId window) = 0;
    // The full path of the executable that owns the window; "" when unknown.
    virtual std::string ProcessPathOfWindow(WindowId window) = 0;
};

// The installed platform (not owned); LinuxPlatform unless one is set.
Platform& GetPlatform();
void SetPlatform(Platform* platform);  // nullptr: back to LinuxPlatform

// The helpers by their names, through the installed platform.
void ShutdownComputer();
bool CreateDesktopShortcut(const std::string& title);
bool KillProcessByName(const std::string& exeName);
bool KillProcessByPath(const std::filesystem::path& executable);
WindowId FindWindowByTitle(const std::string& part);
// "" on failure, after logging "Exception getCaption:hwnd=" + the id as 16
// hexadecimal digits.
std::string GetWindowCaption(WindowId window);
std::string ProcessPathOfWindow(WindowId window);
// Ends the processes named like the window's executable; nothing for a
// window whose executable is unknown (0 included).
bool KillProcessOfWindow(WindowId window);

}  // namespace lingchuan
