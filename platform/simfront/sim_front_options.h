#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/simfront/accounts_file.h"
#include "platform/simfront/instrument_table.h"
#include "platform/simfront/price_file.h"

namespace lingchuan::simfront {

struct SimFrontOptions {
    // 0 picks a free port. Every port is on 127.0.0.1 only.
    std::uint16_t tradePort = 0;
    std::uint16_t mdPort = 0;
    std::uint16_t controlPort = 0;
    bool controlChannel = true;

    std::vector<AccountSeed> accounts;
    // Contracts beyond the built-in table (from the price file).
    std::vector<Instrument> instruments;
    // Replayed one step per tick interval; when empty and a seed is given, the
    // contracts in play walk at random.
    std::vector<PriceStep> pricePath;
    std::optional<std::uint32_t> randomSeed;

    std::chrono::milliseconds tickInterval{500};
    std::chrono::milliseconds heartbeatInterval{5000};
    // Sent as the login answer's maximum order reference when set (cut to 12
    // characters); otherwise the highest reference the account used today.
    std::optional<std::string> maxOrderRef;
    // "yyyymmdd"; empty = today.
    std::string tradingDay;
    int frontId = 1;
};

// The built-in contracts plus the given ones (which replace built-in ones of the same code).
InstrumentTable BuildInstrumentTable(const std::vector<Instrument> &extra);

}  // namespace lingchuan::simfront
