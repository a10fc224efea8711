/*
 * Keeps one quote per contract and turns it into depth-market-data snapshots. Prices arrive in
 * three ways: Apply sets them directly, Step replays the next line of the path on each call, or,
 * only when there is no path and a seed was given, Step walks the active contracts at random.
 * Every applied price counts as a trade through Trade, which updates open, high, low, volume and
 * turnover. QuoteOf creates a quote at pre-settlement on first use, so Step and Snapshot always
 * have a starting price for contracts that never moved.
 */
#include "platform/simfront/market.h"

#include <algorithm>

#include "platform/simfront/clock_text.h"
#include "platform/simfront/field_text.h"

namespace lingchuan::simfront {
namespace {

// Volume shown on a top-of-book side that holds a price. An empty side shows 0.
constexpr int kBookVolume = 10;

// For kAroundLast the caller passes the price. Apply passes last minus or plus one tick, so last
// 3500 with tick 1 gives 3499 / 3501.
void PlaceSide(double &side, int &volume, const BookSide &given, double aroundLast) {
    switch (given.kind) {
    case BookSide::Kind::kAroundLast:
        side = aroundLast;
        volume = kBookVolume;
        break;
    case BookSide::Kind::kEmpty:
        side = kNoValue;
        volume = 0;
        break;
    case BookSide::Kind::kPrice:
        side = given.price;
        volume = kBookVolume;
        break;
    }
}

}  // namespace

Market::Market(const InstrumentTable &instruments, std::vector<PriceStep> path, std::optional<std::uint32_t> seed)
    : instruments_(instruments), path_(std::move(path)) {
    if (seed) random_.emplace(*seed);
}

// The first trade sets open. High and low start at kNoValue, so the first trade sets both.
// Turnover includes the multiplier: 1 lot at 3500 with multiplier 10 adds 35000.
void Market::Trade(const Instrument &instrument, Quote &quote, double price, int lots) {
    quote.last = price;
    if (quote.open == kNoValue) quote.open = price;
    quote.high = quote.high == kNoValue ? price : std::max(quote.high, price);
    quote.low = quote.low == kNoValue ? price : std::min(quote.low, price);
    quote.volume += lots;
    quote.turnover += price * lots * instrument.multiplier;
}

// An unknown contract leaves every quote untouched. For a known one, last and both sides of the
// book are set from the step.
bool Market::Apply(const PriceStep &step) {
    const Instrument *instrument = instruments_.Find(step.contract);
    if (!instrument) return false;
    Quote &quote = quotes_[instrument->code];
    Trade(*instrument, quote, step.last, 1);
    PlaceSide(quote.bid, quote.bidVolume, step.bid, step.last - instrument->priceTick);
    PlaceSide(quote.ask, quote.askVolume, step.ask, step.last + instrument->priceTick);
    return true;
}

// While the path lasts, each call takes exactly one step, so at most one contract changes. The
// result is empty when that step's contract is unknown.
std::vector<std::string> Market::Step(const std::vector<std::string> &active) {
    std::vector<std::string> changed;
    if (nextStep_ < path_.size()) {
        const PriceStep &step = path_[nextStep_++];
        if (Apply(step)) changed.push_back(step.contract);
        return changed;
    }
    // Once a non-empty path is used up, Step changes nothing. The walk runs only with an empty
    // path and a seed.
    if (!path_.empty() || !random_) return changed;
    std::uniform_int_distribution<int> move(-1, 1);
    std::uniform_int_distribution<int> lots(1, 20);
    for (const std::string &code : active) {
        const Instrument *instrument = instruments_.Find(code);
        if (!instrument) continue;
        const Quote &now = QuoteOf(*instrument);
        // The move is -1, 0 or +1 tick, so last 3500 with tick 1 becomes 3499, 3500 or 3501,
        // clamped to the day's limits.
        double price = now.last + move(*random_) * instrument->priceTick;
        price = std::clamp(price, instrument->lowerLimit, instrument->upperLimit);
        PriceStep step{code, price, {}, {}};
        Apply(step);
        // Apply already counted one lot, so adding lots-1 makes the volume grow by 1 to 20 per
        // step. Turnover grows by the one lot only.
        quotes_[code].volume += lots(*random_) - 1;
        changed.push_back(code);
    }
    return changed;
}

// On first lookup a quote is created at pre-settlement, with the book one tick either side at
// kBookVolume each. Open, high and low stay kNoValue until a trade.
const Quote &Market::QuoteOf(const Instrument &instrument) {
    auto found = quotes_.find(instrument.code);
    if (found != quotes_.end()) return found->second;
    Quote &quote = quotes_[instrument.code];
    quote.last = instrument.preSettlement;
    quote.bid = instrument.preSettlement - instrument.priceTick;
    quote.ask = instrument.preSettlement + instrument.priceTick;
    quote.bidVolume = kBookVolume;
    quote.askVolume = kBookVolume;
    return quote;
}

// QuoteOf runs first, so a contract that never moved still reports pre-settlement as its last
// price.
CThostFtdcDepthMarketDataField Market::Snapshot(const Instrument &instrument, const std::string &tradingDay,
                                                std::chrono::system_clock::time_point now) {
    const Quote &quote = QuoteOf(instrument);
    CThostFtdcDepthMarketDataField data{};
    SetField(data.TradingDay, tradingDay);
    SetField(data.InstrumentID, instrument.code);
    SetField(data.ExchangeID, instrument.exchange);
    SetField(data.ExchangeInstID, instrument.code);
    data.LastPrice = quote.last;
    data.PreSettlementPrice = instrument.preSettlement;
    data.PreClosePrice = instrument.preSettlement;
    data.PreOpenInterest = quote.openInterest;
    data.OpenPrice = quote.open;
    data.HighestPrice = quote.high;
    data.LowestPrice = quote.low;
    data.Volume = quote.volume;
    data.Turnover = quote.turnover;
    data.OpenInterest = quote.openInterest;
    data.ClosePrice = kNoValue;
    data.SettlementPrice = kNoValue;
    data.UpperLimitPrice = instrument.upperLimit;
    data.LowerLimitPrice = instrument.lowerLimit;
    data.PreDelta = 0;
    data.CurrDelta = kNoValue;

    SetField(data.UpdateTime, TimeText(now));
    // The millisecond part of `now`, 0 to 999.
    data.UpdateMillisec = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    SetField(data.ActionDay, DateText(now));

    data.BidPrice1 = quote.bid;
    data.BidVolume1 = quote.bidVolume;
    data.AskPrice1 = quote.ask;
    data.AskVolume1 = quote.askVolume;
    // Only one level of depth is kept, so levels 2 to 5 are marked as having no value.
    for (double *price : {&data.BidPrice2, &data.AskPrice2, &data.BidPrice3, &data.AskPrice3, &data.BidPrice4,
                          &data.AskPrice4, &data.BidPrice5, &data.AskPrice5}) {
        *price = kNoValue;
    }
    // Turnover carries the multiplier, so one lot at 3500 with multiplier 10 gives 35000 here.
    // With no volume the field is kNoValue.
    data.AveragePrice = quote.volume > 0 ? quote.turnover / quote.volume : kNoValue;
    return data;
}

}  // namespace lingchuan::simfront
