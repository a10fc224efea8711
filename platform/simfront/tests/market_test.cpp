/*
 * Exercises Market over the built-in instrument table. Apply sets one contract's quote, and
 * Snapshot turns it into a depth-market record whose absent values are expected as DBL_MAX. Step
 * either replays a given path one quote per call or, with a seed and no path left, walks prices
 * within the contract's limits. Without a seed, Step moves nothing.
 */
#include <gtest/gtest.h>

#include "platform/simfront/market.h"

namespace lingchuan::simfront {
namespace {

const auto kNow = std::chrono::system_clock::now();

TEST(Market, EmptyBookSidesCarryTheNoValueMarker) {
    const InstrumentTable table = InstrumentTable::BuiltIn();
    Market market(table, {}, std::nullopt);
    // The ask side is given as kEmpty while the bid carries a price; Apply reports true because
    // the code is in the table.
    ASSERT_TRUE(market.Apply({"rb2501", 3502, {BookSide::Kind::kPrice, 3501}, {BookSide::Kind::kEmpty, 0}}));
    const auto data = market.Snapshot(*table.Find("rb2501"), "20240603", kNow);
    EXPECT_EQ(data.LastPrice, 3502);
    EXPECT_EQ(data.BidPrice1, 3501);
    // An empty side shows DBL_MAX as its price and 0 as its volume, not a zero price.
    EXPECT_EQ(data.AskPrice1, DBL_MAX);
    EXPECT_EQ(data.AskVolume1, 0);
    EXPECT_EQ(data.BidPrice2, DBL_MAX);
    EXPECT_EQ(data.SettlementPrice, DBL_MAX);
    EXPECT_EQ(data.UpperLimitPrice, 3745);
    EXPECT_STREQ(data.TradingDay, "20240603");
    EXPECT_STREQ(data.InstrumentID, "rb2501");
    EXPECT_STREQ(data.ExchangeID, "SHFE");
    EXPECT_EQ(data.Volume, 1);
    // A code that is not in the table is refused with false rather than added.
    EXPECT_FALSE(market.Apply({"zz999", 1, {}, {}}));
}

TEST(Market, UntouchedContractStandsAtItsPreSettlement) {
    const InstrumentTable table = InstrumentTable::BuiltIn();
    Market market(table, {}, std::nullopt);
    const auto data = market.Snapshot(*table.Find("m2501"), "20240603", kNow);
    EXPECT_EQ(data.LastPrice, 3200);
    EXPECT_EQ(data.BidPrice1, 3199);
    EXPECT_EQ(data.AskPrice1, 3201);
    EXPECT_EQ(data.OpenPrice, DBL_MAX);  // nothing traded yet
}

TEST(Market, ReplaysThePathOneLinePerStepThenHolds) {
    const InstrumentTable table = InstrumentTable::BuiltIn();
    // A two-quote path and a seed of 7 are both given; the path is replayed first, one quote per
    // Step, each call returning the code it moved.
    Market market(table, {{"rb2501", 3501, {}, {}}, {"m2501", 3190, {}, {}}}, 7);
    EXPECT_EQ(market.Step({"rb2501"}), std::vector<std::string>{"rb2501"});
    EXPECT_EQ(market.Step({"rb2501"}), std::vector<std::string>{"m2501"});
    // Once the path is used up, Step returns nothing even though a seed was given, and the last
    // quote stays in place.
    EXPECT_TRUE(market.Step({"rb2501"}).empty());  // a replayed path does not walk afterwards
    EXPECT_EQ(market.QuoteOf(*table.Find("rb2501")).last, 3501);
}

TEST(Market, RandomWalkIsSeededAndStaysWithinTheLimits) {
    const InstrumentTable table = InstrumentTable::BuiltIn();
    // Two markets with the same seed must produce the same walk, which the loop checks step by
    // step alongside the limit bounds.
    Market first(table, {}, 42);
    Market second(table, {}, 42);
    const Instrument &rebar = *table.Find("rb2501");
    for (int i = 0; i < 2000; ++i) {
        first.Step({"rb2501"});
        second.Step({"rb2501"});
        const double last = first.QuoteOf(rebar).last;
        ASSERT_GE(last, rebar.lowerLimit);
        ASSERT_LE(last, rebar.upperLimit);
        ASSERT_EQ(last, second.QuoteOf(rebar).last);
    }
    // No path and no seed, so Step has nothing to move and returns an empty list.
    Market still(table, {}, std::nullopt);
    EXPECT_TRUE(still.Step({"rb2501"}).empty());
}

}  // namespace
}  // namespace lingchuan::simfront
