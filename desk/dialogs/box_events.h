#pragma once
// What a key press or a focus change in a dialog's box means to the dialog's
// checks: the character typed (the dialogs' OnKeyPress filters see Backspace
// as a typed key; cursor keys, Delete, Tab, Enter and shortcuts type none),
// whether the box has selected text, and whether the focus left the box for
// another control of the dialog (the OnExit handlers).
#include <optional>

class QFocusEvent;
class QKeyEvent;
class QObject;

namespace lingchuan {

// The character `press` types (kBackspaceKey for Backspace); nullopt for a
// key that types none.
std::optional<char32_t> TypedKey(const QKeyEvent& press);

// True when `box`, an edit box or an editable combo box, has selected text.
bool HasSelectedText(QObject* box);

// True when the focus went to another control of the dialog: not to the
// drop-down list of a combo box for a moment, nor to a message box or another
// window becoming active.
bool LeavesForAnotherControl(const QFocusEvent& event);

}  // namespace lingchuan
