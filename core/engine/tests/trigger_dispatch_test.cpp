// The kind-to-rule table and the guarded call of the monitoring pass.
#include <gtest/gtest.h>

#include <string>

#include "core/engine/trigger_rules.h"
#include "core/tasks/strategy_kinds.h"
#include "core/testing/recording_trigger_context.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::RecordingTriggerContext;
using testing::ScopedTestFolders;

TEST(TriggerDispatchTest, EveryMonitoredKindHasItsRule) {
    const struct {
        int kind;
        TriggerRule rule;
    } table[] = {
        {10, CheckTrackBuy},      {11, CheckTrackSale},      {30, CheckFixedPriceBuy}, {31, CheckFixedPriceSale},
        {32, CheckZyZs},          {40, CheckFixedTimeBuy},   {41, CheckFixedTimeSale}, {50, CheckCrossBuy},
        {51, CheckCrossSale},     {70, CheckLimitBuy},       {71, CheckLimitSale},     {80, CheckAlertBuy},
        {81, CheckAlertSale},     {90, CheckStepBuy},        {91, CheckStepSale},      {100, CheckTrendBuy},
        {101, CheckTrendSale},
    };
    int withRule = 0;
    // Each listed kind must map to exactly its rule; the scan over kinds -5 to 299 then counts
    // every kind that has a rule, so the total of 17 fails if any kind outside the table gains
    // one.
    for (const auto& entry : table) EXPECT_EQ(TriggerRuleOf(entry.kind), entry.rule) << entry.kind;
    for (int kind = -5; kind < 300; ++kind) withRule += TriggerRuleOf(kind) != nullptr;
    EXPECT_EQ(withRule, 17);
    // These spot checks sit right next to mapped kinds, such as 12 after 11 and 102 after 101,
    // plus zero and a negative kind.
    for (const int kind : {0, 12, 20, 21, 22, 60, 61, 102, -1}) EXPECT_EQ(TriggerRuleOf(kind), nullptr) << kind;
}

TEST(TriggerDispatchTest, KindsWithoutRuleDoNothing) {
    RecordingTriggerContext engine;
    for (const int kind : {12, 20, 21, 22, 60, 61, 999}) {
        auto t = std::make_shared<TQelData>();
        t->kind = kind;
        t->amount = 1;
        // A kind without a rule still reports success, leaves the task active and records no
        // event.
        EXPECT_TRUE(RunTriggerRule(engine, t, 1));
        EXPECT_EQ(t->status, kStatusActive);
    }
    // A null task is likewise reported as success without any event.
    EXPECT_TRUE(RunTriggerRule(engine, nullptr, 1));
    EXPECT_TRUE(engine.TakeEvents().empty());
}

// A rule that fails (here a crossing task whose hold time is no time) is
// logged and does not stop the tasks after it.
TEST(TriggerDispatchTest, OneFailingTaskNeverEndsThePass) {
    ScopedTestFolders folders;
    RecordingTriggerContext engine;
    auto broken = std::make_shared<TQelData>();
    broken->id = "20261216001";
    broken->kind = kCrossingBuy;
    broken->direction = "向上";
    broken->buyPrice = 100;
    broken->armed = true;
    broken->holdStart = "bad";
    auto healthy = std::make_shared<TQelData>();
    healthy->id = "20261216002";
    healthy->kind = kFixedPriceBuy;
    healthy->buyPrice = 100.5f;
    healthy->amount = 1;

    bool allRan = true;
    // RunTriggerRule stands left of && so it runs for every task even after allRan turns false;
    // with the operands swapped the && would short-circuit and skip the healthy task.
    for (const TQelDataPtr& task : {broken, healthy}) allRan = RunTriggerRule(engine, task, 100.5f) && allRan;
    EXPECT_FALSE(allRan);
    EXPECT_EQ(engine.TakeEvents().size(), 1u);
    // The healthy fixed-price task's level equals the price 100.5, so it orders and is submitted,
    // while the failed task keeps its active status.
    EXPECT_EQ(healthy->status, kStatusSubmitted);
    EXPECT_EQ(broken->status, kStatusActive);

    const auto lines = ReadLogLines(folders.logFile());
    ASSERT_GE(lines.size(), 3u);
    // The first 8 characters of each log line are skipped; the second-to-last line carries the
    // exception text and the last one the failing task's id.
    EXPECT_EQ(lines[lines.size() - 2].substr(8), ":tracePrice Exception!");
    EXPECT_NE(lines.back().find("20261216001"), std::string::npos);
}

}  // namespace
}  // namespace lingchuan
