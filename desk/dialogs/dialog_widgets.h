#pragma once
// Small pieces the settings dialogs share.
#include <QString>
#include <string>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace lingchuan {

struct DialogOutcome;
class Prompter;

// A label in the bold face of the dialogs' headings.
QLabel* BoldLabel(const QString& text, QWidget* parent);
// A label with that text (and object name, when given).
QLabel* MakeLabel(const char* text, QWidget* parent, const char* name = nullptr, bool bold = false);
// A push button with an object name and caption; Enter belongs to the
// boxes, never to a button.
QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent);

// Puts the focus on the dialog's child of that object name, first showing
// the tab page that holds it. Nothing for an unknown name.
void FocusBox(QDialog* dialog, const std::string& name);

// An OK the dialog's checks refused: the box at fault gets the focus and the
// message is shown. False, showing nothing, when the outcome is done.
bool ShowRefusal(QDialog* dialog, Prompter& prompter, const DialogOutcome& outcome);

}  // namespace lingchuan
