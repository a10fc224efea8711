// The index-watching buy and sale dialogs (kinds 100 and 101): a stock is
// bought when a stock index crosses a level, or sold when the index crosses
// a level or moves by a percentage from its previous close. The task's code
// and name are the index's; the traded code is its stockCode (for 101 behind
// the sale policy's digit and "|"). The dialogs open only for a stored task.
#include <charconv>
#include <optional>

#include "core/dialogs/member_dialogs.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/tasks/input_checks.h"
#include "core/tasks/stocks.h"
#include "core/text/price_text.h"

namespace lingchuan {
namespace {

constexpr const char* kPolicyGroup = "salePolicy";
constexpr const char* kPolicyRadios[] = {"rb_salePolicy1", "rb_salePolicy2", "rb_salePolicy3"};

// The sale policy of the checked radio button, 1 to 3.
int PolicyOf(const StrategyDialogModel& model) {
    for (int policy = 1; policy <= 3; ++policy)
        if (model.Checked(kPolicyRadios[policy - 1])) return policy;
    return 1;
}

DialogPredicate PolicyIs(int policy) {
    return [policy](const StrategyDialogModel& model) { return PolicyOf(model) == policy; };
}

// A 4-byte value as text that converts back to exactly that value.
std::string ExactText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The sale level of a percentage policy: the index's previous close, as the
// price box shows it, moved by the percentage. An empty price box (no index
// quote) is no number and ends OK with the conversion's message.
std::string LevelFromPercent(const StrategyDialogModel& model, const char* rateBox, float sign) {
    const float previousClose = StrictFloatOf(model.Text("lbl_splastprice"));
    return ExactText(AddPercent(previousClose, sign * StrictFloatOf(model.FilledText(rateBox))));
}

StrategyDialogLayout TrendLayout(bool buy) {
    const std::string side = buy ? "买入" : "卖出";
    StrategyDialogLayout form;
    form.className = buy ? "TTrendBuyForm" : "TTrendSaleForm";
    form.caption = buy ? "紧盯大盘买入" : "紧盯大盘卖出";
    form.kind = buy ? 100 : 101;
    form.opensForNewTask = false;
    form.contractBox = ContractBox::kIndex;
    form.setsProductText = false;
    form.limitPrefix = "同时监控股票个数不能超过";
    // Cancel only closes: the next opening presets the boxes anew.
    form.cancelReleasesQuote = false;
    form.cancelClearsForm = false;
    form.headings = {"第一步：选择大盘指数", "第二步：输入" + side + "策略", "第三步：输入" + side + "合约"};
    form.helpLines = {"1、紧盯大盘交易用于跟踪大盘指数在一段时间内向上或向下有效击穿某个点位时，能够自动进行个股的交易；",
                      buy ? "2、在紧盯大盘买入时，买入下单价格=当前价格+浮动差价，成交价为即时价格。"
                          : "2、在紧盯大盘卖出时，卖出下单价格=当前价格-浮动差价，成交价为即时价格。"};

    // An index name may be typed too; one IndexCodeOf does not know gives an
    // empty code.
    form.controls.push_back(ComboControl("ccb_code", "大盘指数", {"上证指数", "深证成指", "中小板指", "创业板指"})
                                .Step(1)
                                .Editable()
                                .Text("上证指数")
                                .ResetTo("上证指数"));
    const char* levelBox = buy ? "edit_buyPrice" : "edit_salePrice";
    DialogControl compare =
        ComboControl("ccb_compare", side + "条件：当指数", {"向上", "向下"}).Unit("穿越").Line(1).Text("向上").ResetTo("向上");
    DialogControl level = EditControl(levelBox, "", KeyFilter::kPrice).Unit("点时" + side).Line(1);
    if (buy) {
        form.controls.push_back(compare);
        form.controls.push_back(level);
    } else {
        DialogControl policy1 = RadioControl("rb_salePolicy1", "当指数", kPolicyGroup).Checked().Line(1);
        policy1.label = side + "条件：";
        compare.label.clear();
        form.controls.push_back(policy1);
        form.controls.push_back(compare);
        form.controls.push_back(level);
        form.controls.push_back(RadioControl("rb_salePolicy2", "当指数向下跌幅超过", kPolicyGroup).Line(2));
        form.controls.push_back(EditControl("edit_fallRate", "", KeyFilter::kOneDigitTwoDecimals).Unit("% 时卖出").Line(2));
        form.controls.push_back(RadioControl("rb_salePolicy3", "当指数向上涨幅超过", kPolicyGroup).Line(3));
        form.controls.push_back(EditControl("edit_upRate", "", KeyFilter::kOneDigitTwoDecimals).Unit("% 时卖出").Line(3));
    }
    form.controls.push_back(FloatPriceControl(KeyFilter::kOneDigitFloat, ClearText::kEmpty));
    form.controls.push_back(EditControl("edit_stcode", side + "合约", KeyFilter::kStockCode).Step(3).Line(4));
    DialogControl name = LabelControl("lbl_stname", "").Step(3).Line(4);
    if (buy) name.clear = ClearText::kKeep;
    form.controls.push_back(name);
    form.controls.push_back(AmountControl(side + "数量", "股"));
    form.controls.push_back(PreTaskControl());

    const auto stockCodeGiven = [](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
        if (!model.Text("edit_stcode").empty()) return std::nullopt;
        return CheckFailure{"股票代码不能为空", "edit_stcode"};
    };
    // The traded code is stored behind the policy's "|" (101): a pasted
    // separator would change what the engine reads.
    const auto stockCodeSafe = [side](const StrategyDialogModel& model) -> std::optional<CheckFailure> {
        const FieldCheck safe = CheckStoreSafeText(model.Text("edit_stcode"), side + "合约");
        if (safe) return std::nullopt;
        return CheckFailure{safe.message, "edit_stcode"};
    };
    if (buy) {
        form.checks = {RequiredCheck("edit_buyPrice", "穿越价格")};
    } else {
        form.checks = {When(RequiredCheck("edit_salePrice", "穿越价格"), PolicyIs(1)),
                       When(RequiredCheck("edit_fallRate", "跌幅"), PolicyIs(2)),
                       When(RequiredCheck("edit_upRate", "涨幅"), PolicyIs(3))};
    }
    form.checks.push_back(RequiredCheck("edit_floatPrice", "浮动价差"));
    form.checks.push_back(CustomCheck(stockCodeGiven));
    form.checks.push_back(LotsCheck(side + "数量"));
    form.checks.push_back(CustomCheck(stockCodeSafe));

    FieldBinding indexName = BindField("ccb_code", Conversion::kText, {&TQelData::name});
    indexName.safeName = "大盘指数";
    FieldBinding direction = BindField("ccb_compare", Conversion::kText, {&TQelData::direction});
    direction.safeName = "穿越方向";
    FieldBinding stockCode = BindField("edit_stcode", Conversion::kText, {&TQelData::stockCode});
    FieldBinding indexFlag = BindField("ccb_code", Conversion::kStrictInt, {&TQelData::indexFlag});
    indexFlag.source = [](const StrategyDialogModel&) { return "1"; };
    form.fields = {indexName,
                   // The float difference shown is the task's own.
                   BindField("edit_floatPrice", Conversion::kStrictFloat, {&TQelData::floatPrice}, Preset::kMoney),
                   BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
                   indexFlag};
    if (buy) {
        direction.preset = Preset::kText;
        stockCode.preset = Preset::kText;
        form.fields.push_back(direction);
        form.fields.push_back(stockCode);
        form.fields.push_back(BindField("edit_buyPrice", Conversion::kStrictFloat, {&TQelData::buyPrice}, Preset::kMoney));
    } else {
        // For 101 the traded code carries the policy: its digit, "|", the code.
        stockCode.source = [](const StrategyDialogModel& model) {
            return std::to_string(PolicyOf(model)) + "|" + model.Text("edit_stcode");
        };
        direction.when = PolicyIs(1);
        form.fields.push_back(direction);
        form.fields.push_back(stockCode);
        FieldBinding level1 = BindField("edit_salePrice", Conversion::kStrictFloat, {&TQelData::salePrice});
        level1.when = PolicyIs(1);
        FieldBinding fallRate = BindField("edit_fallRate", Conversion::kStrictFloat, {&TQelData::fallRate});
        fallRate.when = PolicyIs(2);
        FieldBinding level2 = BindField("edit_fallRate", Conversion::kStrictFloat, {&TQelData::salePrice});
        level2.when = PolicyIs(2);
        level2.source = [](const StrategyDialogModel& model) { return LevelFromPercent(model, "edit_fallRate", -1); };
        FieldBinding upRate = BindField("edit_upRate", Conversion::kStrictFloat, {&TQelData::upRate});
        upRate.when = PolicyIs(3);
        FieldBinding level3 = BindField("edit_upRate", Conversion::kStrictFloat, {&TQelData::salePrice});
        level3.when = PolicyIs(3);
        level3.source = [](const StrategyDialogModel& model) { return LevelFromPercent(model, "edit_upRate", 1); };
        form.fields.insert(form.fields.end(), {level1, fallRate, level2, upRate, level3});
    }
    form.hooks.presetFromTask = [buy](StrategyDialogModel& model, const TQelData& task) {
        if (!buy) {
            const std::string digit = task.stockCode.substr(0, 1);
            if (digit == "1") {
                model.CheckRadio("rb_salePolicy1");
                model.SetText("ccb_compare", task.direction);
                model.SetText("edit_salePrice", FormatMoney(task.salePrice));
            } else if (digit == "2") {
                model.CheckRadio("rb_salePolicy2");
                model.SetText("edit_fallRate", FormatMoney(task.fallRate));
            } else if (digit == "3") {
                model.CheckRadio("rb_salePolicy3");
                model.SetText("edit_upRate", FormatMoney(task.upRate));
            }
            model.SetText("edit_stcode", task.stockCode.size() > 2 ? task.stockCode.substr(2) : std::string());
        }
        // The name of the traded code, as leaving its box shows it: a name
        // left from an earlier task would stand beside another code.
        model.SetText("lbl_stname", StockName(model.Text("edit_stcode")));
    };
    form.hooks.leave = [](StrategyDialogModel& model, const std::string& control) {
        if (control == "edit_stcode") model.SetText("lbl_stname", StockName(model.Text("edit_stcode")));
    };
    return form;
}

}  // namespace

StrategyDialogLayout TrendBuyDialogLayout() { return TrendLayout(true); }
StrategyDialogLayout TrendSaleDialogLayout() { return TrendLayout(false); }

}  // namespace lingchuan
