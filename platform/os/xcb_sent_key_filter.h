#pragma once
// Where the hot keys are application shortcuts on an X11 display (another
// program holds the key grab), another client could still send our window a
// made-up Ctrl+F11 with SendEvent; Qt would take it for a typed key. This
// filter drops such sent key events that carry Ctrl before Qt sees them.
#include <QAbstractNativeEventFilter>

namespace lingchuan {

class XcbSentKeyFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // `event` points at an xcb event: true for a key press or release that
    // another client sent (SendEvent) with Ctrl held.
    static bool IsSentControlKey(const void* event);

    int Dropped() const { return dropped_; }

private:
    int dropped_ = 0;
};

}  // namespace lingchuan
