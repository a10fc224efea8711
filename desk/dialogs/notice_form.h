#pragma once
// "注意事项" (TQelNoticeForm): four fixed lines of advice and "确定".
#include "desk/dialogs/opening_focus_dialog.h"

namespace lingchuan {

class TQelNoticeForm final : public OpeningFocusDialog {
public:
    explicit TQelNoticeForm(QWidget* parent = nullptr);

    // Shows the dialog window-modal and returns at once.
    void Open() { open(); }
};

}  // namespace lingchuan
