#pragma once
// The prices of simfront's contracts: a replayed price path, a seeded random
// walk, or prices set from outside, and the depth-market-data snapshot of each.
#include <cfloat>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "platform/simfront/instrument_table.h"
#include "platform/simfront/price_file.h"

namespace lingchuan::simfront {

// The API's marker for a price that has no value (an empty side of the book).
inline constexpr double kNoValue = DBL_MAX;

struct Quote {
    double last = 0;
    double bid = kNoValue;
    double ask = kNoValue;
    int bidVolume = 0;
    int askVolume = 0;
    double open = kNoValue;
    double high = kNoValue;
    double low = kNoValue;
    int volume = 0;
    double turnover = 0;
    double openInterest = 0;
};

class Market {
public:
    // `instruments` must outlive the market. Without a path and with a seed,
    // Step walks the active contracts at random.
    Market(const InstrumentTable &instruments, std::vector<PriceStep> path, std::optional<std::uint32_t> seed);

    // Sets a contract's prices; false when the contract is unknown.
    bool Apply(const PriceStep &step);
    // One tick of time: the next line of the path, or one random step of each
    // active contract. Returns the contracts whose prices changed.
    std::vector<std::string> Step(const std::vector<std::string> &active);

    // The contract's quote; a contract that has not moved yet stands at its
    // pre-settlement price.
    const Quote &QuoteOf(const Instrument &instrument);

    CThostFtdcDepthMarketDataField Snapshot(const Instrument &instrument, const std::string &tradingDay,
                                            std::chrono::system_clock::time_point now);

private:
    void Trade(const Instrument &instrument, Quote &quote, double price, int lots);

    const InstrumentTable &instruments_;
    std::vector<PriceStep> path_;
    std::size_t nextStep_ = 0;
    std::optional<std::mt19937> random_;
    std::map<std::string, Quote> quotes_;
};

}  // namespace lingchuan::simfront
