// The alert buy and sale dialogs (kinds 80 and 81): the task fires when the
// outside quote program's condition-alert list shows a recent alert for the
// task's contract name. A task is only its contract, float difference, lots
// and prerequisite; the alert list is looked up at OK to warn early when it
// is not there.
#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/ports/alert_list.h"

namespace lingchuan {
namespace {

constexpr const char* kAlertListMissingMessage = "请检查通达信行情软件的预警功能是否打开";

StrategyDialogLayout AlertLayout(bool buy) {
    const std::string side = buy ? "买入" : "卖出";
    StrategyDialogLayout form;
    form.className = buy ? "TIndexBuyForm" : "TIndexSaleForm";
    form.caption = buy ? "预警买入" : "预警卖出";
    form.kind = buy ? 80 : 81;
    form.handed = HandedExtras::kSubmitted;
    // The float difference and the day's limits stay for the next showing;
    // the next contract choice replaces the float difference.
    form.clearKeepsLimitLabels = true;
    // The sale dialog's cancel keeps the price box's subscription.
    form.cancelReleasesQuote = buy;
    form.headings = {"第一步：输入合约代码", "第二步：输入" + side + "策略", "第三步：输入" + side + "数量"};
    form.helpLines = {"1、当需要使用通达信条件预警自动下单时，可以使用此策略；", "2、当通达信条件预警触发时，本任务自动执行；",
                      buy ? "3、当预警买入时，买入下单价格=即时价格+浮动差价，成交价为即时成交价格。"
                          : "3、当预警卖出时，卖出下单价格=即时价格-浮动差价，成交价为即时成交价格。"};
    form.notes = {"只支持通达信预警，使用该功能时，必须先打开通达信行情软件，并开启条件预警。"};

    form.controls = ContractControls();
    form.controls.push_back(FloatPriceControl(KeyFilter::kOneDigitFloat, ClearText::kKeep));
    form.controls.push_back(PreTaskControl());
    form.controls.push_back(AmountControl(side + "数量", "股"));

    form.checks = {RequiredCheck("edit_floatPrice", "浮动价差"), LotsCheck(side + "数量")};
    form.fields = {
        BindField("edit_floatPrice", Conversion::kStrictFloat, {&TQelData::floatPrice}),
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
    };
    // A warning only: the task stands, and the engine looks for the list
    // again at every pass.
    form.hooks.committed = [](StrategyDialogModel& model, const TQelData&) {
        if (!AlertListAvailable(GetAlertList())) model.ShowMessage(kAlertListMissingMessage);
    };
    return form;
}

}  // namespace

StrategyDialogLayout AlertBuyDialogLayout() { return AlertLayout(true); }
StrategyDialogLayout AlertSaleDialogLayout() { return AlertLayout(false); }

}  // namespace lingchuan
