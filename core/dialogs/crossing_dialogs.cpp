// The crossing buy and sale dialogs (kinds 50 and 51): inside a daily time
// window, a buy or a sale once the price has gone beyond a level in the
// chosen direction and stayed there for a number of minutes.
#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/files/sys_config.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

// Builds a check that passes when the box holds a valid time under the checkTime setting and
// otherwise fails with `message`, focused on the box. The two pointers are captured by value, so
// they must outlive the check, as the string literals passed below do.
CheckStep TimeCheck(const char* box, const char* message) {
    return CustomCheck([=](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
        if (IsValidTimeText(model.Text(box), model.config().trans.checkTime)) return std::nullopt;
        return CheckFailure{message, box};
    });
}

// One builder serves both kinds. A buy uses kind 50, edit_buyPrice, the default direction "向上" and
// a "+" in the help line; a sale uses kind 51, edit_salePrice, "向下" and "-".
StrategyDialogLayout CrossLayout(bool buy) {
    const std::string side = buy ? "买入" : "卖出";
    const std::string level = buy ? "edit_buyPrice" : "edit_salePrice";
    const std::string direction = buy ? "向上" : "向下";
    StrategyDialogLayout form;
    form.className = buy ? "TCrossBuyForm" : "TCrossSaleForm";
    form.caption = buy ? "穿越买入" : "穿越卖出";
    form.kind = buy ? 50 : 51;
    form.headings = {"第一步：输入期货合约", "第二步：输入" + side + "策略", "第三步：输入" + side + "数量"};
    form.helpLines = {"1、穿越交易用于跟踪合约价格在一段时间内向上或向下有效击穿某个价位时，自动进行交易；",
                      buy ? "2、可以设置合约交易时间段，默认是整个交易时间；" : "2、可以设合约票交易时间段，默认是整个交易时间；",
                      "3、在穿越" + side + "时，" + side + "下单价格=当前价格" + (buy ? "+" : "-") +
                          "浮动差价，成交价为即时价格。"};
    // The buy dialog keeps ContractControls' default captions, while the sale passes its own two.
    form.controls = buy ? ContractControls() : ContractControls("期货代码", "期货名称");
    // The direction takes typed text; the trigger rule reads any text but
    // "向上" as downward.
    DialogControl compare = ComboControl("ccb_compare", side + "条件：当价格", {"向上", "向下"})
                                .Editable()
                                .Text(direction)
                                .ResetTo(direction)
                                .Unit("穿越")
                                .Line(1);
    form.controls.push_back(compare);
    form.controls.push_back(EditControl(level, "", KeyFilter::kPrice).Unit("元时" + side).Line(1));
    // Buy and sale differ in the key filters of the crossing time and the lots, with the sale
    // taking the Always variants.
    form.controls.push_back(
        EditControl("edit_crossTime", "穿越时间", buy ? KeyFilter::kShort : KeyFilter::kShortAlways).Unit("分钟"));
    // The start box shows "09:30" but resets to "9:30"; the end box shows "15:00" and resets to
    // it.
    form.controls.push_back(
        EditControl("edit_startTime", "交易时间", KeyFilter::kTime).Named("起始时间").Text("09:30").ResetTo("9:30").Unit("至").Line(2));
    form.controls.push_back(
        EditControl("edit_endTime", "", KeyFilter::kTime).Named("结束时间").Text("15:00").ResetTo("15:00").Line(2));
    form.controls.push_back(FloatPriceControl(KeyFilter::kDecimal, ClearText::kEmpty));
    form.controls.push_back(PreTaskControl());
    form.controls.push_back(AmountControl(side + "数量", "手", buy ? KeyFilter::kLots : KeyFilter::kLotsAlways));
    // The crossing price is tested for presence, format and the price window before the float
    // difference, the two times and the lots are tested.
    form.checks = {RequiredCheck(level, "穿越价格"),
                   PriceTextCheck(level, "穿越价格"),
                   PriceWindowCheck(level, "穿越价格"),
                   RequiredCheck("edit_floatPrice", "浮动价差"),
                   TimeCheck("edit_startTime", "起始时间无效！"),
                   TimeCheck("edit_endTime", "结束时间无效！"),
                   LotsCheck(side + "数量")};
    FieldBinding compareField = BindField("ccb_compare", Conversion::kText, {&TQelData::direction}, Preset::kText);
    compareField.safeName = "穿越方向";
    // The level binds to buyPrice for a buy and to salePrice for a sale through one member-pointer
    // choice, and the direction is stored as its raw text.
    form.fields = {
        compareField,
        BindField(level, Conversion::kStrictFloat, {buy ? &TQelData::buyPrice : &TQelData::salePrice}, Preset::kPrice),
        BindField("edit_floatPrice", Conversion::kStrictFloat, {&TQelData::floatPrice}),
        BindField("edit_crossTime", Conversion::kInt, {&TQelData::crossTime}, Preset::kNumber),
        BindField("edit_startTime", Conversion::kTime, {&TQelData::startTime}, Preset::kText),
        BindField("edit_endTime", Conversion::kTime, {&TQelData::endTime}, Preset::kText),
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
    };
    // On showing, an empty crossing time gets the configured default; a time already in the box is
    // kept.
    form.hooks.showDefaults = [](StrategyDialogModel& model) {
        if (model.Text("edit_crossTime").empty())
            model.SetText("edit_crossTime", model.config().trans.defaultCrossTime);
    };
    return form;
}

}  // namespace

StrategyDialogLayout CrossBuyDialogLayout() { return CrossLayout(true); }
StrategyDialogLayout CrossSaleDialogLayout() { return CrossLayout(false); }

}  // namespace lingchuan
