/*
 * Lists the viewable top-level windows of the X server named by $DISPLAY, topmost first, over a
 * connection opened and closed for this one query; the list is empty when no connection can be
 * made.
 */
#include "desk/tests/x11/x11_stacking.h"

#include <X11/Xlib.h>

namespace lingchuan::testing {

std::vector<unsigned long> ViewableTopLevelWindows() {
    std::vector<unsigned long> windows;
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return windows;
    XSync(display, False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) && children != nullptr) {
        // XQueryTree lists bottom-most first.
        for (unsigned int i = count; i-- > 0;) {
            XWindowAttributes attributes;
            // A window not mapped, or mapped under an unmapped ancestor, is left out, as is one
            // whose attributes cannot be read.
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                windows.push_back(children[i]);
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return windows;
}

}  // namespace lingchuan::testing
