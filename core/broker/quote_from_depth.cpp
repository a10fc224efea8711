/*
 * Converts a depth-market-data record into the cache's quote record. It copies the contract code
 * and trading day as text and the volumes as they are, and narrows each price to a single through
 * ToSinglePrice. It then derives the change rate against the previous settlement from the narrowed
 * values.
 */
#include "core/broker/quote_from_depth.h"

#include <cmath>
#include <limits>

#include "core/broker/ctp_fields.h"

namespace lingchuan {

// Both tests map to 0. A NaN or an infinity fails isfinite, and the largest double, which is the
// API's no-value marker, exceeds the float maximum. Other values are rounded to the nearest
// single: 3456.2 becomes 3456.199951171875.
float ToSinglePrice(double price) {
    if (!std::isfinite(price) || std::fabs(price) > std::numeric_limits<float>::max()) return 0;
    return static_cast<float>(price);
}

// The record is built field by field, so any field not set here keeps the zero default from
// TQelKLData.
TQelKLData MakeQuoteRecord(const CThostFtdcDepthMarketDataField& depth) {
    TQelKLData quote;
    quote.instrumentId = FieldText(depth.InstrumentID);
    quote.tradingDay = FieldText(depth.TradingDay);
    quote.openPrice = ToSinglePrice(depth.OpenPrice);
    quote.highestPrice = ToSinglePrice(depth.HighestPrice);
    quote.lowestPrice = ToSinglePrice(depth.LowestPrice);
    quote.lastPrice = ToSinglePrice(depth.LastPrice);
    quote.preSettlementPrice = ToSinglePrice(depth.PreSettlementPrice);
    quote.upperLimitPrice = ToSinglePrice(depth.UpperLimitPrice);
    quote.lowerLimitPrice = ToSinglePrice(depth.LowerLimitPrice);
    quote.volume = depth.Volume;
    quote.bidPrice1 = ToSinglePrice(depth.BidPrice1);
    quote.askPrice1 = ToSinglePrice(depth.AskPrice1);
    quote.bidVolume1 = depth.BidVolume1;
    quote.askVolume1 = depth.AskVolume1;
    // From the two singles just stored. Without a last price (nothing
    // traded yet) there is no change to show, not a fall of 100 %.
    if (quote.preSettlementPrice != 0 && quote.lastPrice != 0) {
        const double last = quote.lastPrice;
        const double pre = quote.preSettlementPrice;
        // The arithmetic is done in double from the two stored singles and narrowed again through
        // ToSinglePrice. For example, last 3500 and pre-settlement 3400 give 100 * 100 / 3400,
        // about 2.94 percent.
        quote.changeRate = ToSinglePrice((last - pre) * 100 / pre);
    }
    return quote;
}

}  // namespace lingchuan
