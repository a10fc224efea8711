#pragma once
// simfront's price file: extra contracts, then a price path replayed one line
// per tick interval.
//
//   instrument code=ni2501 exchange=SHFE tick=10 multiplier=1 presettle=130000 [limit=0.08]
//              [margin=0.12] [name=沪镍2501] [index=1]
//   # <contract> <last> [<bid> <ask>]     "-" leaves that side of the book empty;
//   # without bid and ask the book is last -/+ one tick
//   rb2501 3500
//   rb2501 3502 3501 -
#include <string>
#include <string_view>
#include <vector>

#include "platform/simfront/instrument_table.h"

namespace lingchuan::simfront {

// One side of the book in a price change.
struct BookSide {
    enum class Kind { kAroundLast, kEmpty, kPrice };
    Kind kind = Kind::kAroundLast;
    double price = 0;
};

struct PriceStep {
    std::string contract;
    double last = 0;
    BookSide bid;
    BookSide ask;
};

struct PriceFile {
    std::vector<Instrument> instruments;
    std::vector<PriceStep> steps;
};

// Parses "-" (empty) or a price.
BookSide ParseBookSide(std::string_view text, const std::string &where, const char *what);

// SimFrontError with the file name and the line on any fault; the contracts of
// the path must be built in or declared in the file before they are used.
PriceFile ParsePriceFile(std::string_view text, const InstrumentTable &builtIn,
                         const std::string &fileName = "prices");
PriceFile LoadPriceFile(const std::string &path, const InstrumentTable &builtIn);

}  // namespace lingchuan::simfront
