/*
 * Checks that only a typed Ctrl+F11 or Ctrl+F12 with no other modifier becomes a hot key.
 * Hand-built RawKey values go straight into FilterHotKey, and X11 key states go through
 * TranslateX11Key first. A third test drives FakeHotKeys, which passes what the filter lets
 * through to its handler until Unregister is called. Each table row carries a name that is
 * streamed into the failure message, so a failing row names itself.
 */
#include "platform/os/hot_key_filter.h"

#include <gtest/gtest.h>

#include "platform/os/testing/fake_hot_keys.h"
#include "platform/os/x11_key_translate.h"

namespace lingchuan {
namespace {

// One row: a press, and the hot key the filter must return, or nullopt when it must refuse the
// press.
struct FilterCase {
    const char* name;
    RawKey press;
    std::optional<HotKey> expected;
};

TEST(HotKeyFilterTest, OnlyTypedCtrlF11AndCtrlF12Pass) {
    // The last two rows differ from the first two only in the synthetic flag, so they prove that a
    // press made by software is refused even when the keys are right.
    const FilterCase cases[] = {
        {"ctrl+F11", {kModControl, kVkF11, false}, HotKey{kModControl, kVkF11}},
        {"ctrl+F12", {kModControl, kVkF12, false}, HotKey{kModControl, kVkF12}},
        {"F11 alone", {0, kVkF11, false}, std::nullopt},
        {"ctrl+alt+F11", {kModControl | kModAlt, kVkF11, false}, std::nullopt},
        {"ctrl+shift+F12", {kModControl | kModShift, kVkF12, false}, std::nullopt},
        {"ctrl+super+F11", {kModControl | kModWin, kVkF11, false}, std::nullopt},
        {"ctrl+altgr+F11", {kModControl | kModOther, kVkF11, false}, std::nullopt},
        {"alt+F12", {kModAlt, kVkF12, false}, std::nullopt},
        {"ctrl+other key", {kModControl, kVkOther, false}, std::nullopt},
        {"synthetic ctrl+F11", {kModControl, kVkF11, true}, std::nullopt},
        {"synthetic ctrl+F12", {kModControl, kVkF12, true}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterHotKey(c.press), c.expected) << c.name;
}

struct X11Case {
    const char* name;
    unsigned state;
    unsigned long keysym;
    bool sendEvent;
    bool passes;
};

TEST(HotKeyFilterTest, X11EventsPassOnlyAsTypedCtrlF11OrF12) {
    // Num Lock is taken to sit on Mod2, its common place; TranslateX11Key gets this mask as its
    // last argument so it can discount that bit instead of treating it as a modifier.
    constexpr unsigned kNumLock = kX11Mod2Mask;
    // Caps Lock, Num Lock and a mouse-button bit (1u << 8, Button1Mask in X11) must not spoil the
    // key, while Shift, Alt (Mod1), Super (Mod4) and AltGr (Mod5) must.
    const X11Case cases[] = {
        {"ctrl+F11", kX11ControlMask, kX11KeysymF11, false, true},
        {"ctrl+F12", kX11ControlMask, kX11KeysymF12, false, true},
        {"ctrl+F11 with Caps Lock", kX11ControlMask | kX11LockMask, kX11KeysymF11, false, true},
        {"ctrl+F12 with Num Lock", kX11ControlMask | kNumLock, kX11KeysymF12, false, true},
        {"ctrl+F11 with both locks", kX11ControlMask | kX11LockMask | kNumLock, kX11KeysymF11, false, true},
        {"ctrl+F11 while a mouse button is down", kX11ControlMask | (1u << 8), kX11KeysymF11, false, true},
        {"ctrl+alt+F11", kX11ControlMask | kX11Mod1Mask, kX11KeysymF11, false, false},
        {"ctrl+shift+F11", kX11ControlMask | kX11ShiftMask, kX11KeysymF11, false, false},
        {"ctrl+super+F12", kX11ControlMask | kX11Mod4Mask, kX11KeysymF12, false, false},
        {"ctrl+AltGr+F12", kX11ControlMask | kX11Mod5Mask, kX11KeysymF12, false, false},
        {"F11 alone", 0, kX11KeysymF11, false, false},
        {"ctrl+F10", kX11ControlMask, 0xffc7, false, false},
        {"sent ctrl+F11", kX11ControlMask, kX11KeysymF11, true, false},
        {"sent ctrl+F12", kX11ControlMask, kX11KeysymF12, true, false},
    };
    for (const auto& c : cases) {
        const auto hotKey = FilterHotKey(TranslateX11Key(c.state, c.keysym, c.sendEvent, kNumLock));
        EXPECT_EQ(hotKey.has_value(), c.passes) << c.name;
    }
    // Where Num Lock is not Mod2, Mod2 is a real modifier and spoils the key.
    EXPECT_FALSE(FilterHotKey(TranslateX11Key(kX11ControlMask | kX11Mod2Mask, kX11KeysymF11, false, 0)));
    // With a zero Num Lock mask the key itself still translates to F12, so the refusal just above
    // comes from the Mod2 bit and not from the keysym.
    EXPECT_EQ(TranslateX11Key(kX11ControlMask, kX11KeysymF12, false, 0).key, kVkF12);
}

TEST(HotKeyFilterTest, FakeHotKeysDeliverWhatPassesUntilUnregistered) {
    std::vector<HotKey> seen;
    // The fake's Press returns whether the press reached the handler; after Unregister nothing
    // does, and the fake counts its Unregister calls.
    testing::FakeHotKeys keys([&](const HotKey& key) { seen.push_back(key); });
    EXPECT_TRUE(keys.Press({kModControl, kVkF11, false}));
    EXPECT_FALSE(keys.Press({kModControl, kVkF12, true}));
    EXPECT_FALSE(keys.Press({kModControl | kModAlt, kVkF12, false}));
    keys.Unregister();
    EXPECT_FALSE(keys.Press({kModControl, kVkF12, false}));
    // Only the single typed Ctrl+F11 arrived: the synthetic press, the Alt press and the press
    // after Unregister were all held back.
    EXPECT_EQ(seen, (std::vector<HotKey>{{kModControl, kVkF11}}));
    EXPECT_EQ(keys.UnregisterCalls(), 1);
}

}  // namespace
}  // namespace lingchuan
