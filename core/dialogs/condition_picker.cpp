/*
 * Edits a condition dialog's condition list in five rows, each with an item combo, a comparison, a
 * value and a tick box. Open fills the first rows from the list it is handed and keeps a pointer
 * to that list. Ok collects the ticked rows through CollectConditions, replaces the list, hands
 * the joined label to the callback, then empties the rows and closes. Cancel only empties the rows
 * and closes. The list pointer is held only from Open until Ok succeeds or Cancel runs.
 */
#include "core/dialogs/condition_picker.h"

#include "core/tasks/input_checks.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

// Row 1 lacks the two items added under row != 1, so it offers 11 items and rows 2 to 5 offer 13.
std::vector<std::string> ConditionItems(int row) {
    std::vector<std::string> items = {"合约价格", "合约涨跌", "合约涨幅", "合约交易总量", "合约交易总金额",
                                      "沪指",     "沪指涨幅", "沪市交易总金额"};
    if (row != 1) items.push_back("沪市上涨家数");
    items.insert(items.end(), {"深指", "深指涨幅", "深市交易总金额"});
    if (row != 1) items.push_back("深市上涨家数");
    return items;
}

// Any item containing "涨幅" gets a "%" after its value in the label; the stored value stays
// unchanged.
bool IsPercentage(const std::string& item) { return item.find("涨幅") != std::string::npos; }

}  // namespace

ConditionPickerModel::ConditionPickerModel(Prompter& prompter, std::function<void(const std::string&)> picked)
    : FormModel(prompter), picked_(std::move(picked)) {
    for (int row = 1; row <= kRows; ++row) {
        AddControl(ConditionBox(row), ControlType::kCombo).items = ConditionItems(row);
        AddControl(CompareBox(row), ControlType::kCombo).items = {"大于", "小于"};
        AddControl(ValueBox(row), ControlType::kEdit, KeyFilter::kNineDigitsTwoDecimals);
        AddControl(SelectBox(row), ControlType::kCheck);
    }
}

bool ConditionPickerModel::Open(std::vector<TCondition>* list) {
    if (IsOpen() || list == nullptr) return false;
    list_ = list;
    SetOpen();
    // A list longer than five shows only its first five conditions; rows past the list's size are
    // left as they are. Each shown row is ticked, so an unchanged OK keeps the list.
    for (int row = 1; row <= kRows && row <= static_cast<int>(list->size()); ++row) {
        const TCondition& condition = (*list)[row - 1];
        SetText(ConditionBox(row), condition.item);
        SetText(CompareBox(row), condition.op);
        // Values are shown with two decimals, for example 3.5 as "3.50".
        SetText(ValueBox(row), FormatFixed(condition.value, 2));
        SetChecked(SelectBox(row), true);
    }
    Notify();
    return true;
}

bool ConditionPickerModel::CollectConditions(std::vector<TCondition>& conditions, std::string& label) {
    for (int row = 1; row <= kRows; ++row) {
        // Unticked rows are skipped even when they are filled, so an OK with nothing ticked
        // succeeds and empties the list.
        if (!Checked(SelectBox(row))) continue;
        const std::string& item = Text(ConditionBox(row));
        const std::string& op = Text(CompareBox(row));
        const std::string& value = Text(ValueBox(row));
        // The comma expression shows the message, with focus on the box at fault, and then returns
        // false.
        if (item.empty()) return ShowMessage("交易条件不能为空！", ConditionBox(row)), false;
        if (op.empty()) return ShowMessage("比较条件不能为空！", CompareBox(row)), false;
        // A value that does not parse as a number gets the same message as an empty one.
        if (value.empty() || !IsFloat(value)) return ShowMessage("条件取值不能为空！", ValueBox(row)), false;
        // Both combos take typed text, and the store line separates the
        // conditions and their parts by ";" and ":".
        if (const FieldCheck safe = CheckStoreSafeText(item, "交易条件"); !safe)
            return ShowMessage(safe.message, ConditionBox(row)), false;
        if (const FieldCheck safe = CheckStoreSafeText(op, "比较条件"); !safe)
            return ShowMessage(safe.message, CompareBox(row)), false;

        TCondition condition;
        condition.item = item;
        condition.op = op;
        condition.value = static_cast<float>(TextToFloat(value));
        conditions.push_back(condition);
        if (!label.empty()) label += "\r\n";
        // Example: row 沪指涨幅, 大于, 1.5 gives "沪指涨幅:大于 1.5%", and each further row follows after CR
        // LF. The value appears exactly as typed, not as the parsed float.
        label += item + ":" + op + " " + value + (IsPercentage(item) ? "%" : "");
    }
    return true;
}

void ConditionPickerModel::Ok() {
    if (!IsOpen()) return;
    Guarded([&] {
        std::vector<TCondition> conditions;
        std::string label;
        // A failed row leaves the list, the label and the rows untouched, and the picker stays
        // open.
        if (!CollectConditions(conditions, label)) return;
        *list_ = std::move(conditions);
        // The list is replaced before the callback runs, so the list and the label already agree
        // when the dialog notifies.
        if (picked_) picked_(label);
        ResetRows();
        list_ = nullptr;
        Close();
    });
}

void ConditionPickerModel::Cancel() {
    if (!IsOpen()) return;
    // Unlike Ok, this never writes to the list.
    ResetRows();
    list_ = nullptr;
    Close();
}

void ConditionPickerModel::ResetRows() {
    for (int row = 1; row <= kRows; ++row) {
        SetText(ConditionBox(row), {});
        SetText(CompareBox(row), {});
        SetText(ValueBox(row), {});
        SetChecked(SelectBox(row), false);
    }
    Notify();
}

}  // namespace lingchuan
