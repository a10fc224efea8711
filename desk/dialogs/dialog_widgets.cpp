/*
 * Small widget helpers shared by the dialogs: labels, buttons with object names, focusing a box by
 * its object name, and showing a refused outcome.
 */
#include "desk/dialogs/dialog_widgets.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "core/dialogs/dialog_outcome.h"
#include "core/ports/prompter.h"

namespace lingchuan {

QLabel* BoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* MakeLabel(const char* text, QWidget* parent, const char* name, bool bold) {
    QLabel* label = bold ? BoldLabel(QString::fromUtf8(text), parent) : new QLabel(QString::fromUtf8(text), parent);
    if (name) label->setObjectName(name);
    return label;
}

QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    // Off, so Enter in a box does not press a button because it has or had the focus.
    button->setAutoDefault(false);
    return button;
}

void FocusBox(QDialog* dialog, const std::string& name) {
    // An empty or unknown name changes nothing.
    if (name.empty()) return;
    QWidget* box = dialog->findChild<QWidget*>(QString::fromStdString(name));
    if (!box) return;
    // Walk up to every tab page on the way and make it the current one.
    for (QWidget* child = box; child && child != dialog; child = child->parentWidget()) {
        // A tab page's parent is the QStackedWidget inside its QTabWidget; each enclosing tab
        // widget, nested ones too, switches to the page holding the box.
        auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
        if (!stack) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(child);
    }
    box->setFocus(Qt::OtherFocusReason);
}

bool ShowRefusal(QDialog* dialog, Prompter& prompter, const DialogOutcome& outcome) {
    // A done outcome shows nothing and returns false. Otherwise the box is focused before the
    // message, and true tells the caller to keep the dialog open.
    if (outcome.done) return false;
    FocusBox(dialog, outcome.focus);
    prompter.ShowMessage(outcome.message, {});
    return true;
}

}  // namespace lingchuan
