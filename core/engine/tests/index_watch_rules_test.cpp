// The index-watching kinds (100, 101): the watched code's price decides, the
// order goes to the contract named in stockCode.
#include <gtest/gtest.h>

#include <string>

#include "core/engine/trigger_rules.h"
#include "core/tasks/strategy_kinds.h"
#include "core/testing/recording_trigger_context.h"

namespace lingchuan {
namespace {

using testing::RecordingTriggerContext;

// Builds an index-watching task on the watched code 000300 with a float of 0.2. The level goes
// into buyPrice for the buy kind and into salePrice for the sale kind, so one helper serves both.
TQelDataPtr IndexTask(int kind, const std::string& direction, float level, const std::string& stockCode) {
    auto t = std::make_shared<TQelData>();
    t->id = "20261216009";
    t->kind = kind;
    t->code = "000300";
    t->name = "沪深300";
    t->amount = 1;
    t->floatPrice = 0.2f;
    t->direction = direction;
    (kind == kIndexBuy ? t->buyPrice : t->salePrice) = level;
    // stockCode names the traded contract; the sale rows put a policy number and a bar in front of
    // it, as in "2|IF1212".
    t->stockCode = stockCode;
    t->indexFlag = 1;
    return t;
}

// One table row: the task's kind, direction and stockCode, the price x the pass reads, and whether
// exactly one order is expected.
struct IndexCase {
    const char* name;
    int kind;
    const char* direction;
    const char* stockCode;
    float x;
    bool fires;
};

TEST(IndexWatchRulesTest, WhenTheyFireAndWhatTheyTrade) {
    // All rows run against a level of 3000. Policy 1 follows the direction, policy 2 fires only on
    // a fall below, policy 3 only on a rise above, and any other policy on a rise above. A price a
    // hair above 3000 counts as at the level and does not fire the upward buy.
    const IndexCase cases[] = {
        {"buy upward, above", kIndexBuy, "向上", "IF1212", 3000.5f, true},
        {"buy upward, at the level", kIndexBuy, "向上", "IF1212", 3000.00005f, false},
        {"buy downward, below", kIndexBuy, "向下", "IF1212", 2999.5f, true},
        {"buy downward, above", kIndexBuy, "", "IF1212", 3001, false},
        {"sale policy 1 upward, above", kIndexSale, "向上", "1|IF1212", 3001, true},
        {"sale policy 1 downward, above", kIndexSale, "向下", "1|IF1212", 3001, false},
        {"sale policy 1 downward, below", kIndexSale, "向下", "1|IF1212", 2999, true},
        {"sale policy 2 falls below", kIndexSale, "向上", "2|IF1212", 2999, true},
        {"sale policy 2 ignores a rise", kIndexSale, "向上", "2|IF1212", 3001, false},
        {"sale policy 3 rises above", kIndexSale, "向下", "3|IF1212", 3001, true},
        {"sale policy 3 ignores a fall", kIndexSale, "向下", "3|IF1212", 2999, false},
        {"sale any other policy rises above", kIndexSale, "", "x|IF1212", 3001, true},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTriggerContext engine;
        TQelDataPtr t = IndexTask(c.kind, c.direction, 3000, c.stockCode);
        // The watched code's cached price equals the price read, so pricing from the cache and
        // from x agree here.
        engine.lastPrices[t->code] = c.x;
        // RunTriggerRule returns true for every row; only the recorded events tell whether the
        // rule fired.
        ASSERT_TRUE(RunTriggerRule(engine, t, c.x));
        const auto events = engine.TakeEvents();
        ASSERT_EQ(events.size(), c.fires ? 1u : 0u);
        if (!c.fires) continue;
        EXPECT_EQ(events[0].code, "IF1212");
        EXPECT_EQ(events[0].side, c.kind == kIndexBuy ? OrderSide::kBuy : OrderSide::kSale);
        // A buy is priced at x plus the float and a sale at x less it; the first row gives 3000.5
        // + 0.2 = 3000.7.
        EXPECT_NEAR(events[0].price, c.kind == kIndexBuy ? c.x + 0.2f : c.x - 0.2f, 1e-3);
        EXPECT_TRUE(events[0].recordPrice);
        EXPECT_TRUE(events[0].complete);
        // The fired price is also kept on the task as orderPrice.
        EXPECT_NEAR(t->orderPrice, events[0].price, 1e-6);
    }
}

// The sale is priced from the watched code's cached price; should that be
// gone, the price the pass read stands in.
TEST(IndexWatchRulesTest, SalePricedFromTheWatchedCode) {
    RecordingTriggerContext engine;
    TQelDataPtr t = IndexTask(kIndexSale, "", 3000, "2|IF1212");
    // The cache holds 2990 while the pass reads 2995. Policy 2 fires on a fall below 3000, and the
    // sale is priced from the cache: 2990 - 0.2 = 2989.8.
    engine.lastPrices["000300"] = 2990;
    ASSERT_TRUE(RunTriggerRule(engine, t, 2995));
    auto events = engine.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].price, 2989.8f, 1e-3);

    t = IndexTask(kIndexSale, "", 3000, "2|IF1212");
    // With the cache emptied, the price read stands in: 2995 - 0.2 = 2994.8.
    engine.lastPrices.clear();
    ASSERT_TRUE(RunTriggerRule(engine, t, 2995));
    events = engine.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].price, 2994.8f, 1e-3);
}

TEST(IndexWatchRulesTest, WithoutTradedContractSkippedAndLoggedOnce) {
    // Each pair leaves no traded contract: an empty stockCode, a policy with nothing after the
    // bar, or no bar at all.
    for (const auto& [kind, stockCode] : {std::pair{kIndexBuy, ""}, std::pair{kIndexSale, "2|"},
                                          std::pair{kIndexSale, "2"}, std::pair{kIndexSale, ""}}) {
        SCOPED_TRACE(std::to_string(kind) + " '" + stockCode + "'");
        RecordingTriggerContext engine;
        TQelDataPtr t = IndexTask(kind, "向下", 3000, stockCode);
        // Three passes at 100, below the downward level 3000, would fire. Instead none orders, the
        // task stays active, and the message is logged once for the task rather than once per
        // pass.
        for (int pass = 0; pass < 3; ++pass) ASSERT_TRUE(RunTriggerRule(engine, t, 100));
        EXPECT_TRUE(engine.TakeEvents().empty());
        EXPECT_EQ(t->status, kStatusActive);
        ASSERT_EQ(engine.logLines.size(), 1u);
        EXPECT_EQ(engine.logLines[0], "紧盯任务没有交易合约:20261216009");
    }
}

}  // namespace
}  // namespace lingchuan
