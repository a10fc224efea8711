// The fixed-price buy and sale dialogs (kinds 30 and 31): a buy or a sale
// once the price reaches the level entered; with "立即下单" ticked, OK sends
// the order at once at that level.
#include "core/dialogs/immediate_order.h"
#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

// Returns false when cb_instant is unticked, leaving OK to its caller. Otherwise it returns true,
// including when the login check failed and only its message was shown.
bool FixedPriceCommit(StrategyDialogModel& model, bool buy) {
    if (!model.Checked("cb_instant")) return false;
    if (!CheckTradeLogin(model)) return true;
    // The strict conversions read the filled boxes; the price and lots checks of the layout cover
    // these boxes.
    const float price = StrictFloatOf(model.FilledText("edit_price"));
    const int lots = StrictTextToInt(model.FilledText("edit_amount"));
    const float floatPrice = FloatOf(model.Text("edit_floatPrice"));  // recorded only
    // The trader's own price: market data going down does not stop it.
    PlaceImmediateOrder(model, buy, price, lots, floatPrice, PriceBasis::kEntered);
    return true;
}

// A single builder serves both sides. The buy flag picks the class name, caption, kind 30 or 31,
// headings, help lines, and whether the price box binds to buyPrice or salePrice.
StrategyDialogLayout FixedPriceLayout(bool buy) {
    const std::string side = buy ? "买入" : "卖出";
    StrategyDialogLayout form;
    form.className = buy ? "TFixedPriceBuyForm" : "TFixedPriceSaleForm";
    form.caption = buy ? "定价买入" : "定价卖出";
    form.kind = buy ? 30 : 31;
    form.handed = HandedExtras::kSubmittedAndOrders;
    // Only the buy dialog sets the contract check name and the monitoring limit message.
    if (buy) {
        form.contractCheckName = "期货合约";
        form.limitPrefix = "同时监控期货合约个数不能超过";
    }
    // Presetting the code as a combo item is on for the sale dialog only.
    form.presetCodeAsItem = !buy;
    form.headings = {"第一步：输入期货代码", "第二步：输入" + side + "价格", "第三步：输入" + side + "数量"};
    form.helpLines =
        buy ? std::vector<std::string>{"1、当需要按固定价格下单时，可以使用此策略；",
                                       "2、当选中“立即下单”时，系统立刻以买入价格下单；当未选中时，系统会监控合约价格，"
                                       "只有当股价达到设定的价格时才下单；",
                                       "3、当定价买入时，买入下单价格=买入价格+浮动差价，成交价为即时价格。"}
            : std::vector<std::string>{"1、当需要按固定价格下单时，可以使用此策略，可以用于设置固定止损或止赢；",
                                       "2、当选中“立即下单”时，系统立刻以固定价格下单；当未选中时，系统会监控合约价格，"
                                       "只有当股价达到设定的价格时才下单；",
                                       "3、当定价卖出时，卖出下单价格=卖出价格-浮动差价，成交价为即时价格。"};
    form.controls = ContractControls();
    form.controls.push_back(EditControl("edit_price", side + "价格", KeyFilter::kPrice).Unit("元").Line(1));
    form.controls.push_back(LabelControl("lbl_rate", "").Line(1));
    form.rateLabels = {"lbl_rate"};
    form.controls.push_back(CheckControl("cb_instant", "立即下单"));
    form.controls.push_back(FloatPriceControl());
    form.controls.push_back(PreTaskControl());
    form.controls.push_back(AmountControl(side + "数量"));
    // The price box is checked for presence, number text and price window; the float box must be
    // filled; and the lots are checked last.
    form.checks = {RequiredCheck("edit_price", side + "价格"), PriceTextCheck("edit_price", side + "价格"),
                   PriceWindowCheck("edit_price", side + "价格"), RequiredCheck("edit_floatPrice", "浮动价差"),
                   LotsCheck(side + "数量")};
    form.fields = {
        BindField("edit_price", Conversion::kStrictFloat, {buy ? &TQelData::buyPrice : &TQelData::salePrice},
                  Preset::kPrice),
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
        BindField("edit_floatPrice", Conversion::kFloat, {&TQelData::floatPrice}),
    };
    form.hooks.leave = [](StrategyDialogModel& model, const std::string& control) {
        if (control == "edit_price") model.ShowRate("edit_price", "lbl_rate");
    };
    // The buy flag is captured by value, so each layout's hook keeps its own side.
    form.hooks.commit = [buy](StrategyDialogModel& model) { return FixedPriceCommit(model, buy); };
    return form;
}

}  // namespace

StrategyDialogLayout FixedPriceBuyDialogLayout() { return FixedPriceLayout(true); }
StrategyDialogLayout FixedPriceSaleDialogLayout() { return FixedPriceLayout(false); }

}  // namespace lingchuan
