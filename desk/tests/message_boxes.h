#pragma once
// The desk's message boxes as a test finds them: the one shown over a
// window, and the texts of its buttons.
#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

namespace lingchuan::testing {

// The last box shown over `window` (with that text, when one is given).
inline QMessageBox* VisibleBox(const QWidget& window, const QString& text = {}) {
    QMessageBox* shown = nullptr;
    for (QMessageBox* box : window.findChildren<QMessageBox*>())
        if (box->isVisible() && (text.isEmpty() || box->text() == text)) shown = box;
    return shown;
}

// Its buttons' texts, sorted.
inline QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) texts << button->text();
    texts.sort();
    return texts;
}

}  // namespace lingchuan::testing
