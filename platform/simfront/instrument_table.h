#pragma once
// The contracts simfront knows: a small built-in table of futures and of the
// stock indexes the desk watches, extended by the price file.
#include <string>
#include <string_view>
#include <vector>

#include "ThostFtdcUserApiStruct.h"

namespace lingchuan::simfront {

struct Instrument {
    std::string code;
    std::string exchange;
    std::string name;  // UTF-8
    double priceTick = 1;
    int multiplier = 1;
    double preSettlement = 0;
    double limitRatio = 0.05;  // the day's price limits: pre-settlement +/- this share
    double marginRatio = 0.1;
    bool isIndex = false;  // ticks, but takes no orders
    double upperLimit = 0;
    double lowerLimit = 0;
};

// Fills the day's limits from the pre-settlement price and the limit ratio,
// rounded inwards to whole ticks.
void ComputeLimits(Instrument &instrument);

// The contract as the instrument query answers it.
CThostFtdcInstrumentField InstrumentRecord(const Instrument &instrument);

class InstrumentTable {
public:
    static InstrumentTable BuiltIn();

    const Instrument *Find(std::string_view code) const;
    Instrument *FindMutable(std::string_view code);
    // Adds the contract, or replaces the one with its code.
    void Put(Instrument instrument);
    const std::vector<Instrument> &all() const { return instruments_; }

private:
    std::vector<Instrument> instruments_;
};

}  // namespace lingchuan::simfront
