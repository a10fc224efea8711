#pragma once
// Top-level windows of the X11 display named by $DISPLAY. Without a display
// every call finds nothing. Main thread only.
#include <optional>
#include <string>

#include "core/ports/platform.h"

namespace lingchuan {

// The first window, topmost first, whose caption is not empty and holds
// `part` (byte comparison on UTF-8, case-sensitive); 0 when none.
WindowId X11FindWindowByTitle(const std::string& part);
// The window's caption (_NET_WM_NAME, else WM_NAME), cut to 127 characters;
// nullopt when there is no display or no such window.
std::optional<std::string> X11WindowCaption(WindowId window);
// The process id of the window (_NET_WM_PID), 0 when unknown.
int X11WindowPid(WindowId window);

// Cuts UTF-8 text to at most `characters` characters.
std::string CutToCharacters(const std::string& text, std::size_t characters);

}  // namespace lingchuan
