/*
 * Maps an X11 key event's modifier state, keysym and send flag to a RawKey. F11 and F12 get their
 * virtual key codes, and the low modifier bits, less Caps Lock and Num Lock, become RawKey
 * modifier flags.
 */
#include "platform/os/x11_key_translate.h"

namespace lingchuan {

RawKey TranslateX11Key(unsigned state, unsigned long keysym, bool sendEvent, unsigned numLockMask) {
    RawKey press;
    press.synthetic = sendEvent;
    // Any keysym other than F11 or F12 leaves press.key as RawKey constructs it.
    if (keysym == kX11KeysymF11) press.key = kVkF11;
    else if (keysym == kX11KeysymF12) press.key = kVkF12;

    // The 0xff mask keeps the Shift, Lock, Control and Mod1 to Mod5 bits and drops the mouse
    // button bits above them; Lock and the server's Num Lock bit are then cleared. Example: state
    // 0x15 (Shift, Control, Mod2) with numLockMask 0x10 leaves 0x05.
    const unsigned modifiers = state & 0xffu & ~(kX11LockMask | numLockMask);
    if (modifiers & kX11ControlMask) press.modifiers |= kModControl;
    if (modifiers & kX11ShiftMask) press.modifiers |= kModShift;
    if (modifiers & kX11Mod1Mask) press.modifiers |= kModAlt;
    if (modifiers & kX11Mod4Mask) press.modifiers |= kModWin;
    // Mod2, Mod3 and Mod5 all fold into the single kModOther flag; Mod2 reaches here only when it
    // is not this server's Num Lock bit.
    if (modifiers & (kX11Mod2Mask | kX11Mod3Mask | kX11Mod5Mask)) press.modifiers |= kModOther;
    return press;
}

}  // namespace lingchuan
