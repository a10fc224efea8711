#pragma once
// The keyboard stays with a modal window (a box, a dialog) while it is open:
// when the trader clicks a window it blocks, the modal window gets the
// keyboard back, as modality promises.
//
// Qt 6.4 on X11 breaks that promise for window-modal windows (QDialog::open,
// which the desk's boxes and dialogs use so that nothing waits in a nested
// event loop): a click on the blocked window makes that window active (Qt
// sets the input focus on it directly, past the window manager, since the
// focused box is its transient), and Qt's own hand-back to the modal window
// misses window-modal windows. The keyboard then stays on the blocked window,
// where every key is dropped: Enter no longer answers the box. An
// application-modal box would be handed the keyboard, but it would block the
// tray icon too, and the desk could not be brought back from the tray while
// a box is open.
class QApplication;

namespace lingchuan {

// From now on a window that becomes active while a modal window it owns
// (directly or through another: a box over a dialog) is open passes the
// keyboard on to the modal window in front.
void KeepKeyboardOnModalWindows(QApplication& app);

}  // namespace lingchuan
