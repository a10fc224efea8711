// The stepped buy and sale dialogs (kinds 90 and 91): the lots go out in
// parts, one part each time the price has moved one more step beyond a start
// price; a give-back past the start price orders the rest or stops. The two
// are mirror images; the direction box relabels the step and give-back
// lines.
#include <optional>

#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/tasks/task_list.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

constexpr const char* kUp = "向上";
constexpr const char* kDown = "向下";
constexpr const char* kRemainGroup = "remain";

struct StepSide {
    bool buy;
    const char* priceBox;     // the start price
    const char* giveBackBox;
    const char* giveBackLabel;
    const char* allRadio;
    const char* noneRadio;
};

const StepSide kBuy{true, "edit_buyPrice", "edit_popback", "lbl_popup", "rb_buyAll", "rb_buyNone"};
const StepSide kSale{false, "edit_salePrice", "edit_fallback", "lbl_fallback", "rb_saleAll", "rb_saleNone"};

const StepSide& SideOf(const StrategyDialogModel& model) { return model.form().kind == 90 ? kBuy : kSale; }

// The direction switch: the step line and the give-back line follow the
// direction's text ("向上" or anything else).
void SwitchDirection(StrategyDialogModel& model) {
    const bool up = model.Text("cb_compare") == kUp;
    model.SetText("lbl_interval", up ? "每涨" : "每跌");
    model.SetText(SideOf(model).giveBackLabel, up ? "当价格向下回落超过起始价" : "当价格向上反弹超过起始价");
}

StrategyDialogLayout StepLayout(const StepSide& s) {
    const std::string side = s.buy ? "买入" : "卖出";
    StrategyDialogLayout form;
    form.className = s.buy ? "TStepBuyForm" : "TStepSaleForm";
    form.caption = s.buy ? "分步买入" : "分步卖出";
    form.kind = s.buy ? 90 : 91;
    form.headings = {"第一步：输入期货合约", "第二步：输入" + side + "策略", "第三步：输入" + side + "数量"};
    form.helpLines = {"1、分步交易用于对合约的买卖进行分步批量交易，以实现稳步的盈利和减少损失；",
                      "2、可以设置起始" + side + "价格，分步" + side + "条件等参数；",
                      s.buy ? "3、在分步买入时，分多次买入，买入下单价格=当前价格+浮动差价，成交价为即时价格。"
                            : "3、在分步卖出时，分多次卖出，卖出下单价格=当前价格－浮动差价，成交价为即时价格。"};

    const char* direction = s.buy ? kDown : kUp;
    std::vector<std::string> directions = s.buy ? std::vector<std::string>{kDown, kUp}
                                                : std::vector<std::string>{kUp, kDown};
    const char* step = s.buy ? "每跌" : "每涨";
    form.controls = ContractControls();
    form.controls.push_back(ComboControl("cb_compare", side + "条件：当价格", directions)
                                .Editable()
                                .Unit("穿越")
                                .Line(1)
                                .Text(direction)
                                .ResetTo(direction));
    form.controls.push_back(EditControl(s.priceBox, "", KeyFilter::kPrice).Unit("元时开始" + side).Line(1));
    form.controls.push_back(LabelControl("lbl_interval", "").Line(2).Text(step).ResetTo(step));
    form.controls.push_back(
        EditControl("edit_intervalPrice", "", KeyFilter::kDecimal).Named("每步价差").Unit("元，" + side).Line(2));
    form.controls.push_back(
        EditControl("edit_intervalAmount", "", KeyFilter::kLots).Named("每步" + side + "手数").Unit("手").Line(2));
    // As designed, the sale dialog's give-back line reads "价格" and after a
    // reset "股价" until the direction changes.
    form.controls.push_back(LabelControl(s.giveBackLabel, "")
                                .Line(3)
                                .Text(s.buy ? "当价格向上反弹超过起始价" : "当价格向下回落超过起始价")
                                .ResetTo(s.buy ? "当价格向上反弹超过起始价" : "当股价向下回落超过起始价"));
    form.controls.push_back(EditControl(s.giveBackBox, "", KeyFilter::kDecimal).Unit("元时").Line(3));
    form.controls.push_back(RadioControl(s.allRadio, side + "全部剩余数量", kRemainGroup).Checked().Line(4));
    form.controls.push_back(RadioControl(s.noneRadio, "停止" + side, kRemainGroup).Line(4));
    form.controls.push_back(FloatPriceControl(KeyFilter::kDecimal, ClearText::kEmpty));
    form.controls.push_back(PreTaskControl());
    form.controls.push_back(AmountControl(side + "数量"));

    const std::string priceName = "起始" + side + "价格";
    form.checks = {
        RequiredCheck(s.priceBox, priceName),
        PriceTextCheck(s.priceBox, priceName),
        PriceWindowCheck(s.priceBox, priceName),
        RequiredCheck(s.giveBackBox, "反弹（回落）幅度"),
        RequiredCheck("edit_floatPrice", "浮动价差"),
        LotsCheck(side + "数量"),
        // The engine divides the lots into parts of this size: a part below
        // one lot would never let the task finish. A text that is no whole
        // number is left to the conversion.
        CustomCheck([side](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
            const std::string& text = model.Text("edit_intervalAmount");
            if (!IsInteger(text) || StrictTextToInt(text) >= 1) return std::nullopt;
            return CheckFailure{"每步" + side + "手数必须大于0！", "edit_intervalAmount"};
        }),
        // A stored task keeps the lots it has already ordered: its new total
        // cannot be smaller.
        CustomCheck([side](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
            const std::string& text = model.Text("edit_amount");
            if (model.taskId().empty() || model.context().FTaskList == nullptr || !IsInteger(text)) return std::nullopt;
            const TQelDataPtr task = FindTaskInList(*model.context().FTaskList, model.taskId());
            if (!task || StrictTextToInt(text) >= task->doneAmount) return std::nullopt;
            return CheckFailure{side + "数量不能少于已下单的" + std::to_string(task->doneAmount) + "手！", "edit_amount"};
        }),
    };

    FieldBinding remain = BindField(s.allRadio, Conversion::kText, {&TQelData::remainPolicy});
    remain.source = [](const StrategyDialogModel& model) { return model.Checked(SideOf(model).allRadio) ? "All" : "None"; };
    FieldBinding directionField = BindField("cb_compare", Conversion::kText, {&TQelData::direction}, Preset::kText);
    directionField.safeName = "穿越方向";
    form.fields = {
        BindField(s.priceBox, Conversion::kStrictFloat, {s.buy ? &TQelData::buyPrice : &TQelData::salePrice},
                  Preset::kPrice),
        BindField("edit_intervalPrice", Conversion::kStrictFloat, {&TQelData::intervalPrice}, Preset::kPrice),
        BindField("edit_intervalAmount", Conversion::kStrictInt, {&TQelData::intervalAmount}, Preset::kNumber),
        BindField(s.giveBackBox, Conversion::kStrictFloat, {s.buy ? &TQelData::popback : &TQelData::fallback},
                  Preset::kPrice),
        BindField("edit_floatPrice", Conversion::kStrictFloat, {&TQelData::floatPrice}),
        directionField,
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
        remain,
    };
    form.hooks.presetFromTask = [](StrategyDialogModel& model, const TQelData& task) {
        SwitchDirection(model);
        const StepSide& side = SideOf(model);
        model.CheckRadio(task.remainPolicy == "All" ? side.allRadio : side.noneRadio);
    };
    form.hooks.change = [](StrategyDialogModel& model, const std::string& control) {
        if (control == "cb_compare") SwitchDirection(model);
    };
    form.hooks.select = form.hooks.change;
    return form;
}

}  // namespace

StrategyDialogLayout StepBuyDialogLayout() { return StepLayout(kBuy); }
StrategyDialogLayout StepSaleDialogLayout() { return StepLayout(kSale); }

}  // namespace lingchuan
