/*
 * Grabs Ctrl+F11 and Ctrl+F12 on the X root window over a display connection of its own. Open
 * builds a Connection, looks up the keycodes and the Num Lock bit, and grabs every lock variant
 * while counting X errors; only then does it build the object. The constructor hooks the
 * connection's socket into Qt, so ReadEvents empties the event queue on the main thread.
 * Connection gives the grabs back on Ungrab or on destruction, so a failed Open or a destroyed
 * grab leaves no key held. Each event passes TranslateX11Key and FilterHotKey before the handler
 * sees it.
 */
#include "platform/os/x11_hot_key_grab.h"

#include <QSocketNotifier>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <vector>

#include "platform/os/x11_key_translate.h"

namespace lingchuan {
namespace {

// The portable constants used by the key translation must equal Xlib's masks and keysyms, or
// translated states would be read wrongly; the build stops if they differ.
static_assert(kX11ShiftMask == ShiftMask && kX11LockMask == LockMask && kX11ControlMask == ControlMask &&
              kX11Mod1Mask == Mod1Mask && kX11Mod2Mask == Mod2Mask && kX11Mod3Mask == Mod3Mask &&
              kX11Mod4Mask == Mod4Mask && kX11Mod5Mask == Mod5Mask);
static_assert(kX11KeysymF11 == XK_F11 && kX11KeysymF12 == XK_F12);

// Grab errors arrive asynchronously; this handler, installed only around the
// grab and its XSync, records them instead of ending the program.
int g_grabErrors = 0;
// Returning 0 lets Xlib carry on; Xlib's default handler would end the program on the BadAccess
// that a taken key produces.
int CountError(Display*, XErrorEvent*) {
    ++g_grabErrors;
    return 0;
}

// The modifier bit that Num Lock sets, 0 when Num Lock is on no modifier.
unsigned NumLockMask(Display* display) {
    // Each of the 8 modifier rows is scanned for the Num Lock keycode, and the row index gives the
    // bit: for example, row 4 gives 1u << 4, which is Mod2Mask.
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map == nullptr) return 0;
    unsigned mask = 0;
    // A keysym with no keycode (0) skips the scan, so the mask stays 0.
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[modifier * map->max_keypermod + i] == numLock) mask = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

}  // namespace

// Owns the display connection and the grab state; grabbed keeps Ungrab from running twice.
struct X11HotKeyGrab::Connection {
    Display* display = nullptr;
    Window root = 0;
    unsigned numLockMask = 0;
    std::vector<KeyCode> keys;
    std::string name;
    bool grabbed = false;

    // A passive grab matches the exact modifier state, so each lock combination needs its own
    // grab: 2 variants without a Num Lock bit, 4 with one.
    std::vector<unsigned> Variants() const {
        std::vector<unsigned> variants{ControlMask, ControlMask | LockMask};
        if (numLockMask != 0) {
            variants.push_back(ControlMask | numLockMask);
            variants.push_back(ControlMask | LockMask | numLockMask);
        }
        return variants;
    }

    void Ungrab() {
        if (!grabbed) return;
        for (const KeyCode key : keys) {
            for (const unsigned modifiers : Variants()) XUngrabKey(display, key, modifiers, root);
        }
        // XFlush sends the ungrabs at once, since no later request may come to carry them to the
        // server.
        XFlush(display);
        grabbed = false;
    }

    ~Connection() {
        if (display == nullptr) return;
        Ungrab();
        XCloseDisplay(display);
    }
};

std::unique_ptr<X11HotKeyGrab> X11HotKeyGrab::Open(const std::string& displayName, HotKeyHandler handler,
                                                   std::string* error) {
    auto connection = std::make_unique<Connection>();
    // An empty name passes null, so Xlib falls back to $DISPLAY.
    connection->display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (connection->display == nullptr) {
        if (error) *error = "no X11 display";
        return nullptr;
    }
    Display* display = connection->display;
    connection->name = DisplayString(display);
    connection->root = DefaultRootWindow(display);
    connection->numLockMask = NumLockMask(display);
    for (const KeySym sym : {XK_F11, XK_F12}) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (code != 0) connection->keys.push_back(code);
    }
    // Both F11 and F12 must have keycodes; with fewer, Open fails before anything is grabbed.
    if (connection->keys.size() != 2) {
        if (error) *error = "the X11 keyboard has no F11 or F12";
        return nullptr;
    }

    // This first XSync settles earlier requests so their errors are not counted as grab errors;
    // the second XSync waits until the server has answered every grab.
    XSync(display, False);
    g_grabErrors = 0;
    XErrorHandler previous = XSetErrorHandler(CountError);
    for (const KeyCode key : connection->keys) {
        for (const unsigned modifiers : connection->Variants()) {
            XGrabKey(display, key, modifiers, connection->root, False, GrabModeAsync, GrabModeAsync);
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    // grabbed is set even when errors came, so the Connection's destructor also ungrabs the
    // variants that did succeed.
    connection->grabbed = true;
    if (g_grabErrors != 0) {
        if (error) *error = "another program holds Ctrl+F11 or Ctrl+F12 on X11 display " + connection->name;
        return nullptr;  // the connection's destructor gives back what was grabbed
    }
    return std::unique_ptr<X11HotKeyGrab>(new X11HotKeyGrab(std::move(connection), std::move(handler)));
}

X11HotKeyGrab::X11HotKeyGrab(std::unique_ptr<Connection> connection, HotKeyHandler handler)
    : connection_(std::move(connection)), handler_(std::move(handler)) {
    // The notifier is a child of this object and fires in the main thread's loop when the X socket
    // becomes readable.
    notifier_ = new QSocketNotifier(ConnectionNumber(connection_->display), QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
    // Events read into Xlib's queue while grabbing are not announced by the socket.
    ReadEvents();
}

X11HotKeyGrab::~X11HotKeyGrab() = default;

std::string X11HotKeyGrab::Mode() const { return "X11 key grab on " + connection_->name; }

void X11HotKeyGrab::Unregister() {
    // Disabling the notifier and clearing the handler stop delivery; the display connection stays
    // open until destruction.
    if (notifier_ != nullptr) notifier_->setEnabled(false);
    connection_->Ungrab();
    handler_ = nullptr;
}

void X11HotKeyGrab::ReadEvents() {
    Display* display = connection_->display;
    // XPending also reads from the socket, so the loop empties Xlib's whole queue and not only
    // what the notifier announced.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != KeyPress) continue;
        // Index 0 looks up the unshifted keysym, so Shift is judged only through the state bits.
        const KeySym sym = XLookupKeysym(&event.xkey, 0);
        const RawKey press = TranslateX11Key(event.xkey.state, sym, event.xkey.send_event != 0,
                                               connection_->numLockMask);
        if (press.synthetic) continue;  // never an order from a press nobody typed
        if (const auto hotKey = FilterHotKey(press); hotKey && handler_) handler_(*hotKey);
    }
}

}  // namespace lingchuan
