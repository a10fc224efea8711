// The trigger rules of the paired kinds, table-driven. Each case is written
// for the buy kind of its pair; the sale kind runs the same case mirrored
// around the price 200 (every price p becomes 200 - p, the directions swap),
// which must give the mirrored result. Rows where the two sides differ on
// purpose are written for one side only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// Sentinel for an unchecked tracked value; it lies far outside every test price, so a real
// expectation, 0 included, is never mistaken for it.
constexpr float kNoCheck = -1e9f;
// Mirror centre: with the usual level 100, a buy pass at 101 becomes a sale pass at 99, and the
// level itself stays 100.
constexpr float kPivot = 200.0f;

// What one pass is expected to do.
struct Expect {
    // kFire expects an order that completes the task and kPart one that leaves it active; kExpire
    // and kComplete expect those events instead of an order.
    enum Kind { kNothing, kFire, kPart, kExpire, kComplete };
    Kind kind = kNothing;
    float price = 0;
    int volume = 0;  // 0: the task's amount
};
// Shorthands for building an Expect; Fires without a volume leaves 0, so the task's whole amount
// is checked.
Expect Nothing() { return {}; }
Expect Fires(float price, int volume = 0) { return {Expect::kFire, price, volume}; }
Expect Part(float price, int volume) { return {Expect::kPart, price, volume}; }
Expect Expires() { return {Expect::kExpire, 0, 0}; }
Expect Completes() { return {Expect::kComplete, 0, 0}; }

// One monitoring pass: the clock time as HH:MM, the price fed to the rule and the expected event;
// armed and tracked are checked after the pass only when set.
struct Pass {
    const char* time;
    float x;
    Expect expect;
    int armed = -1;            // -1: not checked
    float tracked = kNoCheck;  // the level or extreme the kind keeps
};

// A task in side-neutral terms: `level` is the buy or sale level, `give` the
// popback or fallback, and so on (the buy view unless the case is sale-only).
struct TaskSetup {
    // The default level 100 mirrors onto itself around kPivot, so buy and sale cases share a
    // level.
    float level = 100;
    float give = 0;
    float track = 0;
    float floatPrice = 1;
    const char* direction = "";
    int crossTime = 0;
    int mode = 0;
    const char* startTime = "";
    const char* endTime = "";
    // low and top bound the fixed-time band and zy and zs are the levels of kind 32; for all four,
    // 0 means unset and is kept by the mirror.
    float low = 0;
    float top = 0;
    float zy = 0;
    float zs = 0;
    float interval = 0;
    int intervalAmount = 0;
    int amount = 1;
    // Under "All" a give-back orders the remaining lots; under "None" it disarms the series, as
    // the Stepped cases show.
    const char* remainPolicy = "All";
    int stepCount = 0;
    int doneAmount = 0;
};

// kBoth runs a case on the buy kind and then mirrored on the sale kind; kSaleOnly cases are
// written directly in sale terms.
enum class Sides { kBoth, kBuyOnly, kSaleOnly };

struct PairCase {
    const char* name;
    int buyKind;  // 10, 30, 32, 40, 50, 70, 80 or 90
    Sides sides;
    TaskSetup setup;
    std::vector<Pass> passes;
};

float Mirror(float price) { return kPivot - price; }
// Mirroring an unset 0 would turn it into a real bound at 200.
float MirrorUnlessUnset(float price) { return price == 0 ? 0 : Mirror(price); }

// Low and top swap because mirroring reverses order: a band 90..110 becomes 200-110..200-90, again
// 90..110. Distances such as give, track, float and interval are left as they are.
TaskSetup MirrorSetup(TaskSetup s) {
    s.level = Mirror(s.level);
    const float low = s.low;
    s.low = MirrorUnlessUnset(s.top);
    s.top = MirrorUnlessUnset(low);
    s.zy = MirrorUnlessUnset(s.zy);
    s.zs = MirrorUnlessUnset(s.zs);
    // Any direction other than "向上", the empty one included, becomes "向上", matching the crossing
    // rule that treats every non-up direction as downward.
    s.direction = std::string(s.direction) == "向上" ? "向下" : "向上";
    return s;
}

// Mirrors each price, the expected order price of a fire or part, and the tracked value; volumes,
// times and armed flags do not depend on the side and are kept.
std::vector<Pass> MirrorPasses(std::vector<Pass> passes) {
    for (Pass& p : passes) {
        p.x = Mirror(p.x);
        if (p.expect.kind == Expect::kFire || p.expect.kind == Expect::kPart) p.expect.price = Mirror(p.expect.price);
        if (p.tracked != kNoCheck) p.tracked = Mirror(p.tracked);
    }
    return passes;
}

TQelDataPtr MakeTask(int buyKind, OrderSide side, const TaskSetup& s) {
    const bool buy = side == OrderSide::kBuy;
    auto t = std::make_shared<TQelData>();
    t->id = "20261216001";
    t->code = "ag1212";
    t->name = "白银1212";
    // Kind 32 serves both sides; every other sale kind is its buy kind plus one, e.g. 30 becomes
    // 31.
    t->kind = buyKind == kStopProfitLoss ? buyKind : (buy ? buyKind : buyKind + 1);
    (buy ? t->buyPrice : t->salePrice) = s.level;
    (buy ? t->popback : t->fallback) = s.give;
    t->trackPrice = s.track;
    t->floatPrice = s.floatPrice;
    t->direction = s.direction;
    t->crossTime = s.crossTime;
    t->mode = s.mode;
    t->startTime = s.startTime;
    t->endTime = s.endTime;
    t->lowPrice = s.low;
    t->topPrice = s.top;
    t->intervalPrice = s.interval;
    t->intervalAmount = s.intervalAmount;
    t->amount = s.amount;
    t->remainPolicy = s.remainPolicy;
    t->stepCount = s.stepCount;
    t->doneAmount = s.doneAmount;
    // The trailing level starts at the buy level, so the first tracking step is measured from it.
    if (t->kind == kTrailingBuy) t->latestBuyPrice = s.level;
    // The trailing sale is set up for its take-profit part, with the take-profit level and its
    // moving copy both at the sale level.
    if (t->kind == kTrailingSale) {
        t->salePolicy = "止赢";
        t->zyPrice = t->latestZyPrice = s.level;
    }
    // The buy side closes a short position and the sale side a long one.
    if (t->kind == kStopProfitLoss) {
        t->closeType = buy ? 31 : kCloseLong;
        t->zyPrice = s.zy;
        t->zsPrice = s.zs;
    }
    return t;
}

// The value a kind keeps between passes: the trailing level, the extreme of
// the low buy and high sale, the best price of the stop-profit task.
float Tracked(const TQelData& t) {
    switch (t.kind) {
        case kTrailingBuy: return t.latestBuyPrice;
        case kTrailingSale: return t.latestZyPrice;
        case kLowBuy:
        case kHighSale: return t.extreme;
        case kStopProfitLoss: return t.refPrice;
        default: return kNoCheck;
    }
}

// Parses "HH:MM" and sets the fake clock to that time on a fixed day; a malformed string fails the
// assertion and the clock is not set.
void SetTime(testing::FakeClock& clock, const char* hhmm) {
    int hour = 0;
    int minute = 0;
    ASSERT_EQ(std::sscanf(hhmm, "%d:%d", &hour, &minute), 2) << hhmm;
    clock.Set(2026, 12, 16, hour, minute);  // a Wednesday
}

// Runs every pass against one task, so armed flags, tracked levels and counters carry over from
// pass to pass; the clock and the recording context are new for each side.
void RunPasses(const PairCase& c, OrderSide side, const TaskSetup& setup, const std::vector<Pass>& passes) {
    ScopedFakeClock fake;
    RecordingTriggerContext engine;
    TQelDataPtr task = MakeTask(c.buyKind, side, setup);
    const char* sideName = side == OrderSide::kBuy ? "buy" : "sale";
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const Pass& p = passes[i];
        SCOPED_TRACE(std::string(c.name) + " (" + sideName + " kind " + std::to_string(task->kind) + "), pass " +
                     std::to_string(i + 1) + " at " + p.time + " price " + std::to_string(p.x));
        SetTime(fake.clock, p.time);
        // The monitoring pass tests active tasks only.
        if (task->status == kStatusActive) {
            // Once a pass has fired, expired or completed the task, later passes skip the rule and
            // must record no event.
            EXPECT_TRUE(RunTriggerRule(engine, task, p.x));
        }
        const std::vector<RuleEvent> events = engine.TakeEvents();
        if (p.expect.kind == Expect::kNothing) {
            EXPECT_TRUE(events.empty());
        } else {
            ASSERT_EQ(events.size(), 1u);
            const RuleEvent& e = events.front();
            switch (p.expect.kind) {
                case Expect::kFire:
                case Expect::kPart:
                    EXPECT_EQ(e.kind, RuleEvent::kFire);
                    EXPECT_EQ(e.side, side);
                    EXPECT_NEAR(e.price, p.expect.price, 1e-3);
                    EXPECT_EQ(e.volume, p.expect.volume ? p.expect.volume : task->amount);
                    // A kFire event must be flagged complete and a kPart event must not; this is
                    // the only check that tells the two apart.
                    EXPECT_EQ(e.complete, p.expect.kind == Expect::kFire);
                    EXPECT_EQ(e.code, task->code);
                    EXPECT_TRUE(e.beep);
                    break;
                case Expect::kExpire: EXPECT_EQ(e.kind, RuleEvent::kExpire); break;
                case Expect::kComplete: EXPECT_EQ(e.kind, RuleEvent::kComplete); break;
                case Expect::kNothing: break;
            }
        }
        if (p.armed >= 0) {
            // Either flag counts as armed, so a case checks the arming of whichever flag its kind
            // sets.
            EXPECT_EQ(task->armed || task->zyArmed, p.armed == 1);
        }
        if (p.tracked != kNoCheck) {
            EXPECT_NEAR(Tracked(*task), p.tracked, 1e-3);
        }
    }
}

// Sale-only cases run unmirrored on the sale kind; both-sided cases run on the buy kind, then
// mirrored on the sale kind; buy-only cases run once on the buy kind.
void RunCase(const PairCase& c) {
    if (c.sides != Sides::kSaleOnly) RunPasses(c, OrderSide::kBuy, c.setup, c.passes);
    if (c.sides == Sides::kSaleOnly) RunPasses(c, OrderSide::kSale, c.setup, c.passes);
    if (c.sides == Sides::kBoth) RunPasses(c, OrderSide::kSale, MirrorSetup(c.setup), MirrorPasses(c.passes));
}

// Fixed price (30, 31): fires where the price reaches the level, from
// whichever side it started on, at the level plus or minus the float.
TEST(TriggerRulesTest, FixedPrice) {
    // With float 1, 100.0002 is still off the level while 100.00005 counts as at it; a buy fires
    // at level plus float, 101, and the mirrored sale at level minus float, 99. In the second case
    // the price jumps past the level to 100.5, and the order still goes at 100 + 2 = 102.
    const PairCase cases[] = {
        {"starts above and falls to the level within the tolerance", kFixedPriceBuy, Sides::kBoth, {.level = 100},
         {{"10:00", 101, Nothing()}, {"10:00", 100.0002f, Nothing()}, {"10:00", 100.00005f, Fires(101)}}},
        {"starts below and rises to the level", kFixedPriceBuy, Sides::kBoth, {.level = 100, .floatPrice = 2},
         {{"10:00", 98, Nothing()}, {"10:00", 99.9998f, Nothing()}, {"10:00", 100.5f, Fires(102)}}},
        {"a first price at the level fires at once", kFixedPriceBuy, Sides::kBoth, {.level = 100},
         {{"10:00", 100.00005f, Fires(101)}}},
        {"a price that starts below never fires going further down", kFixedPriceBuy, Sides::kBoth, {.level = 100},
         {{"10:00", 99, Nothing()}, {"10:00", 90, Nothing()}, {"10:00", 80, Nothing()}}},
    };
    for (const PairCase& c : cases) RunCase(c);
}

// Fixed time (40, 41): at the order time, trades at the market inside the
// band and expires outside it.
TEST(TriggerRulesTest, FixedTime) {
    // Orders go at the market price plus the float, 100 + 1 = 101, and minus it on the mirrored
    // sale. The band 90..110 mirrors onto itself; 89.9 lies below it and expires, while 110.00005
    // counts as at the top and trades.
    const PairCase cases[] = {
        {"waits for the start time, then trades inside the band", kTimedBuy, Sides::kBoth,
         {.startTime = "10:00", .low = 90, .top = 110},
         {{"09:59", 100, Nothing()}, {"10:00", 100, Fires(101)}}},
        {"a price below the band expires it", kTimedBuy, Sides::kBoth,
         {.startTime = "10:00", .low = 90, .top = 110},
         {{"09:59", 80, Nothing()}, {"10:00", 89.9f, Expires()}}},
        {"a price above the band expires it", kTimedBuy, Sides::kBoth,
         {.startTime = "10:00", .low = 90, .top = 110}, {{"10:30", 110.5f, Expires()}}},
        {"the band's bounds are inclusive", kTimedBuy, Sides::kBoth, {.low = 90, .top = 110},
         {{"10:00", 110.00005f, Fires(111.00005f)}}},
        {"no start time trades at once; no top means no upper bound", kTimedBuy, Sides::kBoth, {.low = 90},
         {{"09:00", 150, Fires(151)}}},
        {"no bounds at all", kTimedBuy, Sides::kBoth, {}, {{"14:00", 3, Fires(4)}}},
    };
    for (const PairCase& c : cases) RunCase(c);
}

// Crossing (50, 51): the price must stay beyond the level for crossTime
// minutes, seen on two passes at least.
TEST(TriggerRulesTest, Crossing) {
    // Armed at 10:00 and still beyond the level at 10:02, the first case fires at 101 + 1 = 102. A
    // price back at 100 disarms, so the second case re-arms at 10:02 and fires two minutes later,
    // at 10:04. With the window 10:00 to 11:00, a pass at 11:00 still arms and 11:01 expires.
    const PairCase cases[] = {
        {"upward crossing held for two minutes", kCrossingBuy, Sides::kBoth, {.direction = "向上", .crossTime = 2},
         {{"10:00", 100.5f, Nothing(), 1}, {"10:01", 101, Nothing(), 1}, {"10:02", 101, Fires(102)}}},
        {"a price back at the level disarms and the count starts again", kCrossingBuy, Sides::kBoth,
         {.direction = "向上", .crossTime = 2},
         {{"10:00", 101, Nothing(), 1},
          {"10:01", 100, Nothing(), 0},
          {"10:02", 101, Nothing(), 1},
          {"10:03", 101, Nothing()},
          {"10:04", 101, Fires(102)}}},
        {"crossTime 0 still needs a second pass", kCrossingBuy, Sides::kBoth, {.direction = "向上"},
         {{"10:00", 101, Nothing(), 1}, {"10:00", 101, Fires(102)}}},
        {"any direction other than up crosses downward", kCrossingBuy, Sides::kBoth,
         {.direction = "", .crossTime = 1},
         {{"10:00", 101, Nothing(), 0}, {"10:00", 99, Nothing(), 1}, {"10:01", 98, Fires(99)}}},
        {"nothing before the window, expiry after it", kCrossingBuy, Sides::kBoth,
         {.direction = "向上", .startTime = "10:00", .endTime = "11:00"},
         {{"09:59", 101, Nothing(), 0}, {"11:00", 101, Nothing(), 1}, {"11:01", 101, Expires()}}},
    };
    for (const PairCase& c : cases) RunCase(c);
}

// Low buy (70) and high sale (71).
TEST(TriggerRulesTest, LowBuyAndHighSale) {
    // With popback 2, the low 97 is kept as the extreme and 99.5 rebounds 2.5, firing at 99.5 + 1
    // = 100.5; a rebound to 101.2 crosses the level and buys at 100 + 1. A rebound from 98 to 100
    // is exactly 2 and leaves the extreme at 98. In hold mode the minutes count from 10:03, after
    // 10:02 sat at the level, so the order goes at 10:05 at 100.75 + 1.
    const PairCase cases[] = {
        {"rebound from the low by more than the popback buys at the price", kLowBuy, Sides::kBoth,
         {.give = 2},
         {{"10:00", 99, Nothing(), 1, 99}, {"10:00", 97, Nothing(), 1, 97}, {"10:00", 99.5f, Fires(100.5f)}}},
        {"a rebound beyond the level buys at the level", kLowBuy, Sides::kBoth, {.give = 2},
         {{"10:00", 99, Nothing(), 1}, {"10:00", 101.2f, Fires(101)}}},
        {"a rebound of exactly the popback does not buy", kLowBuy, Sides::kBoth, {.give = 2},
         {{"10:00", 98, Nothing(), 1}, {"10:00", 100, Nothing(), 1, 98}, {"10:00", 100.5f, Fires(101)}}},
        {"nothing while the price stays above the level", kLowBuy, Sides::kBoth, {.give = 2},
         {{"10:00", 101, Nothing(), 0}, {"10:00", 100.5f, Nothing(), 0}}},
        {"hold mode with crossTime 0 buys on the first pass back above", kLowBuy, Sides::kBoth, {.mode = 1},
         {{"10:00", 99, Nothing(), 1}, {"10:00", 100.5f, Fires(101)}}},
        {"hold mode counts minutes above the level and restarts at the level", kLowBuy, Sides::kBoth,
         {.crossTime = 2, .mode = 1},
         {{"10:00", 99, Nothing()},
          {"10:01", 100.5f, Nothing()},
          {"10:02", 100, Nothing()},
          {"10:03", 100.5f, Nothing()},
          {"10:04", 100.5f, Nothing()},
          {"10:05", 100.75f, Fires(101.75f)}}},
        // The asymmetric rows: the low buy arms strictly below its level...
        {"the low buy does not arm at its level", kLowBuy, Sides::kBuyOnly, {.give = 2},
         {{"10:00", 100, Nothing(), 0}, {"10:00", 99.99995f, Nothing(), 0}, {"10:00", 99.9998f, Nothing(), 1}}},
        // ...and the high sale already at it.
        {"the high sale arms at its level", kLowBuy, Sides::kSaleOnly, {.give = 2},
         {{"10:00", 99.9998f, Nothing(), 0}, {"10:00", 99.99995f, Nothing(), 1, 99.99995f}}},
        {"the high sale arms at exactly its level and sells on the fallback", kLowBuy, Sides::kSaleOnly,
         {.give = 2},
         {{"10:00", 100, Nothing(), 1}, {"10:00", 103, Nothing(), 1, 103}, {"10:00", 100.5f, Fires(99.5f)}}},
    };
    for (const PairCase& c : cases) RunCase(c);
}

// Stop-profit/stop-loss (32), written for closing a short position (a buy:
// take profit below the market, stop above it); the mirror closes a long one.
TEST(TriggerRulesTest, StopProfitStopLoss) {
    // zy 90 lies below and zs 100 above; the mirror puts zy at 110 for the long close. Going past
    // 100 fires at price plus float, 101 + 1 = 102. A price within tolerance of the stop only
    // arms, then tracks the best price down to 99 and fires on the move back to 99.5, at 100.5.
    // With give 0, the move from 88 to 88.5 is already enough.
    const PairCase cases[] = {
        {"crossing the stop fires at once", kStopProfitLoss, Sides::kBoth, {.zy = 90, .zs = 100},
         {{"10:00", 101, Fires(102)}}},
        {"take profit arms at its level and fires when the price comes back", kStopProfitLoss, Sides::kBoth,
         {.zy = 90, .zs = 100},
         {{"10:00", 95, Nothing(), 0},
          {"10:00", 90, Nothing(), 1, 90},
          {"10:00", 88, Nothing(), 1, 88},
          {"10:00", 88.5f, Fires(89.5f)}}},
        {"an armed task still fires at the stop", kStopProfitLoss, Sides::kBoth, {.zy = 90, .zs = 100},
         {{"10:00", 89, Nothing(), 1}, {"10:00", 100.5f, Fires(101.5f)}}},
        {"a price at the stop arms, it does not fire", kStopProfitLoss, Sides::kBoth, {.zy = 90, .zs = 100},
         {{"10:00", 100.00005f, Nothing(), 1}, {"10:00", 99, Nothing(), 1, 99}, {"10:00", 99.5f, Fires(100.5f)}}},
        {"stop only", kStopProfitLoss, Sides::kBoth, {.zs = 100},
         {{"10:00", 80, Nothing(), 0}, {"10:00", 100, Nothing()}, {"10:00", 100.5f, Fires(101.5f)}}},
        {"take profit only", kStopProfitLoss, Sides::kBoth, {.zy = 90},
         {{"10:00", 120, Nothing(), 0}, {"10:00", 89, Nothing(), 1}, {"10:00", 91, Fires(92)}}},
        {"neither level never fires", kStopProfitLoss, Sides::kBoth, {},
         {{"10:00", 120, Nothing(), 0}, {"10:00", 1, Nothing(), 0}}},
    };
    for (const PairCase& c : cases) RunCase(c);
}

// The trailing buy (10) and the take-profit part of the trailing sale (11).
TEST(TriggerRulesTest, TrailingLevel) {
    // With track 1 the level moves one step per pass, and only when the price is a full step below
    // it: 98.9 moves 100 to 99, 98.5 leaves 99. The buy at 101.5 goes at 102, matching level 99
    // plus popback 2 plus float 1; the cut-off and evening orders go at 100 + 2 + 1 = 103. In the
    // sale-only row, 112.5 lifts 110 by one step of 2 to 112, and 110.9 is 1.1 down, more than the
    // fallback, ordering at 112 - 1 - 1 = 110.
    const PairCase cases[] = {
        {"follows the price one step per pass and buys on the rebound", kTrailingBuy, Sides::kBoth,
         {.give = 2, .track = 1},
         {{"10:00", 99.5f, Nothing(), 1, 100},
          {"10:00", 98.9f, Nothing(), 1, 99},
          {"10:00", 98.5f, Nothing(), 1, 99},
          {"10:00", 101.5f, Fires(102)}}},
        {"one tracking step per pass however far the price went", kTrailingBuy, Sides::kBoth,
         {.give = 5, .track = 1},
         {{"10:00", 95, Nothing(), 1, 99}, {"10:00", 95, Nothing(), 1, 98}, {"10:00", 95, Nothing(), 1, 97}}},
        {"an armed task buys at the 14:56 cut-off", kTrailingBuy, Sides::kBoth, {.give = 2, .track = 1},
         {{"10:30", 99.5f, Nothing(), 1}, {"14:55", 100.5f, Nothing()}, {"14:56", 100.5f, Fires(103)}}},
        {"an armed task buys at its first evening pass", kTrailingBuy, Sides::kBoth, {.give = 2, .track = 1},
         {{"10:30", 99.5f, Nothing(), 1}, {"21:00", 99.5f, Fires(103)}}},
        {"never armed, never fires, also after the cut-off", kTrailingBuy, Sides::kBoth, {.give = 2, .track = 1},
         {{"14:56", 100.5f, Nothing(), 0}, {"15:00", 110, Nothing(), 0}, {"21:05", 101, Nothing(), 0}}},
        {"take profit at 110, track 2, fallback 1", kTrailingBuy, Sides::kSaleOnly,
         {.level = 110, .give = 1, .track = 2},
         {{"10:00", 110, Nothing(), 1, 110}, {"10:00", 112.5f, Nothing(), 1, 112}, {"10:00", 110.9f, Fires(110)}}},
    };
    for (const PairCase& c : cases) RunCase(c);
}

// Stepped buy (90) and sale (91), written for a buy stepping down.
TEST(TriggerRulesTest, Stepped) {
    // Five lots in steps of 2, one point apart from level 100, ordered at price plus float 0.5;
    // the first case steps at 100, 99 and 98, the last step with the single remaining lot.
    const TaskSetup fiveLots{.floatPrice = 0.5f, .direction = "向下", .interval = 1, .intervalAmount = 2, .amount = 5};
    TaskSetup noneWithGiveBack = fiveLots;
    noneWithGiveBack.give = 1.5f;
    // Under None a give-back of more than 1.5 disarms the series: 101.5 is exactly 1.5 above 100
    // and keeps it armed, while 101.6 disarms it.
    noneWithGiveBack.remainPolicy = "None";
    TaskSetup allWithGiveBack = noneWithGiveBack;
    allWithGiveBack.remainPolicy = "All";
    TaskSetup afterRestart = noneWithGiveBack;  // one step of a second series was done before the restart
    afterRestart.stepCount = 1;
    // With 4 of 5 lots out and one step done, a pass at 100 arms without ordering, and 99 orders
    // the single remaining lot.
    afterRestart.doneAmount = 4;
    TaskSetup stepsUp = fiveLots;
    stepsUp.direction = "向上";
    TaskSetup allDone = fiveLots;
    allDone.doneAmount = 5;
    allDone.stepCount = 3;
    TaskSetup bigSteps = fiveLots;
    // A single lot is smaller than the step of 2, so the first step orders 1 lot and completes the
    // task.
    bigSteps.amount = 1;

    // After a None give-back the next series starts again at the level with doneAmount kept, so 2
    // + 2 + 1 lots make five; under All, 101.6 orders the 3 remaining lots at 101.6 + 0.5.
    const PairCase cases[] = {
        {"three steps of 2, 2 and the remaining 1", kSteppedBuy, Sides::kBoth, fiveLots,
         {{"10:00", 100.5f, Nothing(), 0},
          {"10:00", 100, Part(100.5f, 2), 1},
          {"10:00", 99.5f, Nothing()},
          {"10:00", 99, Part(99.5f, 2)},
          {"10:00", 98, Fires(98.5f, 1)}}},
        {"a give-back under None disarms; the next series starts again at the level", kSteppedBuy, Sides::kBoth,
         noneWithGiveBack,
         {{"10:00", 100, Part(100.5f, 2), 1},
          {"10:00", 101.5f, Nothing(), 1},
          {"10:00", 101.6f, Nothing(), 0},
          {"10:00", 100.5f, Nothing(), 0},
          {"10:00", 100, Part(100.5f, 2), 1},
          {"10:00", 99, Fires(99.5f, 1)}}},
        {"a give-back under All orders the rest", kSteppedBuy, Sides::kBoth, allWithGiveBack,
         {{"10:00", 100, Part(100.5f, 2)}, {"10:00", 101.6f, Fires(102.1f, 3)}}},
        {"after a restart the steps go on from the stored counters, never past the lots", kSteppedBuy,
         Sides::kBoth, afterRestart,
         {{"10:00", 100, Nothing(), 1}, {"10:00", 99, Fires(99.5f, 1)}}},
        {"against the favourable direction the steps go up", kSteppedBuy, Sides::kBoth, stepsUp,
         {{"10:00", 99, Nothing(), 0}, {"10:00", 100, Part(100.5f, 2)}, {"10:00", 101, Part(101.5f, 2)},
          {"10:00", 101.5f, Nothing()}, {"10:00", 102, Fires(102.5f, 1)}}},
        {"every lot already out completes without an order", kSteppedBuy, Sides::kBoth, allDone,
         {{"10:00", 101, Nothing()}, {"10:00", 100, Completes()}}},
        {"a step larger than the lots orders the lots", kSteppedBuy, Sides::kBoth, bigSteps,
         {{"10:00", 100, Fires(100.5f, 1)}}},
    };
    for (const PairCase& c : cases) RunCase(c);
}

// Alert-driven kinds (80, 81): a recent alert for the contract name fires
// at the market.
TEST(TriggerRulesTest, AlertDriven) {
    // Inserting the task's name into alertNames is what makes the second pass fire; the order goes
    // at 70000 + 10 for a buy and 70000 - 10 for a sale, for all 3 lots.
    for (const int kind : {kAlertBuy, kAlertSale}) {
        RecordingTriggerContext engine;
        auto task = std::make_shared<TQelData>();
        task->kind = kind;
        task->code = "cu1109";
        task->name = "沪铜1109";
        task->amount = 3;
        task->floatPrice = 10;
        ASSERT_TRUE(RunTriggerRule(engine, task, 70000));
        EXPECT_TRUE(engine.TakeEvents().empty());
        engine.alertNames.insert("沪铜1109");
        ASSERT_TRUE(RunTriggerRule(engine, task, 70000));
        const auto events = engine.TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].side, kind == kAlertBuy ? OrderSide::kBuy : OrderSide::kSale);
        EXPECT_FLOAT_EQ(events[0].price, kind == kAlertBuy ? 70010 : 69990);
        EXPECT_EQ(events[0].volume, 3);
        EXPECT_TRUE(events[0].complete);
    }
}

// An order that does not go out leaves the stepped counters as they were, so
// the next pass tries the same step again.
TEST(TriggerRulesTest, SteppedCountersStayWhenTheOrderFails) {
    ScopedFakeClock fake;
    RecordingTriggerContext engine;
    const TaskSetup s{.direction = "向下", .interval = 1, .intervalAmount = 2, .amount = 5};
    TQelDataPtr task = MakeTask(kSteppedBuy, OrderSide::kBuy, s);
    // With ordersGoOut false the order attempt is still recorded as an event, but the step
    // counters must not move.
    engine.ordersGoOut = false;
    ASSERT_TRUE(RunTriggerRule(engine, task, 100));
    EXPECT_EQ(engine.TakeEvents().size(), 1u);
    EXPECT_EQ(task->stepCount, 0);
    EXPECT_EQ(task->doneAmount, 0);
    engine.ordersGoOut = true;
    ASSERT_TRUE(RunTriggerRule(engine, task, 100));
    const auto events = engine.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // The retried step orders the same 2 lots; afterwards the counters read one step and 2 of 5
    // lots, and the task stays active.
    EXPECT_EQ(events[0].volume, 2);
    EXPECT_EQ(task->stepCount, 1);
    EXPECT_EQ(task->doneAmount, 2);
    EXPECT_EQ(task->status, kStatusActive);
    EXPECT_FALSE(events[0].recordPrice);
}

// A stepped task without lots per step does nothing and says so once; other
// tasks are not affected.
TEST(TriggerRulesTest, SteppedWithoutLotsPerStepIsLoggedOnce) {
    ScopedFakeClock fake;
    RecordingTriggerContext engine;
    // intervalAmount stays 0; built from the buy kind with the sale side, the task gets the
    // stepped sale kind, as the next assertion checks.
    TQelDataPtr idle = MakeTask(kSteppedBuy, OrderSide::kSale, {.direction = "向上", .interval = 1, .amount = 5});
    TQelDataPtr other = MakeTask(kFixedPriceBuy, OrderSide::kBuy, {});
    ASSERT_EQ(idle->kind, kSteppedSale);
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_TRUE(RunTriggerRule(engine, idle, 100));
        EXPECT_TRUE(engine.TakeEvents().empty());
    }
    EXPECT_EQ(idle->status, kStatusActive);
    EXPECT_FALSE(idle->armed);
    // Three passes give a single log line carrying the task's id, so the message is not repeated
    // on each pass.
    ASSERT_EQ(engine.logLines.size(), 1u);
    EXPECT_EQ(engine.logLines[0], "分步交易每步手数为0:20261216001");
    // The fixed-price task with the default level 100 fires at price 100 on the same context,
    // after the idle task's passes.
    EXPECT_TRUE(RunTriggerRule(engine, other, 100));
    EXPECT_EQ(engine.TakeEvents().size(), 1u);
}

}  // namespace
}  // namespace lingchuan
