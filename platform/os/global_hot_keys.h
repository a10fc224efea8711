#pragma once
// The registered order hot keys, whatever the window system offers for them.
#include <functional>
#include <string>

#include "platform/os/hot_key_filter.h"

namespace lingchuan {

// Called on the main thread for every hot key that passed FilterHotKey.
using HotKeyHandler = std::function<void(const HotKey&)>;

class GlobalHotKeys {
public:
    virtual ~GlobalHotKeys() = default;
    // How the keys are caught, for the log ("X11 key grab on :0", ...).
    virtual std::string Mode() const = 0;
    // Gives the keys up; no handler call follows. Safe to call twice.
    virtual void Unregister() = 0;
};

}  // namespace lingchuan
