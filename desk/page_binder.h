#pragma once
// Keeps a QTabWidget showing a core PageModel: which tabs are visible, the
// page in front, whether the control shows at all. A tab the user clicks is
// written back as the model's page in front.
#include <QObject>

#include "core/tasks/page_model.h"

class QTabWidget;

namespace lingchuan {

class PageBinder final : public QObject {
public:
    // The widget must have one page per model page; `model` must outlive the binder.
    PageBinder(PageModel& model, QTabWidget* widget);
    ~PageBinder() override;

    // Shows the model's state in the widget.
    void Refresh();

private:
    PageModel& model_;
    QTabWidget* widget_;
    bool refreshing_ = false;
};

}  // namespace lingchuan
