/*
 * Parses the price file into extra contracts and a price path. Each line is split into fields. A
 * line starting with "instrument" declares a contract from key=value fields; any other line is a
 * price step. Every fault throws SimFrontError with the file and line from Where. A step's
 * contract must be built in or declared on an earlier line, because only contracts parsed so far
 * are searched.
 */
#include "platform/simfront/price_file.h"

#include <optional>

#include "platform/simfront/simfront_error.h"
#include "platform/simfront/text_lines.h"

namespace lingchuan::simfront {
namespace {

// Fields after the first are split at their first '=', so a value may itself contain '='. A
// repeated key overwrites the earlier value.
Instrument ParseInstrument(const TextLine &line, const std::string &where) {
    Instrument instrument;
    bool hasPreSettlement = false;
    for (std::size_t i = 1; i < line.fields.size(); ++i) {
        const std::string_view field = line.fields[i];
        const auto equals = field.find('=');
        if (equals == std::string_view::npos) throw SimFrontError(where + ": expected key=value, got " + std::string(field));
        const std::string_view key = field.substr(0, equals);
        const std::string_view value = field.substr(equals + 1);
        if (key == "code") {
            instrument.code = value;
        } else if (key == "exchange") {
            instrument.exchange = value;
        } else if (key == "name") {
            instrument.name = value;
        } else if (key == "tick") {
            instrument.priceTick = ParseDouble(value, where, "tick");
        } else if (key == "multiplier") {
            instrument.multiplier = ParseInt(value, where, "multiplier");
        } else if (key == "presettle") {
            instrument.preSettlement = ParseDouble(value, where, "presettle");
            hasPreSettlement = true;
        } else if (key == "limit") {
            instrument.limitRatio = ParseDouble(value, where, "limit");
        } else if (key == "margin") {
            instrument.marginRatio = ParseDouble(value, where, "margin");
        } else if (key == "index") {
            instrument.isIndex = ParseInt(value, where, "index") != 0;
        } else {
            throw SimFrontError(where + ": unknown key \"" + std::string(key) + "\"");
        }
    }
    // Code and exchange must be non-empty and at most 30 and 8 characters long.
    if (instrument.code.empty() || instrument.code.size() > 30) throw SimFrontError(where + ": code missing or too long");
    if (instrument.exchange.empty() || instrument.exchange.size() > 8) {
        throw SimFrontError(where + ": exchange missing or too long");
    }
    // Pre-settlement must be given explicitly (hasPreSettlement) and be above 0. There is no
    // fallback for it.
    if (!hasPreSettlement || instrument.preSettlement <= 0) throw SimFrontError(where + ": presettle must be above 0");
    if (instrument.priceTick <= 0) throw SimFrontError(where + ": tick must be above 0");
    if (instrument.multiplier <= 0) throw SimFrontError(where + ": multiplier must be above 0");
    // The limit ratio must lie strictly between 0 and 1, as in 0.08. The margin ratio may be 0 or
    // 1.
    if (instrument.limitRatio <= 0 || instrument.limitRatio >= 1) throw SimFrontError(where + ": limit must be in (0, 1)");
    if (instrument.marginRatio < 0 || instrument.marginRatio > 1) throw SimFrontError(where + ": margin must be in [0, 1]");
    // Without a name= key the code doubles as the name.
    if (instrument.name.empty()) instrument.name = instrument.code;
    // Limits are computed only after every check has passed, from the validated values.
    ComputeLimits(instrument);
    return instrument;
}

}  // namespace

BookSide ParseBookSide(std::string_view text, const std::string &where, const char *what) {
    // "-" is the only way to leave a side empty; a numeric 0 is refused below.
    if (text == "-") return BookSide{BookSide::Kind::kEmpty, 0};
    const double price = ParseDouble(text, where, what);
    if (price <= 0) throw SimFrontError(where + ": " + what + " must be above 0");
    return BookSide{BookSide::Kind::kPrice, price};
}

PriceFile ParsePriceFile(std::string_view text, const InstrumentTable &builtIn, const std::string &fileName) {
    PriceFile file;
    // Searches the built-in table, then file.instruments as filled so far. A contract declared on
    // a later line is therefore unknown to earlier steps.
    auto known = [&](std::string_view code) {
        if (builtIn.Find(code)) return true;
        for (const Instrument &instrument : file.instruments) {
            if (instrument.code == code) return true;
        }
        return false;
    };
    for (const TextLine &line : SplitTextLines(text)) {
        const std::string where = Where(fileName, line.number);
        const auto &f = line.fields;
        if (f[0] == "instrument") {
            file.instruments.push_back(ParseInstrument(line, where));
            continue;
        }
        // Two fields leave both book sides at kAroundLast (last minus or plus one tick); four give
        // both sides. Three fields, or five or more, are refused.
        if (f.size() != 2 && f.size() != 4) throw SimFrontError(where + ": expected <contract> <last> [<bid> <ask>]");
        if (!known(f[0])) throw SimFrontError(where + ": unknown contract \"" + std::string(f[0]) + "\"");
        PriceStep step;
        step.contract = f[0];
        step.last = ParseDouble(f[1], where, "last price");
        if (step.last <= 0) throw SimFrontError(where + ": last price must be above 0");
        if (f.size() == 4) {
            step.bid = ParseBookSide(f[2], where, "bid");
            step.ask = ParseBookSide(f[3], where, "ask");
        }
        file.steps.push_back(std::move(step));
    }
    return file;
}

PriceFile LoadPriceFile(const std::string &path, const InstrumentTable &builtIn) {
    return ParsePriceFile(ReadWholeFile(path), builtIn, path);
}

}  // namespace lingchuan::simfront
