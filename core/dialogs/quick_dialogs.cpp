// The quick buy and sale dialogs (kinds 20 and 21): tasks the hot keys fire
// (Ctrl+F11 buys, Ctrl+F12 sells); with "立即下单" ticked, OK orders at once
// at the newest last price plus (buy) or minus (sale) the float difference.
#include <memory>

#include "core/broker/quote_proxy.h"
#include "core/dialogs/immediate_order.h"
#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

// Commit hook of both quick forms. It returns false only when cb_instant is unticked; every other
// path returns true, whether it ordered, showed a message or found the dialog gone.
bool QuickCommit(StrategyDialogModel& model, bool buy) {
    if (!model.Checked("cb_instant")) return false;
    // A failed trade-login check ends the hook here with no order.
    if (!CheckTradeLogin(model)) return true;
    TCTPProxy* proxy = model.context().proxy;
    // Taken before the quote wait because the wait runs messages, and the dialog can close
    // meanwhile. The hook then finds the pointer expired or its flag false, and returns without
    // touching the model.
    const std::weak_ptr<bool> alive = model.AliveToken();
    // Subscribes and waits 2000 ms with messages running when nothing is cached.
    const QuoteSnapshot quote = proxy != nullptr ? proxy->GetPriceWait(model.currentCode()) : QuoteSnapshot();
    const auto token = alive.lock();
    if (!token || !*token) return true;
    // With no proxy, or with a wait that brought no quote, the snapshot is empty and only
    // kNoQuoteMessage is shown.
    if (!quote) {
        model.ShowMessage(kNoQuoteMessage);
        return true;
    }
    const float floatPrice = FloatOf(model.Text("edit_floatPrice"));
    const int lots = StrictTextToInt(model.FilledText("edit_amount"));
    // Example: last price 3500 and float 2 give a buy order at 3502 and a sale order at 3498.
    const float price = buy ? quote->lastPrice + floatPrice : quote->lastPrice - floatPrice;
    PlaceImmediateOrder(model, buy, price, lots, floatPrice, PriceBasis::kQuote);
    return true;
}

// Buy and sale differ in labels, kind, amount unit and float-box filter. Buy uses kDecimal; sale
// uses kOneDigitFloat, which allows one digit and at most three decimals.
StrategyDialogLayout QuickLayout(bool buy) {
    StrategyDialogLayout form;
    form.className = buy ? "TQuickBuyForm" : "TQuickSaleForm";
    form.caption = buy ? "快速买入" : "快速卖出";
    form.kind = buy ? 20 : 21;
    form.handed = HandedExtras::kSubmittedAndOrders;
    form.contractCheckName = "期货合约";
    form.limitPrefix = "同时监控期货合约个数不能超过";
    form.hasPreTask = false;
    form.clearKeepsLimitLabels = true;
    form.priceBoxName = "GroupBox1";
    form.headings = buy ? std::vector<std::string>{"第一步：输入期货合约", "第二步：输入浮动差价", "第三步：输入买入数量"}
                        : std::vector<std::string>{"第一步：输入期货合约", "第二步：输入浮动价差", "第三步：输入卖出数量"};
    form.helpLines =
        buy ? std::vector<std::string>{
                  "1、当需要在合约行情快速变化时，能够一边紧盯看盘软件，一边能够根据合约行情变化快速下单买入时，可以使用快速买入策略；",
                  "2、在快速买入时，买入下单价格=即时价格+浮动差价，成交价为即时价格，如果勾选立即下单，则会立即下单交易，否则，"
                  "可以在盯盘中按下“Ctrl+F11“键买入”。"}
            : std::vector<std::string>{
                  "1、当需要在合约行情快速变化时，能够一边紧盯看盘软件，一边能够根据合约行情变化快速下单卖出时，可以使用快速卖出策略；",
                  "2、在快速卖出时，卖出下单价格=即时价格-浮动差价，成交价为即时价格，如果勾选立即下单，则会立即下单交易，否则，"
                  "可以在盯盘中按下“Ctrl+F12“键卖出”。"};
    form.controls = ContractControls(buy ? "合约代码" : "期货合约");
    form.controls.push_back(
        FloatPriceControl(buy ? KeyFilter::kDecimal : KeyFilter::kOneDigitFloat, ClearText::kEmpty));
    form.controls.push_back(AmountControl(buy ? "买入数量" : "卖出数量", buy ? "股" : "手"));
    form.controls.push_back(CheckControl("cb_instant", "立即下单").Step(3));
    // There is no trigger-price box to check, because the order price comes from the quote; only
    // the float price and the lots are checked.
    form.checks = {RequiredCheck("edit_floatPrice", "浮动价差"), LotsCheck(buy ? "买入数量" : "卖出数量")};
    form.fields = {
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
        BindField("edit_floatPrice", Conversion::kFloat, {&TQelData::floatPrice}),
    };
    // A stored quick task can be changed, not turned into an immediate order.
    form.hooks.presetFromTask = [](StrategyDialogModel& model, const TQelData&) {
        model.SetEnabled("cb_instant", false);
    };
    // Captures buy by value, so each layout's hook keeps its own side.
    form.hooks.commit = [buy](StrategyDialogModel& model) { return QuickCommit(model, buy); };
    return form;
}

}  // namespace

StrategyDialogLayout QuickBuyDialogLayout() { return QuickLayout(true); }
StrategyDialogLayout QuickSaleDialogLayout() { return QuickLayout(false); }

}  // namespace lingchuan
