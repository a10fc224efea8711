/*
 * Decides whether one reported key press is an order hot key. Every key source translates its
 * presses into RawKey and passes them through this test.
 */
#include "platform/os/hot_key_filter.h"

namespace lingchuan {

std::optional<HotKey> FilterHotKey(const RawKey& press) {
    if (press.synthetic) return std::nullopt;
    // The comparison is exact, so Ctrl+Shift+F11 (modifiers 6) is refused just like F11 alone (0).
    if (press.modifiers != kModControl) return std::nullopt;
    if (press.key != kVkF11 && press.key != kVkF12) return std::nullopt;
    return HotKey{press.modifiers, press.key};
}

}  // namespace lingchuan
