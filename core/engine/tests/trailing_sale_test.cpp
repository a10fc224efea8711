// The trailing sale (11): its stop-loss part with the fixed and the trailing
// stop, and the combined sale that fires once.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/trigger_rules.h"
#include "core/tasks/strategy_kinds.h"
#include "core/testing/fake_clock.h"
#include "core/testing/recording_trigger_context.h"

namespace lingchuan {
namespace {

using testing::RecordingTriggerContext;
using testing::RuleEvent;
using testing::ScopedFakeClock;

// One pass of a stop case: the clock time, the price read, the sale price expected if it sells,
// and the stop level expected afterwards.
struct StopPass {
    const char* time;
    float x;
    std::optional<float> sellsAt;  // none: nothing happens
    float stopLevel = 0;           // latestZsPrice after the pass; 0: not checked
};

// A stop-loss case: the policy string, the base stop zsPrice, trackPrice, fallback, the hold
// minutes crossTime, and the passes run in order on one task.
struct StopCase {
    const char* name;
    const char* stopLossPolicy;
    float zsPrice;
    float trackPrice;
    float fallback;
    int crossTime;
    std::vector<StopPass> passes;
};

// Builds a 2-lot trailing sale that salePolicy 止损 limits to its stop-loss part, with a float of 1
// and the current stop latestZsPrice starting at the base stop.
TQelDataPtr StopTask(const StopCase& c) {
    auto t = std::make_shared<TQelData>();
    t->id = "20261216007";
    t->kind = kTrailingSale;
    t->code = "rb1305";
    t->amount = 2;
    t->floatPrice = 1;
    t->salePolicy = "止损";
    t->stopLossPolicy = c.stopLossPolicy;
    t->zsPrice = t->latestZsPrice = c.zsPrice;
    t->trackPrice = c.trackPrice;
    t->fallback = c.fallback;
    t->crossTime = c.crossTime;
    return t;
}

void SetTime(testing::FakeClock& clock, const char* hhmm) {
    int hour = 0;
    int minute = 0;
    // A time that does not parse as hh:mm records a failure and leaves the clock unset; only hour
    // and minute change, and the date stays fixed.
    ASSERT_EQ(std::sscanf(hhmm, "%d:%d", &hour, &minute), 2);
    clock.Set(2026, 12, 16, hour, minute);
}

TEST(TrailingSaleTest, StopLossPart) {
    // First case: 99 is below the stop 100 at 10:00 and starts the hold. At 10:03, three minutes
    // on and falling to 98.5, it sells at 98.5 - 1 = 97.5. In the trailing case the expected stop
    // levels are 100, 101, 102, 102. Then 101.4 is below 102 - 0.5, and the sale goes at the stop
    // less the float, 102 - 1 = 101. The last case sells at the base stop, 100 - 1 = 99.
    const StopCase cases[] = {
        {"fixed stop: three minutes at or below the stop, falling, sells at the price", "固定止损", 100, 1, 1, 3,
         {{"10:00", 99, {}}, {"10:03", 98.5f, 97.5f}}},
        {"fixed stop: a rising price does not sell; the next falling one does", "固定止损", 100, 1, 1, 3,
         {{"10:00", 99, {}}, {"10:03", 99.2f, {}}, {"10:04", 99, 98}}},
        {"fixed stop: a price back above the stop starts the count again", "固定止损", 100, 1, 1, 3,
         {{"10:00", 99, {}}, {"10:02", 100.5f, {}}, {"10:03", 99, {}}, {"10:05", 98, {}}, {"10:06", 97, 96}}},
        {"fixed stop: the first pass after loading counts as rising", "固定止损", 100, 1, 1, 0,
         {{"10:00", 99, {}}, {"10:00", 98, 97}}},
        {"fixed stop: at the stop counts as below it; above it does not", "固定止损", 100, 1, 1, 0,
         {{"10:00", 100.0002f, {}}, {"10:00", 100.00005f, {}}, {"10:01", 99.9f, 98.9f}}},
        {"trailing stop follows the price up and sells on the fallback at the stop level", "跟踪止损", 100, 1,
         0.5f, 3,
         {{"10:00", 100.5f, {}, 100}, {"10:00", 101, {}, 101}, {"10:00", 103, {}, 102},
          {"10:00", 102.6f, {}, 102}, {"10:00", 101.4f, 101}}},
        {"trailing stop: below the base stop, held and falling, sells at the base stop", "跟踪止损", 100, 1, 5, 2,
         {{"10:00", 99.5f, {}}, {"10:01", 99, {}}, {"10:02", 98, 99}}},
    };
    for (const StopCase& c : cases) {
        // A fresh fake clock, engine and task for each case keep one case's hold times and events
        // out of the next.
        ScopedFakeClock fake;
        RecordingTriggerContext engine;
        TQelDataPtr task = StopTask(c);
        for (std::size_t i = 0; i < c.passes.size(); ++i) {
            const StopPass& p = c.passes[i];
            SCOPED_TRACE(std::string(c.name) + ", pass " + std::to_string(i + 1));
            SetTime(fake.clock, p.time);
            // Every pass expects the task still active, since each case's only selling pass is its
            // last one.
            ASSERT_EQ(task->status, kStatusActive);
            ASSERT_TRUE(RunTriggerRule(engine, task, p.x));
            const auto events = engine.TakeEvents();
            if (!p.sellsAt) {
                EXPECT_TRUE(events.empty());
            } else {
                ASSERT_EQ(events.size(), 1u);
                EXPECT_EQ(events[0].side, OrderSide::kSale);
                EXPECT_NEAR(events[0].price, *p.sellsAt, 1e-3);
                // The sale is for the task's full amount of 2 lots.
                EXPECT_EQ(events[0].volume, 2);
            }
            if (p.stopLevel != 0) {
                EXPECT_NEAR(task->latestZsPrice, p.stopLevel, 1e-3);
            }
        }
    }
}

// Both parts would sell on the same price: the stop-loss part goes first and
// the take-profit part is skipped, also when the stop's order did not go out.
TEST(TrailingSaleTest, CombinedSaleFiresOnce) {
    for (const bool ordersGoOut : {true, false}) {
        SCOPED_TRACE(ordersGoOut ? "order goes out" : "order fails");
        ScopedFakeClock fake;
        RecordingTriggerContext engine;
        // With ordersGoOut false the stop's order fails, yet the take-profit part still must not
        // fire on the same pass.
        engine.ordersGoOut = ordersGoOut;
        auto t = std::make_shared<TQelData>();
        t->kind = kTrailingSale;
        t->code = "rb1305";
        t->amount = 1;
        t->salePolicy = "";
        t->stopLossPolicy = "跟踪止损";
        t->zsPrice = 100;
        // The current stop starts at 108, above the base 100, as if it had already trailed.
        t->latestZsPrice = 108;
        t->zyPrice = t->latestZyPrice = 110;
        t->trackPrice = 1;
        t->fallback = 1;
        ASSERT_TRUE(RunTriggerRule(engine, t, 110));  // stop trails to 109, take-profit arms
        EXPECT_TRUE(engine.TakeEvents().empty());
        EXPECT_TRUE(t->zyArmed);
        ASSERT_TRUE(RunTriggerRule(engine, t, 105));  // below both 109 - 1 and 110 - 1
        const auto events = engine.TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        // The one event is the stop's, priced at the trailed stop 109.
        EXPECT_FLOAT_EQ(events[0].price, 109);
    }
}

TEST(TrailingSaleTest, PolicyPicksThePart) {
    // salePolicy picks the parts: 止损 gives the stop-loss part only, 止赢 gives take-profit only, and
    // both an empty policy and 两者 run both.
    const struct {
        const char* policy;
        bool stopPart;
        bool takeProfitPart;
    } cases[] = {{"止损", true, false}, {"止赢", false, true}, {"", true, true}, {"两者", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy);
        ScopedFakeClock fake;
        RecordingTriggerContext engine;
        auto t = std::make_shared<TQelData>();
        t->kind = kTrailingSale;
        t->salePolicy = c.policy;
        t->zsPrice = t->latestZsPrice = 100;
        t->zyPrice = t->latestZyPrice = 110;
        ASSERT_TRUE(RunTriggerRule(engine, t, 110));
        EXPECT_EQ(t->refPrice == 110, c.stopPart);  // the stop part notes every price
        // zyArmed shows the take-profit part ran, since the price 110 reaches its level of 110.
        EXPECT_EQ(t->zyArmed, c.takeProfitPart);
    }
}

}  // namespace
}  // namespace lingchuan
