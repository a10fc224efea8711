#include "desk/dialogs/box_events.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/dialogs/key_filters.h"

namespace lingchuan {

std::optional<char32_t> TypedKey(const QKeyEvent& press) {
    // Shortcuts (copy, paste, select all, Ctrl+Backspace) type nothing.
    if (press.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    if (press.key() == Qt::Key_Backspace) return kBackspaceKey;
    const QList<uint> characters = press.text().toUcs4();
    // Navigation keys, Delete, Tab and Enter come with no or a control character.
    if (characters.isEmpty() || characters.front() < 0x20 || characters.front() == 0x7F) return std::nullopt;
    return static_cast<char32_t>(characters.front());
}

bool HasSelectedText(QObject* box) {
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
    return edit != nullptr && edit->hasSelectedText();
}

bool LeavesForAnotherControl(const QFocusEvent& event) {
    const Qt::FocusReason reason = event.reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

}  // namespace lingchuan
