#pragma once
// The condition picker TSelectConditionForm ("选择条件"): five rows of a
// quantity, a comparison and a value, each with a "选择" box. It is opened
// by a condition dialog on that dialog's condition list; OK replaces the
// list by the ticked rows, in row order, and hands the dialog the text of
// its condition label.
//
// Rows are numbered 1 to 5; their controls are "ccb_condition" + n,
// "ccb_compare" + n, "edit_value" + n and "cb_select" + n.
#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/form_model.h"
#include "core/tasks/task_record.h"

namespace lingchuan {

class ConditionPickerModel final : public FormModel {
public:
    static constexpr int kRows = 5;
    static constexpr const char* kClassName = "TSelectConditionForm";
    static constexpr const char* kCaption = "选择条件";

    // `picked` gets the label text after a successful OK.
    ConditionPickerModel(Prompter& prompter, std::function<void(const std::string& label)> picked);

    static std::string ConditionBox(int row) { return "ccb_condition" + std::to_string(row); }
    static std::string CompareBox(int row) { return "ccb_compare" + std::to_string(row); }
    static std::string ValueBox(int row) { return "edit_value" + std::to_string(row); }
    static std::string SelectBox(int row) { return "cb_select" + std::to_string(row); }

    // Shows the conditions of `list` (not owned; it must outlive the
    // picker's showing) in the first rows. False while the picker is open.
    bool Open(std::vector<TCondition>* list);
    void Ok();
    void Cancel();  // also the close box: the list and the label stay
    // Every box empty and unticked.
    void ResetRows();

private:
    // The ticked rows as conditions and the label text; false (with the
    // message shown) at the first row that is not complete.
    bool CollectConditions(std::vector<TCondition>& conditions, std::string& label);

    std::function<void(const std::string&)> picked_;
    std::vector<TCondition>* list_ = nullptr;
};

}  // namespace lingchuan
