#pragma once
// The condition buy and sale dialogs TConditionBuyForm ("条件买入", kind 60)
// and TConditionSaleForm ("条件卖出", kind 61): a contract, a float
// difference, lots and up to five conditions picked in the condition picker.
// The monitoring pass never tests these kinds and nothing in the main window
// opens the dialogs; they work for any opener that hands in the run's objects
// as the main window does for the strategy dialogs.
//
// Apart from the strategy family: no product box, no prerequisite task, no
// modes, no contract limit, and a contract entry reads code "|" name. The
// price box asks a quote source that this system does not have, so it stays
// empty.
#include <string>
#include <vector>

#include "core/dialogs/condition_picker.h"
#include "core/dialogs/dialog_context.h"
#include "core/dialogs/form_model.h"
#include "core/dialogs/strategy_dialog_model.h"

namespace lingchuan {

class ConditionDialogModel final : public FormModel {
public:
    ConditionDialogModel(bool buy, DialogServices services);

    bool buy() const { return buy_; }
    int kind() const { return buy_ ? 60 : 61; }
    const char* className() const { return buy_ ? "TConditionBuyForm" : "TConditionSaleForm"; }
    const char* caption() const { return buy_ ? "条件买入" : "条件卖出"; }
    // The step headings, the lots box's caption and the explanation lines.
    std::vector<std::string> Headings() const;
    std::string AmountLabel() const { return buy_ ? "买入数量" : "卖出数量"; }
    std::vector<std::string> HelpLines() const;
    // The eight labels of its price box (without the day's limits).
    static const std::vector<PriceLabel>& PriceLabels();

    ConditionPickerModel& picker() { return picker_; }
    const std::vector<TCondition>& conditions() const { return conditions_; }
    const std::string& currentCode() const { return currentCode_; }

    // Keeps the base objects of `run`, then shows (doShow). False while open.
    bool Open(const StrategyDialogContext& run);
    // A code shown in ccb_code at the next showing (FPresetCode); nothing in
    // the system sets it.
    void SetPresetCode(std::string code) { presetCode_ = std::move(code); }

    void LeaveContract();     // doBlur, doSelect, Enter in ccb_code
    void SelectConditions();  // btn_select: opens the picker on the dialog's list
    void Ok();
    void Cancel();            // also the close box
    bool Busy() const { return questionPending_; }

private:
    void Show();
    void LeaveContractImpl();
    void Commit();
    void ClearForm();

    bool buy_;
    DialogServices services_;
    ConditionPickerModel picker_;
    StrategyDialogContext context_;
    std::vector<TCondition> conditions_;  // FConditions
    std::string presetCode_, taskId_, currentCode_;
    std::string shownCode_;  // the code last handed to the price box
    bool questionPending_ = false;
    unsigned generation_ = 0;  // grows at every ClearForm: a late answer finds a new form
};

}  // namespace lingchuan
