#pragma once
// The windows of the condition dialogs and of their condition picker, over
// ConditionDialogModel and ConditionPickerModel. "选择条件" opens the picker
// window-modal over the condition dialog.
#include "core/dialogs/condition_dialog.h"
#include "desk/dialogs/form_window.h"

class QPushButton;

namespace lingchuan {

class ConditionPickerWindow final : public FormWindow {
public:
    ConditionPickerWindow(ConditionPickerModel& model, QWidget* parent);
    void reject() override;  // Escape and the close box: as cancel

private:
    ConditionPickerModel& model_;
};

class ConditionDialogWindow final : public FormWindow {
public:
    ConditionDialogWindow(ConditionDialogModel& model, QWidget* parent);

    // Opens the model on the run's objects and shows the window; false
    // while it is open.
    bool OpenFor(const StrategyDialogContext& run);
    ConditionPickerWindow* picker() const { return picker_; }
    void reject() override;  // Escape and the close box: as cancel

private:
    void Left(const std::string& name) override;
    void Entered(const std::string& name) override;
    void Picked(const std::string& name) override;
    void Synced() override;

    ConditionDialogModel& model_;
    ConditionPickerWindow* picker_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace lingchuan
