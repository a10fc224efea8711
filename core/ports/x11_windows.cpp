/*
 * Finds top-level X11 windows by caption and reads a window's caption and process id. Each public
 * call opens its own DisplayConnection, which ignores X errors while it is open and restores the
 * previous handler on close. Without a display, the calls return 0 or nullopt. Property reads raw
 * property items; Caption and the pid lookup build on it, and TopLevelWindows supplies candidates
 * topmost first.
 */
#include "core/ports/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <vector>

namespace lingchuan {
namespace {

// A bad window id must not end the program: Xlib's default handler exits.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

class DisplayConnection {
public:
    DisplayConnection() {
        const char* name = std::getenv("DISPLAY");
        // A display is opened only when DISPLAY is set and not empty; XOpenDisplay(nullptr) then
        // uses that variable.
        if (name && *name) display_ = XOpenDisplay(nullptr);
        if (display_) previous_ = XSetErrorHandler(IgnoreErrors);
    }
    ~DisplayConnection() {
        if (!display_) return;
        // XSync makes the server report errors for requests still queued while IgnoreErrors is
        // installed, before the previous handler comes back.
        XSync(display_, False);
        XSetErrorHandler(previous_);
        XCloseDisplay(display_);
    }
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_ = nullptr;
    XErrorHandler previous_ = nullptr;
};

// Reads a window property as raw items; empty when absent.
std::vector<unsigned char> Property(Display* display, Window window, const char* name, Atom type, int& format,
                                    unsigned long& count) {
    // With only_if_exists True, an atom never interned gives None, and a missing property costs no
    // request.
    const Atom atom = XInternAtom(display, name, True);
    count = 0;
    if (atom == None) return {};
    Atom actualType = None;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atom, 0, 65536, False, type, &actualType, &format, &count, &after,
                           &data) != Success ||
        !data) {
        count = 0;
        return {};
    }
    // Xlib hands format-32 items back as longs, so each takes sizeof(long) bytes (8 on LP64).
    // Formats 8 and 16 take format/8 bytes.
    const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    std::vector<unsigned char> bytes(data, data + count * unit);
    XFree(data);
    return bytes;
}

std::optional<std::string> Caption(Display* display, Window window) {
    XWindowAttributes attributes;
    // A window that no longer exists gives nullopt, which is different from an empty caption.
    if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
    int format = 0;
    unsigned long count = 0;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    auto name = Property(display, window, "_NET_WM_NAME", utf8, format, count);
    // WM_NAME is read with any type, as it may be stored in several encodings.
    if (name.empty()) name = Property(display, window, "WM_NAME", AnyPropertyType, format, count);
    return CutToCharacters(std::string(name.begin(), name.end()), 127);
}

// Top-level windows, topmost first: the window manager's client list when
// there is one, else the root's children.
std::vector<Window> TopLevelWindows(Display* display) {
    const Window root = DefaultRootWindow(display);
    int format = 0;
    unsigned long count = 0;
    const auto list = Property(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW, format, count);
    std::vector<Window> windows;
    if (format == 32 && count > 0) {
        const auto* ids = reinterpret_cast<const long*>(list.data());
        for (unsigned long i = 0; i < count; ++i) windows.push_back(static_cast<Window>(ids[i]));
    } else {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &n) && children) {
            windows.assign(children, children + n);
            XFree(children);
        }
    }
    // Both the stacking list and XQueryTree's children run bottom to top, so reversing puts the
    // topmost window first.
    return std::vector<Window>(windows.rbegin(), windows.rend());  // bottom-up lists
}

}  // namespace

std::string CutToCharacters(const std::string& text, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so they are not counted. Example: "a"
        // then a two-byte character, cut to 1, stops at that character's first byte and gives "a".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
        if (count == characters) return text.substr(0, i);
        ++count;
    }
    return text;
}

WindowId X11FindWindowByTitle(const std::string& part) {
    DisplayConnection connection;
    if (!connection.get()) return 0;
    for (Window window : TopLevelWindows(connection.get())) {
        const auto caption = Caption(connection.get(), window);
        // Windows with empty captions never match, even when `part` is empty.
        if (caption && !caption->empty() && caption->find(part) != std::string::npos) return window;
    }
    return 0;
}

std::optional<std::string> X11WindowCaption(WindowId window) {
    DisplayConnection connection;
    if (!connection.get() || window == 0) return std::nullopt;
    return Caption(connection.get(), static_cast<Window>(window));
}

int X11WindowPid(WindowId window) {
    DisplayConnection connection;
    if (!connection.get() || window == 0) return 0;
    int format = 0;
    unsigned long count = 0;
    const auto pid = Property(connection.get(), static_cast<Window>(window), "_NET_WM_PID", XA_CARDINAL, format, count);
    if (format != 32 || count == 0) return 0;
    // Only the first item is used, narrowed from long to int.
    return static_cast<int>(*reinterpret_cast<const long*>(pid.data()));
}

}  // namespace lingchuan
