#pragma once
// The base of the desk's dialogs: each opening gives the keyboard to the
// dialog's opening control, the first time as every later time.
//
// Left to itself, Qt gives the keyboard of a window that has never been
// shown to the first control of its tab chain when the window first becomes
// active (a strategy dialog's product list "期货品种", made before the
// contract box), and at a later showing to whichever control had it when
// the dialog was closed. So a dialog would open in one place the first time
// and in another later.
//
// An opening is the first showing after the dialog was made or finished
// (OK, cancel, Escape, the close box); a dialog shown again after it was
// hidden with its window (the main window's return from the tray) keeps the
// keyboard where the trader left it.
#include <QDialog>

namespace lingchuan {

class OpeningFocusDialog : public QDialog {
public:
    explicit OpeningFocusDialog(QWidget* parent = nullptr);

protected:
    // The control that gets the keyboard at each opening; null (the
    // default): the first control of the tab chain that takes it.
    virtual QWidget* OpeningControl() const { return nullptr; }

    void showEvent(QShowEvent* event) override;

private:
    bool opening_ = true;
};

}  // namespace lingchuan
