#pragma once
// A desktop of the test's own for the desk's tests under a window manager:
// an Xvfb (desk/tests/x11/xvfb_server.h) with the openbox window manager and
// the trayer panel as the notification area, and what that desktop shows,
// asked on a connection of the test's own (no Xlib header here: its macros
// clash with Qt's). Real pointer clicks go through the XTEST extension, so
// the window manager sees them as it sees a trader's.
#include <sys/types.h>

#include <string>
#include <vector>

namespace lingchuan::testing {

// A helper program of the desktop, ended (by its process id) when the object goes.
class DesktopProgram {
public:
    DesktopProgram() = default;
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;
    // Starts `words` (found on PATH) with its output going to a file of its
    // own (Output); false when it cannot be started.
    bool Start(const std::vector<std::string>& words);
    bool Running() const;
    // Ends it (when it runs) and waits for it.
    void Stop();
    // What it wrote, the last 2000 bytes.
    std::string Output() const;

private:
    pid_t pid_ = -1;
    std::string outputFile_;
};

// Whether the tests run on their desktop (set by the test program's main),
// and why not when they do not.
bool HaveDesktop();
const std::string& NoDesktopReason();
void SetNoDesktopReason(const std::string& reason);

// The window manager's check window is set on the root (openbox is up).
bool WindowManagerRunning();
// A notification area owns the tray selection of screen 0 (trayer is up).
bool TrayRunning();

// The client windows the window manager manages, topmost first
// (_NET_CLIENT_LIST_STACKING).
std::vector<unsigned long> ManagedStacking();
// Whether the window manager shows the window: its WM_STATE is NormalState
// (not iconic, not withdrawn).
bool InNormalState(unsigned long window);
// Whether the window is iconic (WM_STATE IconicState).
bool Iconic(unsigned long window);
// Asks the window manager to iconify the window, as its minimize button does
// (a WM_CHANGE_STATE message to the root).
void Iconify(unsigned long window);
// A real click of the left button at a point of the screen.
void ClickAt(int x, int y);

}  // namespace lingchuan::testing
