// The fixed-time buy and sale dialogs (kinds 40 and 41): a buy or a sale at
// a clock time of the day, provided the price lies inside an optional band.
#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/files/sys_config.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

// An empty box counts as not filled; any text counts as filled, even spaces.
bool Filled(const StrategyDialogModel& model, const char* box) { return !model.Text(box).empty(); }

StrategyDialogLayout FixedTimeLayout(bool buy) {
    const std::string side = buy ? "买入" : "卖出";
    StrategyDialogLayout form;
    form.className = buy ? "TFixedTimeBuyForm" : "TFixedTimeSaleForm";
    form.caption = buy ? "定时买入" : "定时卖出";
    form.kind = buy ? 40 : 41;
    // The handed extras here do not include orders, since these dialogs have no immediate order.
    form.handed = HandedExtras::kSubmitted;
    form.headings = {"第一步：输入合约代码", "第二步：输入" + side + "策略", "第三步：输入" + side + "数量"};
    form.helpLines = {"1、当需要按固定时间下单" + side + "时，可以使用此策略；",
                      "2、可以设置定时时间，以及" + side +
                          "的价格区间，价格上下限可以为空，下限为空：表示股价没有最低限制，上限为空股价没有最高限制；",
                      "3、当定时" + side + "时，" + side + "下单价格=当前价格" + (buy ? "+" : "-") +
                          "浮动差价，成交价为即时价格。"};
    form.controls = ContractControls();
    form.controls.push_back(EditControl("edit_time", "定时时间", KeyFilter::kTime).Unit("如：14:05"));
    // The band line: "买入条件" and its text as two labels, then the bounds.
    form.controls.push_back(
        LabelControl("lbl_bandCondition", side + "条件").Text("当价格位于以下区间时" + side).Keep().Line(1));
    form.controls.push_back(EditControl("edit_lowPrice", "", KeyFilter::kPrice).Unit("至").Line(1));
    form.controls.push_back(EditControl("edit_topPrice", "", KeyFilter::kPrice).Unit("元").Line(1));
    form.controls.push_back(FloatPriceControl());
    form.controls.push_back(PreTaskControl());
    form.controls.push_back(AmountControl(side + "数量"));
    // Only the buy dialog requires a time; the sale dialog relies on the validity check that
    // follows.
    if (buy) {
        form.checks.push_back(CustomCheck([](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
            if (Filled(model, "edit_time")) return std::nullopt;
            return CheckFailure{"定时时间不能为空！", "edit_time"};
        }));
    }
    form.checks.push_back(CustomCheck([](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
        // The config's checkTime setting is passed to decide which clock texts count as trading
        // time.
        if (IsValidTimeText(model.Text("edit_time"), model.config().trans.checkTime)) return std::nullopt;
        return CheckFailure{"定时时间不是正确的交易时间！", "edit_time"};
    }));
    form.checks.push_back(PriceTextCheck("edit_lowPrice", "最低价格"));
    form.checks.push_back(PriceTextCheck("edit_topPrice", "最高价格"));
    // The window check runs only on a filled bound, so a blank low or top bound means no limit, as
    // the help line says.
    form.checks.push_back(When(PriceWindowCheck("edit_lowPrice", "最低价格"),
                               [](const StrategyDialogModel& model) { return Filled(model, "edit_lowPrice"); }));
    form.checks.push_back(When(PriceWindowCheck("edit_topPrice", "最高价格"),
                               [](const StrategyDialogModel& model) { return Filled(model, "edit_topPrice"); }));
    form.checks.push_back(CustomCheck([](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
        // The order of the bounds is checked only when both are given.
        if (!Filled(model, "edit_lowPrice") || !Filled(model, "edit_topPrice")) return std::nullopt;
        // Compared exactly, as the two 4-byte values the task will hold.
        if (FloatOf(model.Text("edit_topPrice")) >= FloatOf(model.Text("edit_lowPrice"))) return std::nullopt;
        // The empty focus name moves the focus nowhere.
        return CheckFailure{"最低价格不能大于最高价格！", ""};
    }));
    form.checks.push_back(LotsCheck(side + "数量"));
    // The bounds are preset from the task or left blank; the time text is converted into
    // startTime.
    form.fields = {
        BindField("edit_lowPrice", Conversion::kFloat, {&TQelData::lowPrice}, Preset::kPriceOrBlank),
        BindField("edit_topPrice", Conversion::kFloat, {&TQelData::topPrice}, Preset::kPriceOrBlank),
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
        BindField("edit_time", Conversion::kTime, {&TQelData::startTime}, Preset::kText),
        BindField("edit_floatPrice", Conversion::kFloat, {&TQelData::floatPrice}),
    };
    return form;
}

}  // namespace

StrategyDialogLayout FixedTimeBuyDialogLayout() { return FixedTimeLayout(true); }
StrategyDialogLayout FixedTimeSaleDialogLayout() { return FixedTimeLayout(false); }

}  // namespace lingchuan
