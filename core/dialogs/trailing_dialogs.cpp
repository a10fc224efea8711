// The trailing buy and sale dialogs (kinds 10 and 11): a buy after the price
// fell to a level and rebounded; a sale by a stop-loss level, a take-profit
// level or both, either of them trailing.
#include <utility>

#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/files/sys_config.h"
#include "core/text/errors.h"
#include "core/text/number_text.h"
#include "core/text/price_text.h"

namespace lingchuan {
namespace {

// Builds the two trailing dialogs as layout data: controls, checks in the order listed, field
// bindings into TQelData and hooks the dialog model calls. Both dialogs share ProposeDifferences,
// which reads two percentages and two setting labels that each dialog's showDefaults stores as
// model variables under the keys below. The sale dialog keeps one more variable, the stop-loss
// policy text. Its radio hooks keep that variable in step, and the stopLoss binding saves it
// instead of a control's text. ChangePolicy enables the sale controls that suit the chosen policy.
constexpr const char* kTrackPercent = "FTrackPercent";
constexpr const char* kFallbackPercent = "FFallbackPercent";
// The settings' labels as the trading-defaults dialog shows them, under its
// group heading, for the conversion message of a setting that is no number.
constexpr const char* kTrackSetting = "FTrackSetting";
constexpr const char* kFallbackSetting = "FFallbackSetting";
// Model variable holding the sale dialog's stop-loss policy as one of the two texts below; this
// variable, not the radio state itself, is what the stopLoss binding saves.
constexpr const char* kStopLossPolicy = "FStopLossPolicy";
// Exact texts stored in TQelData::stopLossPolicy; presetFromTask compares only against the fixed
// one, so any other stored text checks the trailing radio.
constexpr const char* kFixedStop = "固定止损";
constexpr const char* kTrailingStop = "跟踪止损";

// A substring test, so the combined policy "止赢止损" counts as having both the stop-loss and the
// take-profit part, while "止损" or "止赢" alone has just one.
bool PolicyHas(const StrategyDialogModel& model, const char* word) {
    return model.Text("ccb_salePolicy").find(word) != std::string::npos;
}

// While no quote is shown, a price just entered proposes the tracking
// difference and the rebound (fallback) as the settings' percentages of it.
void ProposeDifferences(StrategyDialogModel& model, const std::string& priceBox, const char* reboundBox) {
    // A shown quote (non-blank lbl_spprice) leaves both differences as they are.
    if (!IsBlank(model.Text("lbl_spprice"))) return;
    const std::string& price = model.Text(priceBox);
    // The number checks run only for a non-empty price, in this order: an error in the price
    // itself is thrown before a bad setting can be named.
    if (!price.empty()) {
        StrictTextToFloat(price);  // a typed price that is no number is named first
        // A percentage setting that is no number is named by its label.
        for (const auto& [percent, setting] :
             {std::pair{kTrackPercent, kTrackSetting}, std::pair{kFallbackPercent, kFallbackSetting}})
            if (!IsFloat(model.Var(percent))) throw ConversionError(model.Var(setting) + "不是有效的数字");
    }
    // Both boxes are overwritten on every leave while no quote is shown, which replaces any
    // differences the trader typed.
    std::string track = PercentOf(price, model.Var(kTrackPercent));
    std::string rebound = PercentOf(price, model.Var(kFallbackPercent));
    model.SetText("edit_trackPrice", std::move(track));
    model.SetText(reboundBox, std::move(rebound));
}

// The sale dialog's controls by its policy (doChangePolicy).
void ChangePolicy(StrategyDialogModel& model) {
    const std::string policy = model.Text("ccb_salePolicy");
    const auto stopGroup = [&](bool enabled) {
        // The stop price, both stop radio buttons and the break-through minutes are switched on or
        // off together.
        for (const char* name : {"edit_zsPrice", "rb_fixedzs", "rb_trackzs", "edit_crossTime"})
            model.SetEnabled(name, enabled);
    };
    const auto trailing = [&](bool enabled) {
        model.SetEnabled("edit_trackPrice", enabled);
        model.SetEnabled("edit_fallback", enabled);
    };
    // Stop-loss only: the stop group is on and the take-profit is off; the tracking difference and
    // fallback follow the trailing-stop radio, so a fixed stop leaves them disabled.
    if (policy == "止损") {
        stopGroup(true);
        model.SetEnabled("edit_zyPrice", false);
        trailing(model.Checked("rb_trackzs"));
    } else if (policy == "止赢") {
        stopGroup(false);
        model.SetEnabled("edit_zyPrice", true);
        trailing(true);
    } else if (policy == "止赢止损") {
        stopGroup(true);
        model.SetEnabled("edit_zyPrice", true);
        trailing(true);
    }
}

}  // namespace

// Trailing buy, kind 10; each call builds a new layout and returns it by value.
StrategyDialogLayout TrackBuyDialogLayout() {
    StrategyDialogLayout form;
    form.className = "TTrackBuyForm";
    form.caption = "跟踪买入";
    form.kind = 10;
    form.okButton = "okBtn";
    form.cancelButton = "cancelBtn";
    form.headings = {"第一步：输入期货合约", "第二步：输入买入策略", "第三步：输入买入数量"};
    form.helpLines = {
        "1、跟踪买入可以跟踪合约价格，当股价达到买入价格时，系统不会马上下单，而是继续监控。如果此时股价高于买入价格并且超过反弹幅度，"
        "则系统马上下单；否则当股价继续下探时，如果超过跟踪差价，则新的买入价格动态向下调整；",
        "2、相关概念和详细操作说明请仔细阅读帮助手册；"};
    form.controls = ContractControls();
    form.controls.push_back(EditControl("edit_buyPrice", "买入价格", KeyFilter::kPrice).Unit("元"));
    form.controls.push_back(EditControl("edit_trackPrice", "跟踪差价", KeyFilter::kDecimal).Unit("元"));
    form.controls.push_back(EditControl("edit_popback", "反弹幅度", KeyFilter::kDecimal).Unit("元"));
    form.controls.push_back(FloatPriceControl());
    form.controls.push_back(PreTaskControl());
    form.controls.push_back(AmountControl("买入数量"));
    // The buy price is checked for presence, then as a price, then against its price window; the
    // differences and floating spread only need to be present, and the lot count is checked last.
    form.checks = {RequiredCheck("edit_buyPrice", "买入价格"),   PriceTextCheck("edit_buyPrice", "买入价格"),
                   PriceWindowCheck("edit_buyPrice", "买入价格"), RequiredCheck("edit_trackPrice", "跟踪差价"),
                   RequiredCheck("edit_popback", "回弹幅度"),    RequiredCheck("edit_floatPrice", "浮动价差"),
                   LotsCheck("买入数量")};
    form.fields = {
        BindField("edit_buyPrice", Conversion::kStrictFloat, {&TQelData::buyPrice, &TQelData::latestBuyPrice},
              Preset::kPrice),
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
        BindField("edit_trackPrice", Conversion::kFloat, {&TQelData::trackPrice}, Preset::kPrice),
        BindField("edit_popback", Conversion::kStrictFloat, {&TQelData::popback}, Preset::kPrice),
        BindField("edit_floatPrice", Conversion::kFloat, {&TQelData::floatPrice}),
    };
    form.hooks.showDefaults = [](StrategyDialogModel& model) {
        // The buy side reads defaultTrackPrice0 and defaultPopback, while the sale dialog reads
        // defaultTrackPrice and defaultFallback under the same variable keys.
        model.SetVar(kTrackPercent, model.config().trans.defaultTrackPrice0);
        model.SetVar(kFallbackPercent, model.config().trans.defaultPopback);
        model.SetVar(kTrackSetting, "系统设置中跟踪买入的“默认跟踪差价”");
        model.SetVar(kFallbackSetting, "系统设置中跟踪买入的“默认反弹幅度”");
    };
    form.hooks.leave = [](StrategyDialogModel& model, const std::string& control) {
        // Only leaving the buy price proposes differences, and the rebound goes into edit_popback.
        if (control == "edit_buyPrice") ProposeDifferences(model, control, "edit_popback");
    };
    return form;
}

StrategyDialogLayout TrackSaleDialogLayout() {
    StrategyDialogLayout form;
    form.className = "TTrackSaleForm";
    form.caption = "跟踪卖出";
    form.kind = 11;
    form.okButton = "okBtn";
    form.cancelButton = "cancelBtn";
    form.headings = {"第一步：输入期货合约", "第二步：输入交易策略", "第三步：输入卖出数量"};
    form.helpLines = {
        "1、跟踪卖出可以跟踪合约价格，当股价达到止赢价格时，系统不会马上下单，而是继续监控。如果此时股价低于止赢价格并且超过回跌幅度，"
        "则系统马上下单；否则当股价继续上涨时，如果超过跟踪差价，则新的止赢价格动态向上调整；",
        "2、当合约价格向下越过止损价格并超过设定的击穿时间时，则系统马上进行下单交易，如果是跟踪止损，"
        "则合约价格大于止损价格超过跟踪差价时，则新的止损价格向上移动；"};
    form.controls = ContractControls();
    // The policy starts as stop-loss only and clears back to it, which is why the take-profit,
    // tracking and fallback boxes below start disabled.
    form.controls.push_back(ComboControl("ccb_salePolicy", "卖出策略", {"止损", "止赢", "止赢止损"}).Text("止损").ResetTo("止损"));
    form.controls.push_back(EditControl("edit_zsPrice", "止损价格", KeyFilter::kPrice).Unit("元"));
    // Fixed stop is the default radio of the stopLoss group, matching the value afterClear puts
    // back into kStopLossPolicy.
    DialogControl fixed = RadioControl("rb_fixedzs", kFixedStop, "stopLoss").Line(1).Checked();
    fixed.label = "止损策略";
    form.controls.push_back(fixed);
    form.controls.push_back(RadioControl("rb_trackzs", kTrailingStop, "stopLoss").Line(1));
    form.controls.push_back(EditControl("edit_crossTime", "击穿时间").Unit("分钟"));
    form.controls.push_back(EditControl("edit_zyPrice", "止赢价格", KeyFilter::kDecimal).Unit("元").Disabled());
    form.controls.push_back(EditControl("edit_trackPrice", "跟踪差价", KeyFilter::kDecimal).Unit("元").Disabled());
    form.controls.push_back(EditControl("edit_fallback", "回跌幅度", KeyFilter::kDecimal).Unit("元").Disabled());
    form.controls.push_back(FloatPriceControl());
    form.controls.push_back(PreTaskControl());
    form.controls.push_back(AmountControl("卖出数量"));

    // Predicates for the conditional checks: the stop price's text and window checks apply only
    // when the policy includes stop-loss, and the take-profit checks only when it includes
    // take-profit; the window checks also need a shown last price (non-blank lbl_splastprice).
    const auto hasStop = [](const StrategyDialogModel& model) { return PolicyHas(model, "止损"); };
    const auto hasProfit = [](const StrategyDialogModel& model) { return PolicyHas(model, "止赢"); };
    const auto quoteShown = [](const StrategyDialogModel& model) { return !IsBlank(model.Text("lbl_splastprice")); };
    // The presence checks carry no condition here, unlike the text and window checks.
    form.checks = {
        RequiredCheck("edit_zsPrice", "止损价格"),
        When(PriceTextCheck("edit_zsPrice", "止损价格"), hasStop),
        When(PriceWindowCheck("edit_zsPrice", "止损价格"),
             [=](const StrategyDialogModel& model) { return hasStop(model) && quoteShown(model); }),
        RequiredCheck("edit_zyPrice", "止赢价格"),
        When(PriceTextCheck("edit_zyPrice", "止赢价格"), hasProfit),
        When(PriceWindowCheck("edit_zyPrice", "止赢价格"),
             [=](const StrategyDialogModel& model) { return hasProfit(model) && quoteShown(model); }),
        RequiredCheck("edit_trackPrice", "跟踪差价"),
        RequiredCheck("edit_fallback", "回跌幅度"),
        RequiredCheck("edit_floatPrice", "浮动价差"),
        LotsCheck("卖出数量"),
    };

    FieldBinding policy = BindField("ccb_salePolicy", Conversion::kText, {&TQelData::salePolicy}, Preset::kText);
    policy.safeName = "卖出策略";
    // Bound under rb_trackzs but sourced from the variable, so the value saved is the policy text
    // "固定止损" or "跟踪止损", not a checked flag.
    FieldBinding stopLoss = BindField("rb_trackzs", Conversion::kText, {&TQelData::stopLossPolicy});
    stopLoss.source = [](const StrategyDialogModel& model) { return model.Var(kStopLossPolicy); };
    form.fields = {
        policy,
        stopLoss,
        BindField("edit_crossTime", Conversion::kInt, {&TQelData::crossTime}, Preset::kNumber),
        BindField("edit_zyPrice", Conversion::kFloat, {&TQelData::zyPrice, &TQelData::latestZyPrice}, Preset::kPrice),
        BindField("edit_zsPrice", Conversion::kFloat, {&TQelData::zsPrice, &TQelData::latestZsPrice}, Preset::kPrice),
        BindField("edit_floatPrice", Conversion::kFloat, {&TQelData::floatPrice}),
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
        BindField("edit_fallback", Conversion::kFloat, {&TQelData::fallback}, Preset::kPrice),
        BindField("edit_trackPrice", Conversion::kFloat, {&TQelData::trackPrice}, Preset::kPrice),
    };

    form.hooks.showDefaults = [](StrategyDialogModel& model) {
        model.SetVar(kTrackPercent, model.config().trans.defaultTrackPrice);
        model.SetVar(kFallbackPercent, model.config().trans.defaultFallback);
        model.SetVar(kTrackSetting, "系统设置中跟踪卖出的“默认跟踪差价”");
        model.SetVar(kFallbackSetting, "系统设置中跟踪卖出的“默认回跌幅度”");
        // The break-through minutes are filled with the default only when the box is empty, so a
        // value already shown is kept.
        if (model.Text("edit_crossTime").empty())
            model.SetText("edit_crossTime", model.config().trans.defaultCrossTime1);
    };
    // The policy saved is always the one the radio buttons show.
    form.hooks.showPresets = [](StrategyDialogModel& model) {
        model.SetVar(kStopLossPolicy, model.Checked("rb_trackzs") ? kTrailingStop : kFixedStop);
    };
    form.hooks.presetFromTask = [](StrategyDialogModel& model, const TQelData& task) {
        // Once the radio matches the stored policy, ChangePolicy enables the controls for the
        // loaded sale policy.
        model.CheckRadio(task.stopLossPolicy == kFixedStop ? "rb_fixedzs" : "rb_trackzs");
        ChangePolicy(model);
    };
    form.hooks.select = [](StrategyDialogModel& model, const std::string& control) {
        if (control == "ccb_salePolicy") {
            ChangePolicy(model);
        } else if (control == "rb_fixedzs") {
            // Under stop-loss only, a fixed stop uses no trailing values; with a take-profit part
            // the tracking and fallback boxes stay enabled, because the take-profit still trails.
            if (model.Text("ccb_salePolicy") == "止损") {
                model.SetEnabled("edit_trackPrice", false);
                model.SetEnabled("edit_fallback", false);
            }
            model.SetVar(kStopLossPolicy, kFixedStop);
        } else if (control == "rb_trackzs") {
            // A trailing stop enables both boxes whatever the policy.
            model.SetEnabled("edit_trackPrice", true);
            model.SetEnabled("edit_fallback", true);
            model.SetVar(kStopLossPolicy, kTrailingStop);
        }
    };
    form.hooks.leave = [](StrategyDialogModel& model, const std::string& control) {
        // Either price proposes the differences, with the second one going into edit_fallback;
        // whichever price is left later wins, because each leave overwrites both boxes.
        if (control == "edit_zsPrice" || control == "edit_zyPrice") ProposeDifferences(model, control, "edit_fallback");
    };
    form.hooks.afterClear = [](StrategyDialogModel& model) {
        // The policy goes back to the fixed stop, then the controls are switched to match whatever
        // policy the clear left.
        model.SetVar(kStopLossPolicy, kFixedStop);
        ChangePolicy(model);
    };
    return form;
}

}  // namespace lingchuan
