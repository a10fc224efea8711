/*
 * Serves as the base of dialogs driven by a FormModel. Each Add* creates a widget, gives it the
 * control's name as object name, records it for synchronisation, and forwards user edits and
 * toggles to the model. Edits and combos also get this window as event filter. Through it, Enter
 * and focus changes reach the Entered and Left hooks, and typed keys are checked against the
 * model's key filter. The model calls back through StateChanged. Sync then runs Prepare, copies
 * each recorded control's state into its widget only where it differs, and finally runs Synced.
 */
#include "desk/dialogs/form_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "desk/dialogs/box_events.h"

namespace lingchuan {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

FormWindow::FormWindow(FormModel& model, QWidget* parent) : OpeningFocusDialog(parent), model_(model) {}

// Clearing the view keeps the model from calling back into a destroyed window.
FormWindow::~FormWindow() { model_.SetView(nullptr); }

void FormWindow::Attach() {
    model_.SetView(this);
    Sync();
}

QWidget* FormWindow::Control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

// A second registration under the same name replaces the map entry, and the earlier widget is no
// longer synchronised.
void FormWindow::Register(const std::string& name, QWidget* widget) {
    widget->setObjectName(Q(name));
    controls_[name] = widget;
}

QLineEdit* FormWindow::AddEdit(const std::string& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    Register(name, edit);
    // textEdited is emitted only for the user's typing, not for setText, so Sync writing the
    // model's text back never echoes it to the model again.
    connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) { model_.SetText(name, text.toStdString()); });
    edit->installEventFilter(this);
    watched_[edit] = name;
    return edit;
}

QComboBox* FormWindow::AddCombo(const std::string& name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setCompleter(nullptr);  // free typing, no completion
    // With NoInsert, Enter in the combo does not add the typed text as a new item. The item list
    // stays the model's.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(10);
    Register(name, combo);
    connect(combo->lineEdit(), &QLineEdit::textEdited, this,
            [this, name](const QString& text) { model_.SetText(name, text.toStdString()); });
    // activated is emitted only for the user's choice. The chosen text reaches the model before
    // the Picked hook runs.
    connect(combo, &QComboBox::activated, this, [this, name, combo](int) {
        model_.SetText(name, combo->currentText().toStdString());
        Picked(name);
    });
    // The combo hands its line edit the keys directly: watch the combo.
    combo->installEventFilter(this);
    watched_[combo] = name;
    return combo;
}

QLabel* FormWindow::AddLabel(const std::string& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    Register(name, label);
    return label;
}

QCheckBox* FormWindow::AddCheck(const std::string& name, const QString& text, QWidget* parent) {
    auto* check = new QCheckBox(text, parent);
    Register(name, check);
    connect(check, &QCheckBox::toggled, this, [this, name](bool checked) { model_.SetChecked(name, checked); });
    return check;
}

void FormWindow::Left(const std::string&) {}
void FormWindow::Entered(const std::string&) {}
void FormWindow::Picked(const std::string&) {}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto it = watched_.find(watched);
    // Widgets that are not watched, and every widget while the model is closed, get the default
    // handling with no filtering.
    if (it == watched_.end() || !model_.IsOpen()) return QDialog::eventFilter(watched, event);
    const std::string name = it->second;

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Entered(name);
            return true;  // Enter never presses a button
        }
        // Keys that type no character pass. A typed character is swallowed when the model's
        // KeyPasses refuses it, and whether the box has selected text is passed along because the
        // character would replace that selection.
        const std::optional<char32_t> typed = TypedKey(*key);
        if (!typed) return false;
        return !model_.KeyPasses(name, *typed, HasSelectedText(watched));
    }
    if (event->type() == QEvent::FocusOut) {
        // The Left hook runs only when the focus moves on to another control. The event itself
        // always goes on to the default handling.
        const bool left = LeavesForAnotherControl(*static_cast<QFocusEvent*>(event));
        if (left) Left(name);
    }
    return QDialog::eventFilter(watched, event);
}

void FormWindow::StateChanged() { Sync(); }

// Each widget is written only when it differs from the model's state. Re-setting an unchanged line
// edit's text would move its cursor to the end while the user is typing.
void FormWindow::Sync() {
    Prepare();
    for (const auto& [name, widget] : controls_) {
        // Widgets whose name the model does not know are left untouched, including their enabled
        // state.
        if (!model_.HasControl(name)) continue;
        const ControlState& state = model_.Control(name);
        const QString text = Q(state.text);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->text() != text) edit->setText(text);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QStringList items;
            for (const std::string& item : state.items) items << Q(item);
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
            if (shown != items) {
                // The blocker keeps clearing and refilling the list from emitting the combo's
                // signals. The edit text is then restored from the model just below.
                const QSignalBlocker blocker(combo);
                combo->clear();
                combo->addItems(items);
            }
            if (combo->currentText() != text) combo->setEditText(text);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text() != text) label->setText(text);
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            if (check->isChecked() != state.checked) {
                // Without blocking, toggled would send the model its own state back as a user
                // change.
                const QSignalBlocker blocker(check);
                check->setChecked(state.checked);
            }
        }
        widget->setEnabled(state.enabled);
    }
    Synced();
}

void FormWindow::FocusControl(const std::string& name) {
    if (QWidget* widget = Control(name)) widget->setFocus(Qt::OtherFocusReason);
}

// A call made while done() is still running returns at once, so a close that leads back here
// finishes the dialog only once.
void FormWindow::CloseDialog() {
    if (closing_) return;
    closing_ = true;
    done(QDialog::Accepted);
    closing_ = false;
}

}  // namespace lingchuan
