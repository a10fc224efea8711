#pragma once
// Global hot keys on X11: Ctrl+F11 and Ctrl+F12 grabbed on the root window
// through a display connection of our own, so they reach the desk whatever
// window has the focus, also while the desk is hidden in the tray. The
// connection is watched by the main thread's event loop, so the handler runs
// on the main thread. Events sent by another program (SendEvent) are dropped.
#include <QObject>
#include <memory>
#include <string>

#include "platform/os/global_hot_keys.h"

class QSocketNotifier;

namespace lingchuan {

class X11HotKeyGrab final : public QObject, public GlobalHotKeys {
public:
    // Opens `displayName` (empty: $DISPLAY) and grabs both keys with every
    // Caps Lock / Num Lock variant. Null with `error` set when there is no
    // such display or another program holds one of the keys.
    static std::unique_ptr<X11HotKeyGrab> Open(const std::string& displayName, HotKeyHandler handler,
                                               std::string* error);
    ~X11HotKeyGrab() override;

    std::string Mode() const override;
    void Unregister() override;

private:
    struct Connection;
    X11HotKeyGrab(std::unique_ptr<Connection> connection, HotKeyHandler handler);
    void ReadEvents();

    std::unique_ptr<Connection> connection_;
    HotKeyHandler handler_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace lingchuan
