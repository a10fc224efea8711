#pragma once
// Small pieces the settings dialogs share.
#include <QString>
#include <string>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace lingchuan {

// A label with that text (and object name, when given).
QLabel* MakeLabel(const char* text, QWidget* parent, const char* name = nullptr, bool bold = false);
// A push button with an object name and caption.
QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent);

// Puts the focus on the dialog's child of that object name, first showing
// the tab page that holds it. Nothing for an unknown name.
void FocusBox(QDialog* dialog, const std::string& name);

}  // namespace lingchuan
