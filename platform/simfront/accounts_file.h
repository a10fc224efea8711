#pragma once
// simfront's accounts file:
//
//   # account <broker> <investor> <password> <starting funds>
//   account 9999 000001 s3cret 1000000
//   # position <broker> <investor> <contract> long|short <volume> [<average price>]
//   position 9999 000001 rb2501 long 2 3490
//
// The investor code is also the user code of the login. Positions are
// yesterday's; their average price defaults to the contract's pre-settlement
// price.
#include <string>
#include <string_view>
#include <vector>

#include "platform/simfront/instrument_table.h"

namespace lingchuan::simfront {

struct PositionSeed {
    std::string contract;
    bool isLong = true;
    int volume = 0;
    double averagePrice = 0;
};

struct AccountSeed {
    std::string broker;
    std::string investor;
    std::string password;
    double funds = 0;
    std::vector<PositionSeed> positions;
};

// SimFrontError with the file name and the line on any fault: an unknown
// record, a missing or malformed field, a duplicate account, a position of an
// unknown account or contract, a negative volume or funds.
std::vector<AccountSeed> ParseAccounts(std::string_view text, const InstrumentTable &instruments,
                                       const std::string &fileName = "accounts");
std::vector<AccountSeed> LoadAccountsFile(const std::string &path, const InstrumentTable &instruments);

}  // namespace lingchuan::simfront
