#pragma once
// "我的合约" (TQelStockForm): adds an entry to the my-contract list or
// changes the selected one, together with its row of the main window's
// my-contract grid. The logic is core/dialogs/my_contract_entry.h.
#include <memory>
#include <string>

#include "desk/dialogs/opening_focus_dialog.h"

class QLineEdit;

namespace lingchuan {

class GridModel;
class Prompter;
class TMyWatch;

class TQelStockForm final : public OpeningFocusDialog {
public:
    // Messages go to `prompter` (not owned); null: message boxes over the dialog.
    explicit TQelStockForm(QWidget* parent = nullptr, Prompter* prompter = nullptr);
    ~TQelStockForm() override;

    // Shows the dialog window-modal over `grid` (FStockGrid, not owned) and
    // returns at once: to add an entry when `oldCode` is empty, else to
    // change the entry of `oldCode` (its boxes then start with `oldCode` and
    // `oldName`). `list` (GetMyWatch() by default) must outlive the showing.
    void Open(GridModel& grid, const std::string& oldCode, const std::string& oldName, TMyWatch* list = nullptr);

protected:
    QWidget* OpeningControl() const override;

private:
    void OnShow();
    void btn_okClick();
    void ClearForm();

    Prompter* prompter_;
    std::unique_ptr<Prompter> ownPrompter_;
    GridModel* FStockGrid = nullptr;
    TMyWatch* list_ = nullptr;
    std::string FOldCode;
    std::string FOldName;
    QLineEdit* edit_code = nullptr;
    QLineEdit* edit_stname = nullptr;
};

}  // namespace lingchuan
