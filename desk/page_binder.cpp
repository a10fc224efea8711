/*
 * Keeps a tab widget and a page model in step in both directions. A model change runs Refresh,
 * which pushes tab visibility, the front page and the control's visibility into the widget. A tab
 * the user picks is written back with SetActivePage.
 */
#include "desk/page_binder.h"

#include <QTabWidget>

namespace lingchuan {

PageBinder::PageBinder(PageModel& model, QTabWidget* widget) : QObject(widget), model_(model), widget_(widget) {
    model_.SetOnChange([this] { Refresh(); });
    QObject::connect(widget_, &QTabWidget::currentChanged, this, [this](int index) {
        // The refreshing_ flag stops Refresh's own setCurrentIndex from being echoed back into the
        // model.
        if (!refreshing_ && index >= 0) model_.SetActivePage(index);
    });
    Refresh();
}

// Clears the callback so the model never calls a binder that no longer exists.
PageBinder::~PageBinder() { model_.SetOnChange(nullptr); }

void PageBinder::Refresh() {
    refreshing_ = true;
    for (int tab = 0; tab < widget_->count(); ++tab) widget_->setTabVisible(tab, model_.TabVisible(tab));
    const int active = model_.ActivePage();
    if (active >= 0 && active < widget_->count()) widget_->setCurrentIndex(active);
    widget_->setVisible(model_.ControlVisible());
    refreshing_ = false;
}

}  // namespace lingchuan
