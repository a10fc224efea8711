// Trigger rules whose signal is not the task's own level: the alert-driven
// kinds (80, 81), fired by a recent row of the external alert list, and the
// index-watching kinds (100, 101), which watch one code (an index) and trade
// another contract.
#include "core/engine/trigger_rules.h"

namespace lingchuan {
namespace {

void CheckAlert(TriggerContext& engine, const TQelDataPtr& task, float x, const TradeSide& side) {
    if (engine.HasRecentAlert(task->name)) FireAt(engine, task, side, x);
}

// The contract a kind-101 task trades: its stockCode from the third
// character on (the first is the policy digit, the second a separator).
std::string TrendSaleContract(const TQelData& t) {
    return t.stockCode.size() > 2 ? t.stockCode.substr(2) : std::string();
}

// Logs once and answers false when an index-watching task names no contract to trade.
bool HasTradedContract(TriggerContext& engine, const TQelData& t, const std::string& contract) {
    if (!contract.empty()) return true;
    engine.LogOnce(t.id, "紧盯任务没有交易合约:" + t.id);
    return false;
}

// Sells the traded contract at the watched code's last price less the float
// difference, when `fires` holds.
void SellTrendWhen(TriggerContext& engine, const TQelDataPtr& task, float x, bool fires) {
    const TQelData& t = *task;
    std::string contract = TrendSaleContract(t);
    if (!HasTradedContract(engine, t, contract) || !fires) return;
    // x was read from the same cache an instant ago; it stands in should the
    // quote have been dropped since, so the order never goes out at the
    // float difference alone.
    const float watched = NonZeroOr(engine.LastPrice(t.code), x);
    FireAt(engine, task, kSaleSide, watched, std::move(contract));
}

}  // namespace

void CheckAlertBuy(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckAlert(engine, task, x, kBuySide); }
void CheckAlertSale(TriggerContext& engine, const TQelDataPtr& task, float x) { CheckAlert(engine, task, x, kSaleSide); }

void CheckTrendBuy(TriggerContext& engine, const TQelDataPtr& task, float x) {
    const TQelData& t = *task;
    if (!HasTradedContract(engine, t, t.stockCode)) return;
    if (!HeadingOf(t.direction).Past(x, t.buyPrice)) return;
    FireAt(engine, task, kBuySide, x, t.stockCode);
}

void CheckTrendSaleCross(TriggerContext& engine, const TQelDataPtr& task, float x) {
    SellTrendWhen(engine, task, x, HeadingOf(task->direction).Past(x, task->salePrice));
}

void CheckTrendSaleFall(TriggerContext& engine, const TQelDataPtr& task, float x) {
    SellTrendWhen(engine, task, x, IsBelow(x, task->salePrice));
}

void CheckTrendSaleRise(TriggerContext& engine, const TQelDataPtr& task, float x) {
    SellTrendWhen(engine, task, x, IsAbove(x, task->salePrice));
}

void CheckTrendSale(TriggerContext& engine, const TQelDataPtr& task, float x) {
    const char policy = task->stockCode.empty() ? '\0' : task->stockCode.front();
    if (policy == '1') {
        CheckTrendSaleCross(engine, task, x);
    } else if (policy == '2') {
        CheckTrendSaleFall(engine, task, x);
    } else {
        CheckTrendSaleRise(engine, task, x);
    }
}

}  // namespace lingchuan
