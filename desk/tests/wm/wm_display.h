#pragma once
// A desktop of the test's own for the desk's tests under a window manager:
// an Xvfb (desk/tests/x11/xvfb_server.h) with the openbox window manager and
// the trayer panel as the notification area, and what that desktop shows,
// asked on a connection of the test's own (no Xlib header here: its macros
// clash with Qt's). Real pointer clicks go through the XTEST extension, so
// the window manager sees them as it sees a trader's.
#include <sys/types.h>

#include <ostream>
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
// The pointer moves to a point of the screen, as the trader's mouse does.
void MovePointerTo(int x, int y);
// A drag with the left button held, from one point to another; false when
// the window manager did not keep up with it.
bool DragFromTo(int fromX, int fromY, int toX, int toY);
// Real key presses: Enter, and the characters of `text` (letters and digits).
void PressEnter();
void TypeText(const std::string& text);

// Waits until the window manager has handled everything the X server had
// from anyone before this call (clicks, iconify and activation requests):
// it answers a request of the test's own in turn (the frame extents of a
// window that is not shown). False when no answer came within 10 s.
bool WindowManagerCaughtUp();
// The window the window manager holds active (_NET_ACTIVE_WINDOW); 0 for none.
unsigned long ActiveWindow();
// Where the window manager put a client window: its top-left corner on the
// screen, frame not included.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const ScreenPoint& point) {
    return out << "(" << point.x << ", " << point.y << ")";
}
ScreenPoint ClientOrigin(unsigned long window);

}  // namespace lingchuan::testing
