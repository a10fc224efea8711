/*
 * Supplies the window-manager tests with desktop queries and real input. Each call opens its own
 * short-lived X connection through Connection and reads root or window properties through
 * Property32, or the tray selection owner. When the display cannot be opened, a call returns
 * empty, zero, false or -1, or does nothing. Input is faked through XTEST and followed by XSync,
 * so the server has it before the call returns. WindowManagerCaughtUp waits for the manager to
 * answer a request for a hidden probe window, and DragFromTo relies on it between steps.
 * DesktopProgram spawns helpers with stdout and stderr appended to one temporary file, and kills
 * and reaps them.
 */
#include "desk/tests/wm/wm_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

// Passed to posix_spawnp so the helper inherits the current environment, including the DISPLAY
// that the test main sets with setenv.
extern char** environ;

namespace lingchuan::testing {
namespace {

// A connection of the test's own to $DISPLAY, closed when it goes.
class Connection {
public:
    // A null name makes Xlib use $DISPLAY; on failure the pointer stays null, which operator bool
    // reports.
    Connection() : display_(XOpenDisplay(nullptr)) {}
    ~Connection() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    // A copy would close the same display twice.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ::Display* get() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }

private:
    ::Display* display_;
};

// A property of 32-bit items (windows, cardinals), empty when it is not set.
std::vector<unsigned long> Property32(::Display* display, ::Window window, const char* name, Atom type) {
    std::vector<unsigned long> items;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads at most 4096 items from offset 0 without deleting the property, so any further items
    // are dropped; a failed call or null data leaves the result empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            // Xlib delivers format-32 items as C longs even where a long is 8 bytes, so they are
            // read as unsigned long rather than as 32-bit values.
            const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib hands out longs
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

// WM_STATE is typed by its own atom; its first item is the state. A window with no WM_STATE, or an
// unreachable display, gives -1, so InNormalState and Iconic are both false for it.
long WmState(unsigned long window) {
    Connection display;
    if (!display) return -1;
    const Atom wmState = XInternAtom(display.get(), "WM_STATE", False);
    const std::vector<unsigned long> state = Property32(display.get(), window, "WM_STATE", wmState);
    return state.empty() ? -1 : static_cast<long>(state.front());
}

std::string g_noDesktopReason;

}  // namespace

DesktopProgram::~DesktopProgram() {
    Stop();
    // Removed only after Stop has reaped the child, so the helper is no longer writing to it.
    if (!outputFile_.empty()) ::unlink(outputFile_.c_str());
}

void DesktopProgram::Stop() {
    // A pid of -1 marks "not running", which makes repeated Stop calls harmless; waitpid reaps the
    // child so it leaves no zombie.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool DesktopProgram::Start(const std::vector<std::string>& words) {
    Stop();
    // The file is created once per object and reused across restarts, and it is opened with
    // O_APPEND, so Output shows what every try wrote. If mkstemp fails, the output goes to
    // /dev/null.
    if (outputFile_.empty()) {
        char name[] = "/tmp/lingchuan-desktop-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) {
            ::close(fd);
            outputFile_ = name;
        }
    }
    const std::string output = outputFile_.empty() ? std::string("/dev/null") : outputFile_;
    // posix_spawnp needs mutable, null-terminated char* arguments, so they point into a local copy
    // that outlives the call.
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_APPEND, 0);
    // Standard error becomes a duplicate of the descriptor just opened on the file, so both
    // streams land there in order.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = ::posix_spawnp(&pid_, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number rather than setting pid_ on failure, so pid_ is reset
    // to -1 explicitly.
    if (spawned != 0) pid_ = -1;
    return pid_ > 0;
}

std::string DesktopProgram::Output() const {
    if (outputFile_.empty()) return {};
    std::ifstream file(outputFile_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Keeps the tail: a 2500-byte file yields bytes 500 through 2499.
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

bool DesktopProgram::Running() const {
    if (pid_ <= 0) return false;
    int status = 0;
    // WNOHANG returns 0 while the child lives; an exited child is reaped here and returns its pid,
    // and an error returns -1, so both of those read as not running.
    return ::waitpid(pid_, &status, WNOHANG) == 0;
}

const std::string& NoDesktopReason() { return g_noDesktopReason; }

void SetNoDesktopReason(const std::string& reason) { g_noDesktopReason = reason; }

bool WindowManagerRunning() {
    Connection display;
    if (!display) return false;
    // Only the property's presence counts, not which window it names.
    return !Property32(display.get(), DefaultRootWindow(display.get()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                .empty();
}

bool TrayRunning() {
    Connection display;
    if (!display) return false;
    return XGetSelectionOwner(display.get(), XInternAtom(display.get(), "_NET_SYSTEM_TRAY_S0", False)) != None;
}

std::vector<unsigned long> ManagedStacking() {
    Connection display;
    if (!display) return {};
    XSync(display.get(), False);
    // The property lists bottom-most first; it is reversed so that topmost comes first.
    std::vector<unsigned long> windows =
        Property32(display.get(), DefaultRootWindow(display.get()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    // The property lists bottom-most first.
    return {windows.rbegin(), windows.rend()};
}

bool InNormalState(unsigned long window) { return WmState(window) == NormalState; }

bool Iconic(unsigned long window) { return WmState(window) == IconicState; }

void Iconify(unsigned long window) {
    Connection display;
    if (!display) return;
    // Zero-initialised, so the unused data items are 0; sending it to the root with the
    // substructure masks is what lets the manager receive the request.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_CHANGE_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = IconicState;
    XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display.get(), False);
}

void ClickAt(int x, int y) {
    Connection display;
    if (!display) return;
    // Screen -1 means the screen the pointer is on. The motion is synced before the press so the
    // click lands at the new point.
    XTestFakeMotionEvent(display.get(), -1, x, y, CurrentTime);
    XSync(display.get(), False);
    XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
    XSync(display.get(), False);
}

void MovePointerTo(int x, int y) {
    Connection display;
    if (!display) return;
    XTestFakeMotionEvent(display.get(), -1, x, y, CurrentTime);
    XSync(display.get(), False);
}

bool DragFromTo(int fromX, int fromY, int toX, int toY) {
    Connection display;
    if (!display) return false;
    // In steps, as a hand moves, each handled by the window manager before
    // the next: it starts a move once the pointer went a few pixels with
    // the button held, and a move it starts after the button went up is
    // none.
    XTestFakeMotionEvent(display.get(), -1, fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
    XSync(display.get(), False);
    bool caughtUp = WindowManagerCaughtUp();
    constexpr int kSteps = 10;
    // Positions are interpolated by integers: from (0,0) to (100,50), step 3 goes to (30,15), and
    // step 10 lands exactly on the target. If the manager falls behind, the loop stops early, but
    // the button is still released.
    for (int step = 1; step <= kSteps && caughtUp; ++step) {
        XTestFakeMotionEvent(display.get(), -1, fromX + (toX - fromX) * step / kSteps,
                             fromY + (toY - fromY) * step / kSteps, CurrentTime);
        XSync(display.get(), False);
        caughtUp = WindowManagerCaughtUp();
    }
    XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
    XSync(display.get(), False);
    return caughtUp && WindowManagerCaughtUp();
}

namespace {

void PressKeySym(::Display* display, KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    // A keysym without a keycode in the current keymap is skipped silently.
    if (code == 0) return;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
}

}  // namespace

void PressEnter() {
    Connection display;
    if (!display) return;
    PressKeySym(display.get(), XK_Return);
    XSync(display.get(), False);
}

void TypeText(const std::string& text) {
    Connection display;
    if (!display) return;
    // Only characters whose one-character string names a keysym, such as letters and digits,
    // produce presses.
    for (char c : text) PressKeySym(display.get(), XStringToKeysym(std::string(1, c).c_str()));
    XSync(display.get(), False);
}

bool WindowManagerCaughtUp() {
    Connection display;
    if (!display) return false;
    ::Display* d = display.get();
    const Window root = DefaultRootWindow(d);
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    // A 1x1 window off-screen is never mapped and is watched for PropertyChangeMask, so this
    // connection hears when the manager sets _NET_FRAME_EXTENTS on it.
    const Window probe = XCreateWindow(d, root, -10, -10, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWEventMask, &attributes);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    // Sync so the request is on the server before the wait begins.
    XSync(d, False);
    // The manager handles its events in order: its answer comes after
    // everything it had before the request.
    bool answered = false;
    const int fd = ConnectionNumber(d);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Drains queued events first, then sleeps up to 50 ms on the socket until more arrive, for at
    // most 10 s in total.
    while (!answered && std::chrono::steady_clock::now() < end) {
        while (!answered && XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            answered = event.type == PropertyNotify && event.xproperty.window == probe &&
                       event.xproperty.atom == extents;
        }
        if (answered) break;
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, 50);
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return answered;
}

unsigned long ActiveWindow() {
    Connection display;
    if (!display) return 0;
    const std::vector<unsigned long> active =
        Property32(display.get(), DefaultRootWindow(display.get()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

ScreenPoint ClientOrigin(unsigned long window) {
    Connection display;
    if (!display) return {};
    int x = 0;
    int y = 0;
    Window child = None;
    // Translating the client's own (0,0) into root coordinates gives its origin without the frame
    // the manager adds.
    XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), 0, 0, &x, &y, &child);
    return {x, y};
}

}  // namespace lingchuan::testing
