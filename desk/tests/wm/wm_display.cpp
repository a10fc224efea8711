#include "desk/tests/wm/wm_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace lingchuan::testing {
namespace {

// A connection of the test's own to $DISPLAY, closed when it goes.
class Connection {
public:
    Connection() : display_(XOpenDisplay(nullptr)) {}
    ~Connection() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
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
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib hands out longs
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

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
    if (!outputFile_.empty()) ::unlink(outputFile_.c_str());
}

void DesktopProgram::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool DesktopProgram::Start(const std::vector<std::string>& words) {
    Stop();
    if (outputFile_.empty()) {
        char name[] = "/tmp/lingchuan-desktop-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) {
            ::close(fd);
            outputFile_ = name;
        }
    }
    const std::string output = outputFile_.empty() ? std::string("/dev/null") : outputFile_;
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_APPEND, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = ::posix_spawnp(&pid_, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) pid_ = -1;
    return pid_ > 0;
}

std::string DesktopProgram::Output() const {
    if (outputFile_.empty()) return {};
    std::ifstream file(outputFile_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

bool DesktopProgram::Running() const {
    if (pid_ <= 0) return false;
    int status = 0;
    return ::waitpid(pid_, &status, WNOHANG) == 0;
}

const std::string& NoDesktopReason() { return g_noDesktopReason; }

void SetNoDesktopReason(const std::string& reason) { g_noDesktopReason = reason; }

bool WindowManagerRunning() {
    Connection display;
    if (!display) return false;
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
    XTestFakeMotionEvent(display.get(), -1, x, y, CurrentTime);
    XSync(display.get(), False);
    XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
    XSync(display.get(), False);
}

}  // namespace lingchuan::testing
