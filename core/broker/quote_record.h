#pragma once
// One snapshot of a contract's market data, made from one CTP depth record by
// the market-data client. A snapshot is never changed once it is in the quote
// cache: readers share it, and it stays valid for them after the cache has
// replaced or dropped it.
#include <cstdint>
#include <memory>
#include <string>

namespace lingchuan {

struct TQelKLData {
    std::string tradingDay;    // at most 8 characters
    std::string instrumentId;  // at most 30 characters; the cache key
    float openPrice = 0;
    float highestPrice = 0;
    float lowestPrice = 0;
    float lastPrice = 0;           // what the engine trades on; 0 means unset
    float preSettlementPrice = 0;  // shown by the dialogs as the previous close
    std::int32_t volume = 0;
    float upperLimitPrice = 0;
    float lowerLimitPrice = 0;
    float changeRate = 0;  // percent against the previous settlement
    float bidPrice1 = 0;
    std::int32_t bidVolume1 = 0;
    float askPrice1 = 0;
    std::int32_t askVolume1 = 0;
};

// A shared, read-only snapshot; empty when there is none.
using QuoteSnapshot = std::shared_ptr<const TQelKLData>;

}  // namespace lingchuan
