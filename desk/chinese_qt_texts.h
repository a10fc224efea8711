#pragma once
// Qt's own texts in Chinese: the translations of Qt itself for zh_CN (the
// menus of edit boxes and the like), and the buttons of the desk's message
// boxes, which read "是"/"否" and "确定"/"取消" whatever the translations
// hold or whether they are installed.
#include <QMessageBox>
#include <QString>

class QCoreApplication;

namespace lingchuan {

// Loads Qt's zh_CN translations from Qt's translations folder into the
// application. False, with nothing changed, when they are not installed.
bool InstallChineseQtTexts(QCoreApplication& app);

// A message box with exactly `caption` as its title and Chinese texts on its
// standard buttons (Yes "是", No "否", OK "确定", Cancel "取消").
QMessageBox* MakeMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                            QMessageBox::StandardButtons buttons, QWidget* parent);

}  // namespace lingchuan
