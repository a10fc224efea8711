/*
 * Holds the simulator's contracts in a vector searched linearly by code. BuiltIn fills it from
 * fixed rows and computes each contract's price limits, and Put adds a contract or replaces the
 * one with the same code. InstrumentRecord turns one contract into the CTP instrument-query
 * record, with its name converted to GBK. Find returns pointers into the vector, so a Put that
 * appends can invalidate pointers taken earlier.
 */
#include "platform/simfront/instrument_table.h"

#include <cmath>
#include <utility>

#include "platform/simfront/field_text.h"
#include "platform/simfront/gbk_text.h"

namespace lingchuan::simfront {

void ComputeLimits(Instrument &instrument) {
    // A tick of zero or less is treated as 1.
    const double tick = instrument.priceTick > 0 ? instrument.priceTick : 1;
    const double up = instrument.preSettlement * (1 + instrument.limitRatio);
    const double down = instrument.preSettlement * (1 - instrument.limitRatio);
    // The small allowance keeps a limit that is a whole number of ticks from
    // losing one tick to rounding error.
    instrument.upperLimit = std::floor(up / tick + 1e-9) * tick;
    instrument.lowerLimit = std::ceil(down / tick - 1e-9) * tick;
}

CThostFtdcInstrumentField InstrumentRecord(const Instrument &instrument) {
    CThostFtdcInstrumentField record{};
    SetField(record.InstrumentID, instrument.code);
    SetField(record.ExchangeID, instrument.exchange);
    SetField(record.InstrumentName, Utf8ToGbk(instrument.name));
    SetField(record.ExchangeInstID, instrument.code);
    // The product is the contract code without its month digits.
    const auto digits = instrument.code.find_first_of("0123456789");
    // "cu2501" gives "cu" and "SR501" gives "SR"; a code without digits keeps its whole text,
    // because substr with npos takes everything, and an index keeps its code too.
    SetField(record.ProductID, instrument.isIndex ? instrument.code : instrument.code.substr(0, digits));
    // Indexes are spot and not trading, so the query shows them as taking no orders.
    record.ProductClass = instrument.isIndex ? THOST_FTDC_PC_Spot : THOST_FTDC_PC_Futures;
    // Every contract gets the same volume bounds of 1 to 1000 for market and limit orders.
    record.MaxMarketOrderVolume = 1000;
    record.MinMarketOrderVolume = 1;
    record.MaxLimitOrderVolume = 1000;
    record.MinLimitOrderVolume = 1;
    record.VolumeMultiple = instrument.multiplier;
    record.PriceTick = instrument.priceTick;
    record.InstLifePhase = THOST_FTDC_IP_Started;
    record.IsTrading = instrument.isIndex ? 0 : 1;
    record.PositionType = THOST_FTDC_PT_Gross;
    record.PositionDateType = THOST_FTDC_PDT_UseHistory;
    record.LongMarginRatio = instrument.marginRatio;
    record.ShortMarginRatio = instrument.marginRatio;
    record.MaxMarginSideAlgorithm = THOST_FTDC_MMSA_NO;
    return record;
}

InstrumentTable InstrumentTable::BuiltIn() {
    struct Row {
        const char *code, *exchange, *name;
        double tick;
        int multiplier;
        double preSettlement, limitRatio, marginRatio;
        bool isIndex;
    };
    static const Row kRows[] = {
        {"cu2501", "SHFE", "沪铜2501", 10, 5, 75000, 0.07, 0.10, false},
        {"rb2501", "SHFE", "螺纹钢2501", 1, 10, 3500, 0.07, 0.10, false},
        {"au2412", "SHFE", "黄金2412", 0.02, 1000, 600, 0.07, 0.10, false},
        {"ag2412", "SHFE", "白银2412", 1, 15, 7500, 0.07, 0.10, false},
        {"m2501", "DCE", "豆粕2501", 1, 10, 3200, 0.06, 0.10, false},
        {"i2501", "DCE", "铁矿石2501", 0.5, 100, 800, 0.08, 0.12, false},
        {"SR501", "CZCE", "白糖501", 1, 10, 6000, 0.05, 0.08, false},
        {"TA501", "CZCE", "PTA501", 2, 5, 5000, 0.05, 0.08, false},
        {"IF2412", "CFFEX", "沪深300股指2412", 0.2, 300, 3900, 0.10, 0.12, false},
        {"000001", "SSE", "上证指数", 0.01, 1, 3000, 0.10, 0, true},
        {"1A0001", "SSE", "上证指数", 0.01, 1, 3000, 0.10, 0, true},
        {"399001", "SZSE", "深证成指", 0.01, 1, 9500, 0.10, 0, true},
        {"399005", "SZSE", "中小板指", 0.01, 1, 6000, 0.10, 0, true},
        {"399006", "SZSE", "创业板指", 0.01, 1, 1900, 0.10, 0, true},
        {"000300", "SSE", "沪深300", 0.01, 1, 3500, 0.10, 0, true},
        {"000016", "SSE", "上证50", 0.01, 1, 2500, 0.10, 0, true},
        {"000009", "SSE", "上证380", 0.01, 1, 5000, 0.10, 0, true},
    };
    InstrumentTable table;
    for (const Row &row : kRows) {
        // Positional initialization must follow the field order of Instrument; the two trailing
        // zeros are the limits, filled in next by ComputeLimits.
        Instrument instrument{row.code,         row.exchange,   row.name,       row.tick,    row.multiplier,
                              row.preSettlement, row.limitRatio, row.marginRatio, row.isIndex, 0, 0};
        ComputeLimits(instrument);
        table.instruments_.push_back(std::move(instrument));
    }
    return table;
}

// The first contract with the code wins; codes are kept unique by Put.
const Instrument *InstrumentTable::Find(std::string_view code) const {
    for (const Instrument &instrument : instruments_) {
        if (instrument.code == code) return &instrument;
    }
    return nullptr;
}

Instrument *InstrumentTable::FindMutable(std::string_view code) {
    // Reuses the const lookup; casting the const away is allowed because *this is not const here.
    return const_cast<Instrument *>(std::as_const(*this).Find(code));
}

void InstrumentTable::Put(Instrument instrument) {
    // A replacement keeps the contract's position in the table.
    if (Instrument *existing = FindMutable(instrument.code)) {
        *existing = std::move(instrument);
    } else {
        instruments_.push_back(std::move(instrument));
    }
}

}  // namespace lingchuan::simfront
