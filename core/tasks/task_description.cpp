/*
 * Turns a task into a one-line readable description of its strategy. DescribeTask picks the text
 * builder by kind code from a static table. The buy and sale kinds of a pair share one builder,
 * given a Side that holds the member pointers and words that differ between them. Prices go
 * through P, which formats them with the task's own code; most optional prices appear only when
 * above zero. The file also describes condition lists and stop-profit/stop-loss tasks, and checks
 * whether the monitor grid has room for one more contract.
 */
#include "core/tasks/task_description.h"

#include <functional>
#include <set>

#include "core/tasks/stocks.h"
#include "core/tasks/strategy_kinds.h"
#include "core/text/number_text.h"
#include "core/text/price_text.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

using Member = float TQelData::*;

// Price text with the task's own code.
std::string P(const TQelData& task, float price) {
    // A price of 0 is still printed here; builders that hide unset prices use IfPositive instead.
    return FormatPrice(task.code, price);
}

// ",<label>" + the price, only when the price is above 0.
std::string IfPositive(const TQelData& task, const char* label, float price) {
    // The test is strictly above 0, so a 0 or negative price drops its label and its leading comma
    // together. An unset optional field therefore leaves no trace in the text.
    return price > 0 ? std::string(",") + label + P(task, price) : std::string();
}

// The common tail: float difference, then order price.
std::string FloatAndOrderTail(const TQelData& task) {
    return IfPositive(task, "浮动差价:", task.floatPrice) + IfPositive(task, "下单价:", task.orderPrice);
}

// One side of a kind pair that shares a shape: the buy kind and the sale kind
// differ only in these words and fields.
struct Side {
    // Pointers to members, so one builder reads buyPrice or salePrice through t.*side.level
    // without branching on the kind.
    Member level;            // buyPrice / salePrice
    Member giveBack;         // popback / fallback
    const char* act;         // "买入" / "卖出"
    const char* priceLabel;  // "买入价:" / "卖出价:"
};
// Band tells the two sides apart by comparing these level pointers, so a builder that takes a Side
// works only with kBuy or kSale.
constexpr Side kBuy{&TQelData::buyPrice, &TQelData::popback, "买入", "买入价:"};
constexpr Side kSale{&TQelData::salePrice, &TQelData::fallback, "卖出", "卖出价:"};

// The initial buy price is printed even when it is 0; only the fields after it are optional.
std::string TrailingBuyText(const TQelData& t) {
    return "初始买入价:" + P(t, t.buyPrice) + IfPositive(t, "最新买入价:", t.latestBuyPrice) +
           IfPositive(t, "跟踪差价:", t.trackPrice) + IfPositive(t, "回弹幅度:", t.popback) + FloatAndOrderTail(t);
}

std::string TrailingSaleText(const TQelData& t) {
    std::string text = "卖出策略:" + t.salePolicy;
    if (!t.stopLossPolicy.empty()) text += ",止损策略:" + t.stopLossPolicy;
    text += IfPositive(t, "初始止赢价:", t.zyPrice) + IfPositive(t, "初始止损价:", t.zsPrice) +
            IfPositive(t, "最新止赢价:", t.latestZyPrice) + IfPositive(t, "最新止损价:", t.latestZsPrice) +
            IfPositive(t, "跟踪差价:", t.trackPrice) + IfPositive(t, "浮动差价:", t.floatPrice);
    // When the sale policy is exactly "止损", the give-back is left out even if it is set.
    if (t.salePolicy != "止损") text += IfPositive(t, "回跌幅度:", t.fallback);
    return text + IfPositive(t, "下单价:", t.orderPrice);
}

// Kind 12: entries code_name_lots shown as name(code) lots手, joined by "|".
std::string IndexWatch(const TQelData& t) {
    std::string text;
    switch (t.mode) {
        // The mode picks one trigger, each using a different field: 1 uses fallback as a
        // percentage, 2 uses lowPrice and 3 uses topPrice. Any other mode adds no trigger text,
        // leaving only the entries.
        case 1: text = "沪指向下跌幅超过" + P(t, t.fallback) + "%时卖出，"; break;
        case 2: text = "沪指向下跌破" + P(t, t.lowPrice) + "点时卖出，"; break;
        case 3: text = "沪指向上越过" + P(t, t.topPrice) + "点后，又回落到该点位以下时卖出，"; break;
        default: break;
    }
    for (size_t i = 0; i < t.items.size(); ++i) {
        // Missing parts read as empty. For example, "A_B" gives "B(A) 手".
        const std::vector<std::string> parts = SplitString(t.items[i], '_');
        const auto part = [&](size_t n) { return n < parts.size() ? parts[n] : std::string(); };
        if (i > 0) text += "|";
        text += part(1) + "(" + part(0) + ") " + part(2) + "手";
    }
    return text;
}

std::string Quick(const TQelData& t, const Side& side) {
    // The float difference is printed even when 0; the side's price is printed only when positive.
    return "浮动差价:" + P(t, t.floatPrice) + IfPositive(t, side.priceLabel, t.*side.level);
}

// Kind 22: entries code=lots shown as code|name:lots, joined by ",".
std::string EmergencyClear(const TQelData& t) {
    std::string text = "清仓股票：";
    for (size_t i = 0; i < t.items.size(); ++i) {
        const std::string& entry = t.items[i];
        // An entry without '=' is taken as lots only, with an empty code passed to StockName. For
        // example, "5" gives "|" + StockName("") + ":5".
        const size_t equals = entry.find('=');
        const std::string code = equals == std::string::npos ? std::string() : entry.substr(0, equals);
        const std::string lots = equals == std::string::npos ? entry : entry.substr(equals + 1);
        if (i > 0) text += ",";
        text += code + "|" + StockName(code) + ":" + lots;
    }
    return text;
}

// The order price comes before the float difference here.
std::string FixedPrice(const TQelData& t, const Side& side) {
    return side.priceLabel + P(t, t.*side.level) + IfPositive(t, "下单价:", t.orderPrice) +
           IfPositive(t, "浮动差价:", t.floatPrice);
}

std::string Timed(const TQelData& t) {
    // The time window's low and top prices are printed even when they are 0.
    return "定时时间:" + t.startTime + ",当价格位于" + P(t, t.lowPrice) + "至" + P(t, t.topPrice) + "之间时下单" +
           FloatAndOrderTail(t);
}

std::string Crossing(const TQelData& t, const Side& side) {
    // The direction text is inserted as it stands, and crossTime is printed as whole minutes.
    return "当价格" + t.direction + "穿越" + P(t, t.*side.level) + "元时" + side.act + FloatAndOrderTail(t) +
           ",有效穿越时间:" + std::to_string(t.crossTime) + "分钟" + ",监控时间:" + t.startTime + "至" + t.endTime;
}

std::string Conditional(const TQelData& t) {
    return DescribeConditions(t.conditions) + FloatAndOrderTail(t);
}

// Kinds 70 and 71: a crossing of the level, then a hold or a give-back.
std::string Band(const TQelData& t, const Side& side) {
    const bool buy = side.level == kBuy.level;
    std::string text = std::string(buy ? "当价格向下越过" : "当价格向上越过") + P(t, t.*side.level);
    // A nonzero mode means a hold: the price must stay beyond the level for crossTime minutes.
    // Mode 0 means the give-back amount from the lowest or highest point.
    if (t.mode != 0)
        text += std::string(buy ? "，并反弹至设定价格" : "，并回落至设定价格") + P(t, t.*side.level) +
                (buy ? "以上" : "以下") + std::to_string(t.crossTime) + "分钟时" + side.act;
    else
        text += std::string(buy ? "，并在最低点反弹" : "，并在最高点回跌") + P(t, t.*side.giveBack) + "时" + side.act;
    return text + FloatAndOrderTail(t);
}

std::string Alert(const TQelData& t) {
    return "浮动差价:" + P(t, t.floatPrice);
}

// Kinds 90 and 91; the order price is not shown.
std::string Stepped(const TQelData& t, const Side& side) {
    // Only the exact text "向上" counts as upward; any other direction, including empty, gets the
    // downward wording.
    const bool up = t.direction == "向上";
    // A remainPolicy of exactly "All" ends with the rest sold or bought in full; any other value
    // ends with a stop.
    return "当价格" + t.direction + "穿越" + P(t, t.*side.level) + "元时开始" + side.act + "," +
           (up ? "每涨" : "每跌") + P(t, t.intervalPrice) + "时," + side.act + std::to_string(t.intervalAmount) + "手" +
           "," + (up ? "当价格向下回落超过起始价" : "当价格向上反弹超过起始价") + P(t, t.*side.giveBack) +
           (t.remainPolicy == "All" ? "元时全部" : "元时停止") + side.act + IfPositive(t, "浮动差价:", t.floatPrice);
}

std::string IndexBuy(const TQelData& t) {
    return "当" + t.name + t.direction + "穿越" + P(t, t.buyPrice) + "点时买入" + StockName(t.stockCode) +
           std::to_string(t.amount) + "手" + FloatAndOrderTail(t);
}

// Kind 101: stockCode is the policy digit, "|" and the traded contract.
std::string IndexSale(const TQelData& t) {
    std::string text = "当" + t.name;
    // An empty stockCode gives the policy '\0', which matches none of the three. The text then
    // holds only the name, then "时卖出" and the rest.
    const char policy = t.stockCode.empty() ? '\0' : t.stockCode[0];
    if (policy == '1') text += t.direction + "穿越" + P(t, t.salePrice) + "点";
    if (policy == '2') text += "下跌" + P(t, t.fallRate) + "%";
    if (policy == '3') text += "上涨" + P(t, t.upRate) + "%";
    // The traded code starts at index 2, after the policy digit and the separator, so "1|X" gives
    // "X". A stockCode of two characters or fewer gives an empty code.
    const std::string traded = t.stockCode.size() > 2 ? t.stockCode.substr(2) : std::string();
    return text + "时卖出" + StockName(traded) + std::to_string(t.amount) + "手" + FloatAndOrderTail(t);
}

struct Template {
    int kind;
    // A std::function, so both plain builders and lambdas that bind a Side fit in one table.
    std::function<std::string(const TQelData&)> describe;
};

const std::vector<Template>& Templates() {
    static const std::vector<Template> templates = {
        {kTrailingBuy, TrailingBuyText},
        {kTrailingSale, TrailingSaleText},
        {kIndexWatch, IndexWatch},
        {kQuickBuy, [](const TQelData& t) { return Quick(t, kBuy); }},
        {kQuickSale, [](const TQelData& t) { return Quick(t, kSale); }},
        {kEmergencyClear, EmergencyClear},
        {kFixedPriceBuy, [](const TQelData& t) { return FixedPrice(t, kBuy); }},
        {kFixedPriceSale, [](const TQelData& t) { return FixedPrice(t, kSale); }},
        {kStopProfitLoss, DescribeZyZs},
        {kTimedBuy, Timed},
        {kTimedSale, Timed},
        {kCrossingBuy, [](const TQelData& t) { return Crossing(t, kBuy); }},
        {kCrossingSale, [](const TQelData& t) { return Crossing(t, kSale); }},
        {kConditionBuy, Conditional},
        {kConditionSale, Conditional},
        {kLowBuy, [](const TQelData& t) { return Band(t, kBuy); }},
        {kHighSale, [](const TQelData& t) { return Band(t, kSale); }},
        {kAlertBuy, Alert},
        {kAlertSale, Alert},
        {kSteppedBuy, [](const TQelData& t) { return Stepped(t, kBuy); }},
        {kSteppedSale, [](const TQelData& t) { return Stepped(t, kSale); }},
        {kIndexBuy, IndexBuy},
        {kIndexSale, IndexSale},
    };
    return templates;
}

}  // namespace

// A linear search over the table, where the first matching kind wins. A kind that has no entry
// gives an empty string.
std::string DescribeTask(const TQelData& task) {
    for (const Template& entry : Templates())
        if (entry.kind == task.kind) return entry.describe(task);
    return {};
}

std::string DescribeConditions(const std::vector<TCondition>& conditions) {
    std::string text;
    for (const TCondition& condition : conditions) {
        if (!text.empty()) text += ",";
        // The value always gets two decimals, and "%" is added when the item contains "涨幅". For
        // example, an item X with op ">" and value 1.5 gives "X>1.50".
        text += condition.item + condition.op + FormatFixed(condition.value, 2);
        if (condition.item.find("涨幅") != std::string::npos) text += "%";
    }
    return text;
}

std::string DescribeZyZs(const TQelData& task) {
    // Any closeType other than kCloseLong is described as closing a short position.
    const std::string side = task.closeType == kCloseLong ? "平多仓" : "平空仓";
    std::string text;
    // The test is IsZero rather than above 0, so a negative stop price is still shown.
    if (!IsZero(task.zyPrice)) text += "当价格向上越过" + P(task, task.zyPrice) + "时止盈" + side + ",";
    if (!IsZero(task.zsPrice)) text += "当价格向下越过" + P(task, task.zsPrice) + "时止损" + side + ",";
    if (task.floatPrice > 0) text += "浮动差价:" + P(task, task.floatPrice) + ",";
    if (task.orderPrice > 0) text += "下单价:" + P(task, task.orderPrice);
    return text;
}

bool CanMonitorContract(const GridModel& monitorGrid, std::string_view code) {
    std::set<std::string, std::less<>> codes;
    // The scan starts at row 1 and stops at the first row whose column 0 is empty. The distinct
    // codes are collected from column 2.
    for (int row = 1; row < monitorGrid.RowCount() && !monitorGrid.Cell(row, 0).empty(); ++row)
        codes.insert(monitorGrid.Cell(row, 2));
    // There is room while the distinct codes number fewer than kMaxMonitoredContracts. A code that
    // is already monitored is always accepted, even at the limit.
    return static_cast<int>(codes.size()) < kMaxMonitoredContracts || codes.count(code) > 0;
}

}  // namespace lingchuan
