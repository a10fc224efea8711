// The low-buy and high-sale dialogs (kinds 70 and 71): once the price has
// gone beyond a level, a buy on the rebound from the lowest price seen (a
// sale on the fall from the highest), or after the price has stayed back on
// the level's other side for some minutes. The two are mirror images.
#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"

namespace lingchuan {
namespace {

// Both mode radios, rb_type1 and rb_type2, join this group, so only one mode is checked at a time.
constexpr const char* kModeGroup = "type";
// Both forms are sky blue (166, 202, 240).
constexpr int kSkyBlue = 0xA6CAF0;

// Builds the whole form from one flag. Buy picks kind 70, the edit_popback box and the buyPrice
// and popback task fields; sale picks kind 71, edit_fallback and the salePrice and fallback
// fields. The checks, the float-price, pre-task and amount boxes, and the mode binding are shared.
StrategyDialogLayout LowHighLayout(bool buy) {
    const std::string side = buy ? "买入" : "卖出";
    // The control and its field binding both use this name, so the two always refer to the same
    // box.
    const char* giveBackBox = buy ? "edit_popback" : "edit_fallback";
    StrategyDialogLayout form;
    form.className = buy ? "TLimitBuyForm" : "TLimitSaleForm";
    form.caption = buy ? "低位买入" : "冲高卖出";
    form.kind = buy ? 70 : 71;
    form.handed = HandedExtras::kSubmitted;
    form.formColor = kSkyBlue;
    form.headings = {"第一步：输入期货合约", "第二步：输入" + side + "策略", "第三步：输入" + side + "数量"};
    if (buy) {
        form.helpLines = {
            "1、低位买入用于合约价格向下越过设定的价位后，如果继续下跌，则买入价格自动下移，直到达到最低点，"
            "如果反弹超过设定的反弹幅度或时间，则马上下单买入，否则继续监控；",
            "2、可以设置下跌跌破价位以及反弹幅度；",
            "3、在低位买入时，买入下单价格=最低价格+反弹幅度+浮动差价，成交价为即时价格；"};
    } else {
        form.helpLines = {
            "1、冲高卖出用于合约价格向上越过设定的价位后，如果继续上涨，则卖出价格自动上移，直到达到最高点，"
            "如果回跌超过设定的回跌幅度或时间，则马上下单卖出，否则继续监控；",
            "2、可以设置上涨突破价位以及回跌幅度；",
            "3、在冲高卖出时，卖出下单价格=最高价格-回跌幅度-浮动差价，成交价为即时价格；"};
    }

    form.controls = ContractControls();
    form.controls.push_back(
        EditControl("edit_price", side + "条件：" + (buy ? "合约价格向下跌破" : "合约价格向上越过"), KeyFilter::kPrice)
            .Unit("元"));
    form.controls.push_back(
        RadioControl("rb_type1", buy ? "股价从最低点反弹" : "价格从最高点回跌", kModeGroup).Checked().Line(1));
    form.controls.push_back(
        EditControl(giveBackBox, "", KeyFilter::kDecimal).Unit(buy ? "元时买入" : "元时卖出").Line(1));
    form.controls.push_back(
        RadioControl("rb_type2", buy ? "股价反弹越过设定价格" : "价格回落到设定价格以下", kModeGroup).Line(2));
    // The minutes box starts at "0" and a reset puts "0" back, so an untouched form carries 0 into
    // crossTime. The kLots filter caps it at eight characters when nothing is selected.
    form.controls.push_back(EditControl("edit_time", "", KeyFilter::kLots)
                                .Named(buy ? "反弹时间" : "回落时间")
                                .Unit(buy ? "分钟后买入" : "分钟时卖出")
                                .Line(2)
                                .Text("0")
                                .ResetTo("0"));
    form.controls.push_back(FloatPriceControl(KeyFilter::kDecimal, ClearText::kEmpty));
    form.controls.push_back(PreTaskControl());
    form.controls.push_back(AmountControl(side + "数量"));

    const std::string priceName = side + "价格";
    // Only the trigger price and the lots are checked here; the give-back and minutes boxes go
    // through their field conversions alone.
    form.checks = {RequiredCheck("edit_price", priceName), PriceTextCheck("edit_price", priceName),
                   PriceWindowCheck("edit_price", priceName), LotsCheck(side + "数量")};

    // The mode has no box of its own. The binding is keyed to rb_type1, but its source replaces
    // the box text: "0" when the rebound radio is checked and "1" for the time radio, which
    // kStrictInt then stores in TQelData::mode.
    FieldBinding mode = BindField("rb_type1", Conversion::kStrictInt, {&TQelData::mode});
    mode.source = [](const StrategyDialogModel& model) { return model.Checked("rb_type1") ? "0" : "1"; };
    form.fields = {
        BindField("edit_price", Conversion::kFloat, {buy ? &TQelData::buyPrice : &TQelData::salePrice}, Preset::kPrice),
        BindField(giveBackBox, Conversion::kFloat, {buy ? &TQelData::popback : &TQelData::fallback}, Preset::kPrice),
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
        BindField("edit_floatPrice", Conversion::kFloat, {&TQelData::floatPrice}),
        BindField("edit_time", Conversion::kStrictInt, {&TQelData::crossTime}, Preset::kNumber),
        mode,
    };
    // Loading a stored task reverses that mapping: any mode other than 0 checks rb_type2.
    form.hooks.presetFromTask = [](StrategyDialogModel& model, const TQelData& task) {
        model.CheckRadio(task.mode != 0 ? "rb_type2" : "rb_type1");
    };
    return form;
}

}  // namespace

StrategyDialogLayout LimitBuyDialogLayout() { return LowHighLayout(true); }
StrategyDialogLayout LimitSaleDialogLayout() { return LowHighLayout(false); }

}  // namespace lingchuan
