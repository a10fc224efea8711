#pragma once
// Work that must wait until a window is on the screen. Under a window
// manager a window is mapped only after the manager has taken it in, well
// after show() returns: a box mapped before its parent window is not taken
// as the parent's transient, and the manager may stack it below the parent
// for good. So boxes over a window that is being shown open at its first
// expose, and a restore from the tray acts once the window is back.
#include <functional>

class QWidget;

namespace lingchuan {

// Whether the window of `widget` is on the screen (exposed).
bool WindowExposed(const QWidget* widget);

// Runs `then` once the window of `widget` is exposed, or at once when it is
// already; queued calls run in the order they were asked for. Dropped when
// the window goes first.
void WhenExposed(QWidget* widget, std::function<void()> then);

}  // namespace lingchuan
