// The accounts file and the price file: what they hold, and the line a fault is reported on.
#include <string>

#include <gtest/gtest.h>

#include "platform/simfront/accounts_file.h"
#include "platform/simfront/price_file.h"
#include "platform/simfront/simfront_error.h"

namespace lingchuan::simfront {
namespace {

// Parses account and price text with ParseAccounts and ParsePriceFile, both checked against the
// built-in contract table, and checks the limits that table computes. Faulty input must throw
// SimFrontError with a message naming the file kind and line, such as accounts:2:. Each test looks
// for its expected text anywhere in the message, so more detail may follow it.
const InstrumentTable kBuiltIn = InstrumentTable::BuiltIn();

TEST(AccountsFile, ReadsAccountsAndPositions) {
    // Comment lines, blank lines and trailing # comments are skipped; each position line attaches
    // to the already listed account with the same broker and investor.
    const auto accounts = ParseAccounts(
        "# demo\n"
        "account 9999 000001 pw 1000000.5\n"
        "\n"
        "position 9999 000001 rb2501 long 2 3490   # with a price\n"
        "position 9999 000001 m2501 short 1\n"
        "account 8888 000002 other 0\n",
        kBuiltIn);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].broker, "9999");
    EXPECT_EQ(accounts[0].password, "pw");
    EXPECT_DOUBLE_EQ(accounts[0].funds, 1000000.5);
    ASSERT_EQ(accounts[0].positions.size(), 2u);
    EXPECT_TRUE(accounts[0].positions[0].isLong);
    // An explicit price on the position line becomes the average price.
    EXPECT_DOUBLE_EQ(accounts[0].positions[0].averagePrice, 3490);
    EXPECT_FALSE(accounts[0].positions[1].isLong);
    // Without a price, the contract's pre-settlement price is used instead.
    EXPECT_DOUBLE_EQ(accounts[0].positions[1].averagePrice, kBuiltIn.Find("m2501")->preSettlement);
    // The 8888 account, with funds of 0, is accepted and holds no positions.
    EXPECT_TRUE(accounts[1].positions.empty());
}

TEST(AccountsFile, NamesTheLineOfEachFault) {
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"acount 1 2 3 4\n", "accounts:1: unknown record"},
        {"account 1 2 3\n", "accounts:1: account needs"},
        {"account 1 2 3 lots\n", "accounts:1: funds \"lots\" is not a number"},
        {"account 1 2 3 -5\n", "accounts:1: funds are negative"},
        {"account 12345678901 2 3 4\n", "accounts:1: broker is longer"},
        {"account 1 2 3 4\naccount 1 2 x 5\n", "accounts:2: account listed twice"},
        {"position 1 2 rb2501 long 1\n", "accounts:1: position of an account not listed"},
        {"account 1 2 3 4\nposition 1 2 zz999 long 1\n", "accounts:2: unknown contract \"zz999\""},
        {"account 1 2 3 4\nposition 1 2 rb2501 flat 1\n", "accounts:2: side must be long or short"},
        {"account 1 2 3 4\nposition 1 2 rb2501 long 0\n", "accounts:2: volume must be above 0"},
        {"account 1 2 3 4\nposition 1 2 rb2501 long 1.5\n", "accounts:2: volume \"1.5\" is not a whole number"},
    };
    for (const auto &c : cases) {
        try {
            ParseAccounts(c.text, kBuiltIn);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SimFrontError &error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << c.text << " -> " << error.what();
        }
    }
}

TEST(AccountsFile, MissingFileIsAnError) {
    // A path that cannot be opened throws the same error type as a parse fault.
    EXPECT_THROW(LoadAccountsFile("/nonexistent/accounts.txt", kBuiltIn), SimFrontError);
}

TEST(PriceFile, ReadsContractsAndThePath) {
    // An instrument line defines a contract that later lines of the same file can use. Each price
    // line is one step holding the last price and optionally a bid and an ask, where - leaves that
    // side empty.
    const PriceFile file = ParsePriceFile(
        "instrument code=ni2501 exchange=SHFE tick=10 multiplier=1 presettle=130000 limit=0.08 name=沪镍2501\n"
        "ni2501 130050\n"
        "rb2501 3502 3501 -\n"
        "rb2501 3503 - 3504\n",
        kBuiltIn);
    ASSERT_EQ(file.instruments.size(), 1u);
    const Instrument &nickel = file.instruments[0];
    EXPECT_EQ(nickel.name, "沪镍2501");
    // 130000 × 1.08 = 140400 and 130000 × 0.92 = 119600, both already whole ticks of 10.
    EXPECT_DOUBLE_EQ(nickel.upperLimit, 140400);
    EXPECT_DOUBLE_EQ(nickel.lowerLimit, 119600);
    // The instrument line is not a step, so three price lines give three steps.
    ASSERT_EQ(file.steps.size(), 3u);
    // A line with only a last price leaves the bid as kAroundLast rather than a fixed price.
    EXPECT_EQ(file.steps[0].bid.kind, BookSide::Kind::kAroundLast);
    EXPECT_EQ(file.steps[1].bid.kind, BookSide::Kind::kPrice);
    EXPECT_DOUBLE_EQ(file.steps[1].bid.price, 3501);
    EXPECT_EQ(file.steps[1].ask.kind, BookSide::Kind::kEmpty);
    EXPECT_EQ(file.steps[2].bid.kind, BookSide::Kind::kEmpty);
}

TEST(PriceFile, NamesTheLineOfEachFault) {
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"zz999 100\n", "prices:1: unknown contract"},
        {"rb2501\n", "prices:1: expected <contract> <last>"},
        {"rb2501 -1\n", "prices:1: last price must be above 0"},
        {"rb2501 3500 3499\n", "prices:1: expected <contract> <last>"},
        {"rb2501 3500 x -\n", "prices:1: bid \"x\" is not a number"},
        {"instrument code=x1 exchange=SHFE tick=1 multiplier=1\n", "prices:1: presettle must be above 0"},
        {"instrument code=x1 exchange=SHFE tick=0 multiplier=1 presettle=5\n", "prices:1: tick must be above 0"},
        {"instrument code=x1 exchange=SHFE presettle=5 colour=red\n", "prices:1: unknown key"},
        {"instrument code=x1 exchange=SHFE presettle=5 limit=1.5\n", "prices:1: limit must be in (0, 1)"},
        {"instrument exchange=SHFE presettle=5\n", "prices:1: code missing"},
    };
    // A price line must have two or four fields, so three are refused with the same message as
    // one.
    for (const auto &c : cases) {
        try {
            ParsePriceFile(c.text, kBuiltIn);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SimFrontError &error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << c.text << " -> " << error.what();
        }
    }
}

TEST(InstrumentTable, LimitsAreWholeTicksInsideTheBand) {
    const Instrument *rebar = kBuiltIn.Find("rb2501");
    ASSERT_NE(rebar, nullptr);
    EXPECT_DOUBLE_EQ(rebar->upperLimit, 3745);  // 3500 * 1.07
    // 3500 × 0.93.
    EXPECT_DOUBLE_EQ(rebar->lowerLimit, 3255);
    const Instrument *index = kBuiltIn.Find("1A0001");
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(index->isIndex);
    Instrument odd{"x1", "SHFE", "x1", 0.2, 1, 101, 0.05, 0.1, false, 0, 0};
    // With 101 and a 5% band, the raw limits are 106.05 and 95.95. The upper rounds down and the
    // lower rounds up to a whole tick, so both stay inside the band.
    ComputeLimits(odd);
    // EXPECT_NEAR, since multiples of 0.2 are not exact in binary floating point.
    EXPECT_NEAR(odd.upperLimit, 106, 1e-9);  // 106.05 down to a whole tick
    EXPECT_NEAR(odd.lowerLimit, 96, 1e-9);   // 95.95 up to a whole tick
}

}  // namespace
}  // namespace lingchuan::simfront
