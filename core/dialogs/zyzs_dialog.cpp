// The stop-profit/stop-loss dialog (kind 32): closes an open position by a
// take-profit price, a stop-loss price or both; closing a long position
// sells (平多仓), closing a short one buys (平空仓).
#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/text/number_text.h"
#include "core/text/price_text.h"

namespace lingchuan {
namespace {

// A box counts as given when its text isn't blank; a blank price skips its window and ordering
// checks.
bool Given(const StrategyDialogModel& model, const char* box) { return !IsBlank(model.Text(box)); }

// Both prices given on the side the radio button names: the take-profit
// price must lie on the far side of the stop-loss price.
CheckStep OrderCheck(const char* side, int wanted, const char* message) {
    // Passes unless this side's radio is checked and both prices are given; in that case the
    // comparison of take-profit to stop-loss must equal wanted. For close long, wanted is 1, and a
    // mismatch gives the message that the stop-loss must be below the take-profit: take-profit
    // 3100 with stop-loss 2900 is the accepted order. The failure names no box to focus.
    return CustomCheck([=](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
        if (!model.Checked(side) || !Given(model, "edit_zyPrice") || !Given(model, "edit_zsPrice")) return std::nullopt;
        const float zy = StrictFloatOf(model.Text("edit_zyPrice"));
        const float zs = StrictFloatOf(model.Text("edit_zsPrice"));
        if (CompareFloat(zy, zs) == wanted) return std::nullopt;
        return CheckFailure{message, ""};
    });
}

}  // namespace

// Stop-profit/stop-loss layout, kind 32, built on each call; either price may be left empty, but
// not both.
StrategyDialogLayout ZyZsDialogLayout() {
    StrategyDialogLayout form;
    form.className = "TZyZsForm";
    form.caption = "止盈止损";
    form.kind = 32;
    form.handed = HandedExtras::kSubmitted;
    form.setsProductText = false;
    form.previousWorkerWaitMs = 1500;
    form.headings = {"第一步：输入期货代码", "第二步：输入交易策略", "第三步：输入交易数量"};
    form.helpLines = {"1、当需要按对合约进行止盈止损监控时，可以使用此策略，可以用于设置固定止损或止赢；",
                      "2、止盈条件：合约价格向上越过止盈价格后回落时卖出，止损条件：合约价格向下越过止损价格时卖出；",
                      "3、当卖出时，卖出下单价格=当前价格-浮动差价，成交价为即时价格。"};
    form.controls = ContractControls();
    // Close long is the default of the closeType radio group.
    DialogControl closeLong = RadioControl("rb_pd", "平多仓", "closeType").Line(1).Checked();
    closeLong.label = "交易类型";
    form.controls.push_back(closeLong);
    form.controls.push_back(RadioControl("rb_pk", "平空仓", "closeType").Line(1));
    form.controls.push_back(EditControl("edit_zyPrice", "止盈价格", KeyFilter::kPrice).Unit("元").Line(2));
    form.controls.push_back(LabelControl("lbl_zyRate", "").Line(2));
    form.controls.push_back(EditControl("edit_zsPrice", "止损价格", KeyFilter::kPrice).Unit("元").Line(3));
    form.controls.push_back(LabelControl("lbl_zsRate", "").Line(3));
    // The two labels beside the price boxes, which the leave hook fills through ShowRate.
    form.rateLabels = {"lbl_zyRate", "lbl_zsRate"};
    form.controls.push_back(FloatPriceControl(KeyFilter::kDecimal, ClearText::kEmpty));
    form.controls.push_back(PreTaskControl());
    form.controls.push_back(AmountControl("交易数量"));
    form.checks = {
        PriceTextCheck("edit_zyPrice", "止盈价格"),
        PriceTextCheck("edit_zsPrice", "止损价格"),
        CustomCheck([](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
            // Refused only when both prices are blank; one given price is enough.
            if (Given(model, "edit_zyPrice") || Given(model, "edit_zsPrice")) return std::nullopt;
            return CheckFailure{"止盈价格和止损价格不能同时为空！", ""};
        }),
        When(PriceWindowCheck("edit_zyPrice", "止盈价格"),
             [](const StrategyDialogModel& model) { return Given(model, "edit_zyPrice"); }),
        When(PriceWindowCheck("edit_zsPrice", "止损价格"),
             [](const StrategyDialogModel& model) { return Given(model, "edit_zsPrice"); }),
        OrderCheck("rb_pd", 1, "止损价格必须小于止盈价格！"),
        OrderCheck("rb_pk", -1, "止盈价格必须小于止损价格！"),
        RequiredCheck("edit_floatPrice", "浮动价差"),
        LotsCheck("卖出数量"),
    };
    FieldBinding closeType = BindField("rb_pd", Conversion::kInt, {&TQelData::closeType});
    // The stored close type comes from the radio, not from a box: "30" when 平多仓 is checked,
    // otherwise "31".
    closeType.source = [](const StrategyDialogModel& model) { return std::string(model.Checked("rb_pd") ? "30" : "31"); };
    form.fields = {
        closeType,
        BindField("edit_zyPrice", Conversion::kFloat, {&TQelData::zyPrice}, Preset::kPriceOrBlank),
        BindField("edit_zsPrice", Conversion::kFloat, {&TQelData::zsPrice}, Preset::kPriceOrBlank),
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
        BindField("edit_floatPrice", Conversion::kFloat, {&TQelData::floatPrice}),
    };
    form.hooks.presetFromTask = [](StrategyDialogModel& model, const TQelData& task) {
        // Only 30 selects close long; any other stored close type, 31 included, checks 平空仓.
        model.CheckRadio(task.closeType == 30 ? "rb_pd" : "rb_pk");
    };
    form.hooks.leave = [](StrategyDialogModel& model, const std::string& control) {
        // Leaving a price box shows its rate in the label beside it; leaving any other control
        // computes no rate.
        if (control == "edit_zyPrice") model.ShowRate(control, "lbl_zyRate");
        if (control == "edit_zsPrice") model.ShowRate(control, "lbl_zsRate");
    };
    return form;
}

}  // namespace lingchuan
