#pragma once
// The window of the emergency-clearing dialog over EmergencyDialogModel:
// the heading and column heads, one row per my-contract entry at the
// positions of the original form (made when the model builds its rows), the
// float difference, "立即下单", the note and the two buttons.
#include "core/dialogs/emergency_dialog.h"
#include "desk/dialogs/form_window.h"

class QPushButton;

namespace lingchuan {

class EmergencyDialogWindow final : public FormWindow {
public:
    EmergencyDialogWindow(EmergencyDialogModel& model, QWidget* parent);

    // Opens the model on the run's objects and shows the window; false
    // while it is open.
    bool OpenFor(const StrategyDialogContext& run);
    void reject() override;  // Escape and the close box: as cancel

private:
    void Prepare() override;
    void Synced() override;

    EmergencyDialogModel& model_;
    QWidget* rows_ = nullptr;  // the rows' area, controls placed by position
    int rowsShown_ = 0;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace lingchuan
