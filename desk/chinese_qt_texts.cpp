/*
 * Puts Qt's own texts into Chinese in two ways: it loads Qt's zh_CN translation catalogue into the
 * application, and it builds message boxes whose standard buttons get fixed Chinese labels that do
 * not depend on that catalogue.
 */
#include "desk/chinese_qt_texts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <utility>

namespace lingchuan {

bool InstallChineseQtTexts(QCoreApplication& app) {
    // The translator is parented to the application, so the application deletes it once installed.
    // If loading fails, it is deleted here and nothing is installed.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

QMessageBox* MakeMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                            QMessageBox::StandardButtons buttons, QWidget* parent) {
    auto* box = new QMessageBox(icon, caption, text, buttons, parent);
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}, {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}};
    for (const auto& [button, label] : texts) {
        // box->button returns null for a button not in `buttons`, so only the buttons the box
        // actually shows are relabelled.
        if (QAbstractButton* shown = box->button(button)) shown->setText(QString::fromUtf8(label));
    }
    return box;
}

}  // namespace lingchuan
