#pragma once
// The two order hot keys and the test every key press passes before it may
// fire orders. Modifiers and keys are carried in the values the desk's
// hot-key handler was written for: the modifier bits of a hot-key message
// (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8) and the virtual keys
// VK_F11 (122) and VK_F12 (123).
#include <optional>

namespace lingchuan {

inline constexpr unsigned kModAlt = 0x0001;
inline constexpr unsigned kModControl = 0x0002;
inline constexpr unsigned kModShift = 0x0004;
inline constexpr unsigned kModWin = 0x0008;
// Any further modifier (AltGr, Hyper, ...): never part of a hot key.
inline constexpr unsigned kModOther = 0x0100;

inline constexpr unsigned kVkF11 = 122;
inline constexpr unsigned kVkF12 = 123;
// A key that is neither F11 nor F12.
inline constexpr unsigned kVkOther = 0;

// A key press as the window system reported it.
struct RawKey {
    unsigned modifiers = 0;  // kMod* bits; lock keys (Caps Lock, Num Lock) left out
    unsigned key = kVkOther;
    // Made by another program (an X11 SendEvent) or by code inside this one,
    // not typed: such a press must never place an order.
    bool synthetic = false;
};

// What reaches the desk's handler.
struct HotKey {
    unsigned modifiers = 0;
    unsigned key = 0;
    friend bool operator==(const HotKey&, const HotKey&) = default;
};

// Exactly Ctrl (no other modifier) with F11 or F12, typed: the hot key;
// anything else: none.
std::optional<HotKey> FilterHotKey(const RawKey& press);

}  // namespace lingchuan
