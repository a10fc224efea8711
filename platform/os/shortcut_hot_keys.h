#pragma once
// The order hot keys where no X11 key grab is possible (Wayland without
// XWayland, the offscreen platform): Ctrl+F11 and Ctrl+F12 as application
// shortcuts, caught by an event filter on the application while one of the
// desk's windows has the keyboard focus.
#include <QObject>

#include "platform/os/global_hot_keys.h"
#include "platform/os/xcb_sent_key_filter.h"

class QKeyEvent;

namespace lingchuan {

// A Qt key press as a RawKey; presses that did not come from the window
// system (sent by code inside the program) count as synthetic.
RawKey TranslateQtKey(const QKeyEvent& event);

class ShortcutHotKeys final : public QObject, public GlobalHotKeys {
public:
    // Installs itself on the running application; on X11 also a filter that
    // drops key events other programs send with Ctrl.
    explicit ShortcutHotKeys(HotKeyHandler handler);
    ~ShortcutHotKeys() override;

    std::string Mode() const override { return "application shortcut"; }
    void Unregister() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HotKeyHandler handler_;
    bool installed_ = false;
    XcbSentKeyFilter sentKeys_;
    bool sentKeysInstalled_ = false;
};

}  // namespace lingchuan
