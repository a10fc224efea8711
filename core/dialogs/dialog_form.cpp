/*
 * Builds the entries that strategy dialog tables are written with: OK checks, controls, field
 * bindings, the family's shared controls and the price box captions. Each helper starts from a
 * simpler one and then overrides one part. For example, PriceTextCheck is a RequiredCheck whose
 * form becomes kPriceText, and RadioControl is a CheckControl with a type and group added. Nothing
 * here keeps state except the label list that PriceBoxLabels builds once.
 */
#include "core/dialogs/dialog_form.h"

namespace lingchuan {

CheckStep RequiredCheck(std::string control, std::string name) {
    CheckStep check;
    check.form = CheckStep::Form::kRequired;
    check.control = std::move(control);
    check.name = std::move(name);
    return check;
}

CheckStep PriceTextCheck(std::string control, std::string name) {
    // Going through RequiredCheck sets control and name the same way for every form; only the form
    // differs afterwards.
    CheckStep check = RequiredCheck(std::move(control), std::move(name));
    check.form = CheckStep::Form::kPriceText;
    return check;
}

CheckStep PriceWindowCheck(std::string control, std::string name) {
    CheckStep check = RequiredCheck(std::move(control), std::move(name));
    check.form = CheckStep::Form::kPriceWindow;
    return check;
}

CheckStep LotsCheck(std::string name) {
    // The lots check is always tied to edit_amount, the box AmountControl makes; `name` is only
    // what the failure message calls it.
    CheckStep check = RequiredCheck("edit_amount", std::move(name));
    check.form = CheckStep::Form::kLots;
    return check;
}

CheckStep CustomCheck(std::function<std::optional<CheckFailure>(const StrategyDialogModel&)> custom) {
    // A custom check leaves control and name empty: its function alone chooses the message and the
    // focus, returning no failure to let OK go on.
    CheckStep check;
    check.form = CheckStep::Form::kCustom;
    check.custom = std::move(custom);
    return check;
}

CheckStep When(CheckStep check, DialogPredicate when) {
    // This replaces any condition the check already had instead of combining with it.
    check.when = std::move(when);
    return check;
}

DialogControl EditControl(std::string name, std::string label, KeyFilter filter) {
    DialogControl control;
    control.name = std::move(name);
    control.label = std::move(label);
    control.filter = filter;
    return control;
}

DialogControl ComboControl(std::string name, std::string label, std::vector<std::string> items) {
    // EditControl's default filter is kNone, so a combo starts with no key filter.
    DialogControl control = EditControl(std::move(name), std::move(label));
    control.type = ControlType::kCombo;
    control.items = std::move(items);
    return control;
}

DialogControl LabelControl(std::string name, std::string label) {
    DialogControl control = EditControl(std::move(name), std::move(label));
    control.type = ControlType::kLabel;
    return control;
}

DialogControl CheckControl(std::string name, std::string buttonText) {
    // A check box has no label before it; its text is buttonText.
    DialogControl control = EditControl(std::move(name), {});
    control.type = ControlType::kCheck;
    control.buttonText = std::move(buttonText);
    return control;
}

DialogControl RadioControl(std::string name, std::string buttonText, std::string group) {
    DialogControl control = CheckControl(std::move(name), std::move(buttonText));
    control.type = ControlType::kRadio;
    control.group = std::move(group);
    return control;
}

FieldBinding BindField(std::string control, Conversion conversion, std::vector<FieldTarget> targets, Preset preset) {
    FieldBinding field;
    field.control = std::move(control);
    field.conversion = conversion;
    field.targets = std::move(targets);
    field.preset = preset;
    return field;
}

std::vector<DialogControl> ContractControls(std::string codeLabel, std::string nameLabel) {
    // All three controls stand under step 1. Only ccb_code is made Editable, so a typed code is
    // taken there, while ccb_type stays a drop-down list.
    return {ComboControl("ccb_type", "期货品种").Step(1), ComboControl("ccb_code", std::move(codeLabel)).Step(1).Editable(),
            LabelControl("lbl_stname", std::move(nameLabel)).Step(1)};
}

DialogControl FloatPriceControl(KeyFilter filter, ClearText clear) {
    // The header defaults `clear` to kKeep, so ClearForm leaves the float difference as typed
    // unless a table passes another ClearText.
    DialogControl control = EditControl("edit_floatPrice", "浮动差价", filter).Unit("元");
    control.clear = clear;
    return control;
}

DialogControl AmountControl(std::string label, std::string unit, KeyFilter filter) {
    return EditControl("edit_amount", std::move(label), filter).Unit(std::move(unit)).Step(3);
}

DialogControl PreTaskControl() { return ComboControl("ccb_preTask", "前置任务"); }

const std::vector<PriceLabel>& PriceBoxLabels() {
    // A function-local static, built once on first use, so the returned reference stays valid for
    // the rest of the run. The entries point at string literals, so the const char* members never
    // dangle.
    static const std::vector<PriceLabel> labels = {
        {"lbl_spcode", "合约代码："},      {"lbl_spname", "合约名称："},
        {"lbl_spprice", "最新价格："},     {"lbl_spopenprice", "开盘价格："},
        {"lbl_sphighprice", "今日最高："}, {"lbl_splowprice", "今日最低："},
        {"lbl_splastprice", "昨日收盘："}, {"lbl_sprate", "今日涨幅："},
        {"lbl_sztPrice", "  涨停价："},    {"lbl_sdtprice", "  跌停价："},
    };
    return labels;
}

}  // namespace lingchuan
