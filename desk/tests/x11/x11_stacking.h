#pragma once
// What the X server of $DISPLAY shows, asked on a connection of the test's
// own (no Xlib header here: its macros clash with Qt's).
#include <string>
#include <vector>

namespace lingchuan::testing {

// The viewable (mapped) children of the root window, topmost first: the
// stacking order of top-level windows when no window manager runs.
std::vector<unsigned long> ViewableTopLevelWindows();

}  // namespace lingchuan::testing
