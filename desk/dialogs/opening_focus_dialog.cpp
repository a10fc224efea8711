#include "desk/dialogs/opening_focus_dialog.h"

#include <QShowEvent>

namespace lingchuan {
namespace {

// The first control of the dialog's tab chain that takes the keyboard.
QWidget* FirstInTabChain(QWidget* dialog) {
    for (QWidget* widget = dialog->nextInFocusChain(); widget != nullptr && widget != dialog;
         widget = widget->nextInFocusChain()) {
        if (widget->window() == dialog && widget->focusProxy() == nullptr && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isEnabled() && widget->isVisibleTo(dialog))
            return widget;
    }
    return nullptr;
}

}  // namespace

OpeningFocusDialog::OpeningFocusDialog(QWidget* parent) : QDialog(parent) {
    connect(this, &QDialog::finished, this, [this] { opening_ = true; });
}

void OpeningFocusDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous() || !opening_) return;
    opening_ = false;
    // Shown but not yet active: the control becomes the window's focus
    // child, which gets the keyboard when the window manager activates it.
    QWidget* opening = OpeningControl();
    if (opening == nullptr || !opening->isEnabled() || !opening->isVisibleTo(this)) opening = FirstInTabChain(this);
    if (opening != nullptr) opening->setFocus(Qt::OtherFocusReason);
}

}  // namespace lingchuan
