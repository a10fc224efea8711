#pragma once
// Picks how the order hot keys are caught on this desktop and sets them up.
#include <memory>
#include <string>

#include "platform/os/global_hot_keys.h"

namespace lingchuan {

struct HotKeyPlan {
    bool x11Grab = false;   // try a key grab on the X11 display
    bool shortcut = false;  // catch the keys as application shortcuts
};

// `platformName`: the Qt platform in use ("xcb", "wayland", "offscreen",
// ...); `display`: $DISPLAY. On X11 the grab alone (it sees every press
// first); on Wayland with XWayland the grab for X11 windows plus the
// shortcut for our own Wayland window; elsewhere the shortcut. When the
// grab fails the caller falls back to the shortcut.
HotKeyPlan ChooseHotKeyPlan(const std::string& platformName, const std::string& display);

// Sets the hot keys up for the running Qt application; never null. Mode()
// tells what is in use, and why the grab is missing when it fell back.
std::unique_ptr<GlobalHotKeys> SetUpHotKeys(HotKeyHandler handler);

}  // namespace lingchuan
