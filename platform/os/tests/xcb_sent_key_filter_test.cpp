/*
 * Checks XcbSentKeyFilter, a Qt native event filter that drops xcb key press and release events
 * carrying both Ctrl and the sent bit, and counts what it drops. Hand-built xcb events cover typed
 * and sent keys, with and without Ctrl, plus a sent button press.
 */
#include "platform/os/xcb_sent_key_filter.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace lingchuan {
namespace {

xcb_key_press_event_t KeyEvent(uint8_t type, bool sent, uint16_t state) {
    xcb_key_press_event_t event{};
    // The high bit 0x80 of response_type is how xcb marks an event that another client delivered
    // with SendEvent.
    event.response_type = static_cast<uint8_t>(type | (sent ? 0x80 : 0));
    event.detail = 95;  // F11 on a usual keyboard map
    event.state = state;
    return event;
}

TEST(XcbSentKeyFilterTest, DropsOnlySentKeyEventsWithCtrl) {
    struct Case {
        const char* name;
        xcb_key_press_event_t event;
        bool dropped;
    };
    const Case cases[] = {
        {"sent ctrl press", KeyEvent(XCB_KEY_PRESS, true, XCB_MOD_MASK_CONTROL), true},
        {"sent ctrl release", KeyEvent(XCB_KEY_RELEASE, true, XCB_MOD_MASK_CONTROL), true},
        {"sent ctrl+lock press", KeyEvent(XCB_KEY_PRESS, true, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK), true},
        {"typed ctrl press", KeyEvent(XCB_KEY_PRESS, false, XCB_MOD_MASK_CONTROL), false},
        {"sent plain press", KeyEvent(XCB_KEY_PRESS, true, 0), false},
        {"sent button press", KeyEvent(XCB_BUTTON_PRESS, true, XCB_MOD_MASK_CONTROL), false},
    };
    XcbSentKeyFilter filter;
    int dropped = 0;
    for (const auto& c : cases) {
        xcb_key_press_event_t event = c.event;
        EXPECT_EQ(XcbSentKeyFilter::IsSentControlKey(&event), c.dropped) << c.name;
        // Returning true from nativeEventFilter keeps Qt from handling the event, so the static
        // check and the filter's answer must agree.
        EXPECT_EQ(filter.nativeEventFilter("xcb_generic_event_t", &event, nullptr), c.dropped) << c.name;
        dropped += c.dropped ? 1 : 0;
    }
    // The counter rises once for each dropped event: three in this table.
    EXPECT_EQ(filter.Dropped(), dropped);
    // Other platforms' events are none of its business.
    xcb_key_press_event_t event = KeyEvent(XCB_KEY_PRESS, true, XCB_MOD_MASK_CONTROL);
    // Only events tagged with the "xcb_generic_event_t" type string are examined.
    EXPECT_FALSE(filter.nativeEventFilter("windows_generic_MSG", &event, nullptr));
}

}  // namespace
}  // namespace lingchuan
