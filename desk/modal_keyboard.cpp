/*
 * An application-wide event filter hands the keyboard back to a modal window. When a top-level
 * window is activated while another visible modal widget is open, the filter activates the modal
 * one again, but only if it is application-modal or the activated window owns it. The filter never
 * swallows the event, so activation itself still goes ahead. Installing it twice is harmless: a
 * named child of the application marks that it is already in place.
 */
#include "desk/modal_keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace lingchuan {
namespace {

// Whether `window` owns `modal`, directly or through other windows.
bool Owns(const QWidget* window, const QWidget* modal) {
    // The walk starts at the modal's parent, not the modal itself, so the modal window never
    // counts as its own owner.
    for (const QWidget* owner = modal->parentWidget(); owner != nullptr; owner = owner->parentWidget())
        if (owner->window() == window) return true;
    return false;
}

class ModalKeyboard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow()) return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == window || !modal->isVisible()) return false;
        if (modal->windowModality() == Qt::ApplicationModal || Owns(window, modal)) modal->activateWindow();
        return false;
    }
};

}  // namespace

void KeepKeyboardOnModalWindows(QApplication& app) {
    static const char* const kName = "lingchuan_modalKeyboard";
    // A second call finds the keeper by its name among the application's direct children and adds
    // no second filter.
    if (app.findChild<ModalKeyboard*>(kName, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* keeper = new ModalKeyboard(&app);
    keeper->setObjectName(kName);
    app.installEventFilter(keeper);
}

}  // namespace lingchuan
