/*
 * Parses the accounts file text line by line into AccountSeed values. Account lines create
 * accounts, and position lines attach positions to an account listed earlier, after checking the
 * contract against the instrument table. Any fault throws SimFrontError naming the file and the
 * line. LoadAccountsFile reads the whole file and hands the text to ParseAccounts.
 */
#include "platform/simfront/accounts_file.h"

#include "platform/simfront/simfront_error.h"
#include "platform/simfront/text_lines.h"

namespace lingchuan::simfront {
namespace {

// Linear search on broker and investor together; the pointer returned points into the vector.
AccountSeed *FindAccount(std::vector<AccountSeed> &accounts, std::string_view broker, std::string_view investor) {
    for (AccountSeed &account : accounts) {
        if (account.broker == broker && account.investor == investor) return &account;
    }
    return nullptr;
}

// The length is counted in bytes, so a multibyte character counts more than once toward maxLength.
void CheckWidth(std::string_view text, std::size_t maxLength, const std::string &where, const char *what) {
    if (text.size() > maxLength) {
        throw SimFrontError(where + ": " + what + " is longer than " + std::to_string(maxLength) + " characters");
    }
}

}  // namespace

std::vector<AccountSeed> ParseAccounts(std::string_view text, const InstrumentTable &instruments,
                                       const std::string &fileName) {
    std::vector<AccountSeed> accounts;
    for (const TextLine &line : SplitTextLines(text)) {
        const std::string where = Where(fileName, line.number);
        const auto &f = line.fields;
        if (f[0] == "account") {
            if (f.size() != 5) throw SimFrontError(where + ": account needs broker, investor, password and funds");
            // The widths of the CTP fields, less their NUL.
            CheckWidth(f[1], 10, where, "broker");
            CheckWidth(f[2], 12, where, "investor");
            CheckWidth(f[3], 40, where, "password");
            // A duplicate needs both broker and investor to match; the same investor under two
            // different brokers is allowed.
            if (FindAccount(accounts, f[1], f[2])) throw SimFrontError(where + ": account listed twice");
            AccountSeed account{std::string(f[1]), std::string(f[2]), std::string(f[3]),
                                ParseDouble(f[4], where, "funds"), {}};
            // Zero funds are accepted; only a negative value is refused.
            if (account.funds < 0) throw SimFrontError(where + ": funds are negative");
            accounts.push_back(std::move(account));
        } else if (f[0] == "position") {
            if (f.size() != 6 && f.size() != 7) {
                throw SimFrontError(where + ": position needs broker, investor, contract, long|short and volume");
            }
            AccountSeed *account = FindAccount(accounts, f[1], f[2]);
            // Only accounts already parsed are searched, so a position line must come after its
            // account line.
            if (!account) throw SimFrontError(where + ": position of an account not listed above");
            const Instrument *instrument = instruments.Find(f[3]);
            if (!instrument) throw SimFrontError(where + ": unknown contract \"" + std::string(f[3]) + "\"");
            if (f[4] != "long" && f[4] != "short") throw SimFrontError(where + ": side must be long or short");
            // The average price starts at the contract's pre-settlement price and is replaced only
            // when the seventh field is present. Example: "position 9999 000001 rb2501 long 2"
            // takes rb2501's pre-settlement price.
            PositionSeed position{std::string(f[3]), f[4] == "long", ParseInt(f[5], where, "volume"),
                                  instrument->preSettlement};
            // Volume is checked after parsing, so 0 and negative numbers are refused here.
            if (position.volume <= 0) throw SimFrontError(where + ": volume must be above 0");
            if (f.size() == 7) position.averagePrice = ParseDouble(f[6], where, "average price");
            account->positions.push_back(std::move(position));
        } else {
            throw SimFrontError(where + ": unknown record \"" + std::string(f[0]) + "\"");
        }
    }
    return accounts;
}

std::vector<AccountSeed> LoadAccountsFile(const std::string &path, const InstrumentTable &instruments) {
    return ParseAccounts(ReadWholeFile(path), instruments, path);
}

}  // namespace lingchuan::simfront
