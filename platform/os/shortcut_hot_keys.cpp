/*
 * Catches the hot keys inside the application. Each key press seen by the application-wide event
 * filter is translated to a RawKey and passed through FilterHotKey; a match goes to the handler
 * and is consumed. On xcb a native filter, sentKeys_, is installed as well. Unregister removes
 * both filters and clears the handler, and the destructor calls it.
 */
#include "platform/os/shortcut_hot_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace lingchuan {

RawKey TranslateQtKey(const QKeyEvent& event) {
    RawKey press;
    // Qt marks events delivered by the window system as spontaneous; events posted or sent by code
    // are not, so they count as synthetic.
    press.synthetic = !event.spontaneous();
    if (event.key() == Qt::Key_F11) press.key = kVkF11;
    else if (event.key() == Qt::Key_F12) press.key = kVkF12;

    // Keypad only tells where the key sits, not that a modifier is held; left in, it would not
    // break the match, since it maps to no bit, but it is dropped before mapping.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & Qt::ControlModifier) press.modifiers |= kModControl;
    if (modifiers & Qt::ShiftModifier) press.modifiers |= kModShift;
    if (modifiers & Qt::AltModifier) press.modifiers |= kModAlt;
    if (modifiers & Qt::MetaModifier) press.modifiers |= kModWin;
    // GroupSwitch maps to kModOther, so such a press can never equal plain Ctrl.
    if (modifiers & Qt::GroupSwitchModifier) press.modifiers |= kModOther;
    return press;
}

ShortcutHotKeys::ShortcutHotKeys(HotKeyHandler handler) : handler_(std::move(handler)) {
    // Without an application instance nothing is installed and installed_ stays false, so
    // Unregister then only clears the handler.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        installed_ = true;
        if (QGuiApplication::platformName() == "xcb") {
            app->installNativeEventFilter(&sentKeys_);
            sentKeysInstalled_ = true;
        }
    }
}

ShortcutHotKeys::~ShortcutHotKeys() { Unregister(); }

void ShortcutHotKeys::Unregister() {
    if (installed_) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeEventFilter(this);
            if (sentKeysInstalled_) app->removeNativeEventFilter(&sentKeys_);
        }
        installed_ = false;
        sentKeysInstalled_ = false;
    }
    // With the handler cleared, eventFilter passes every event on, so no handler call follows even
    // if a filter is still attached.
    handler_ = nullptr;
}

bool ShortcutHotKeys::eventFilter(QObject* watched, QEvent* event) {
    // Non-key events, and every press after Unregister, go to the base filter, which does not
    // consume them.
    if (event->type() != QEvent::KeyPress || !handler_) return QObject::eventFilter(watched, event);
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    const auto hotKey = FilterHotKey(TranslateQtKey(*keyEvent));
    if (!hotKey) return QObject::eventFilter(watched, event);
    // Only the first delivery of a press counts; it is consumed here, so the
    // widgets it would travel through next never see it.
    handler_(*hotKey);
    return true;
}

}  // namespace lingchuan
