#pragma once
// Turns an X11 key event's fields into a RawKey. Kept apart from the
// display connection so that it is tested without an X server.
#include "platform/os/hot_key_filter.h"

namespace lingchuan {

// The X11 values used here (from <X11/X.h> and <X11/keysym.h>).
inline constexpr unsigned kX11ShiftMask = 1u << 0;
inline constexpr unsigned kX11LockMask = 1u << 1;
inline constexpr unsigned kX11ControlMask = 1u << 2;
inline constexpr unsigned kX11Mod1Mask = 1u << 3;  // Alt
inline constexpr unsigned kX11Mod2Mask = 1u << 4;  // usually Num Lock
inline constexpr unsigned kX11Mod3Mask = 1u << 5;
inline constexpr unsigned kX11Mod4Mask = 1u << 6;  // Super
inline constexpr unsigned kX11Mod5Mask = 1u << 7;  // usually AltGr
inline constexpr unsigned long kX11KeysymF11 = 0xffc8;
inline constexpr unsigned long kX11KeysymF12 = 0xffc9;

// `state`: the event's modifier state; `keysym`: the key's unshifted keysym;
// `sendEvent`: the event's send_event flag; `numLockMask`: the modifier bit
// that Num Lock sets on this server (0 when it has none). Caps Lock and Num
// Lock are left out of the modifiers; mouse button bits are ignored.
RawKey TranslateX11Key(unsigned state, unsigned long keysym, bool sendEvent, unsigned numLockMask);

}  // namespace lingchuan
