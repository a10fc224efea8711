/*
 * Drops X11 key press and release events that another client sent with Ctrl held, before Qt
 * handles them. It reads the sent bit of the xcb response type and the key state, and counts each
 * event it drops.
 */
#include "platform/os/xcb_sent_key_filter.h"

#include <QByteArray>
#include <xcb/xcb.h>

namespace lingchuan {

bool XcbSentKeyFilter::IsSentControlKey(const void* event) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The high bit of response_type marks an event delivered through SendEvent; clearing that bit
    // gives the plain event code.
    const bool sent = (generic->response_type & 0x80) != 0;
    const int type = generic->response_type & ~0x80;
    if (!sent || (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(event);
    return (key->state & XCB_MOD_MASK_CONTROL) != 0;
}

bool XcbSentKeyFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Returning true makes Qt discard the event. Events of any other native type, a null message,
    // and keys that were not sent or lack Ctrl all pass on with false.
    if (eventType != "xcb_generic_event_t" || message == nullptr || !IsSentControlKey(message)) return false;
    ++dropped_;
    return true;
}

}  // namespace lingchuan
