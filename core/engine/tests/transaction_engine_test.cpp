// The transaction engine: firing and completing a task, expiry, the order
// spacing with its re-checks after every wait, the hot keys, and what a
// failed order leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/trigger_rules.h"
#include "core/files/file_io.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/tasks/task_moves.h"
#include "core/testing/engine_rig.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_pump.h"
#include "core/testing/log_tail.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::EngineRig;
using testing::LogTail;
using testing::ScopedFakeClock;
using testing::ScopedFakePump;
using testing::ScopedTestFolders;

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : pump(&fake.clock), log(folders.logFile()) {}

    // The orders that reached the gateway.
    std::vector<CThostFtdcInputOrderField> Orders() const { return rig.ordlink.orders(); }
    bool InMonitorGrid(const TQelData& task) const { return FindGridRow(rig.monitorGrid, 0, task.id) >= 0; }
    std::string FileOf(const TTransRecord& store) const { return ReadFileToString(store.fileName()); }
    // Cancels a task as the cancel button does.
    void Cancel(const TQelDataPtr& task) {
        task->status = kStatusCancelled;
        MoveTaskRow(rig.monitorGrid, rig.cancelGrid, &rig.detailPages, *task);
        FileTask({&rig.monitorStore, &rig.tasks}, rig.cancelStore, task);
    }

    ScopedTestFolders folders;
    ScopedFakeClock fake;
    ScopedFakePump pump;
    LogTail log;
    EngineRig rig;
};

TQelDataPtr FixedPriceBuy(EngineRig& rig, float level, float floatPrice, int amount = 2) {
    TQelDataPtr task = rig.AddTask(kFixedPriceBuy, "ag1212", amount);
    task->buyPrice = level;
    task->floatPrice = floatPrice;
    return task;
}

TEST_F(EngineTest, FiredTaskGoesOutAndMovesToTheSubmittedGridAndStore) {
    auto engine = rig.NewEngine();
    TQelDataPtr other = FixedPriceBuy(rig, 3000, 1);
    TQelDataPtr task = FixedPriceBuy(rig, 3500.2f, 1);
    rig.detailPages.SetControlVisible(true);
    rig.Quote("ag1212", 3500, task->id);
    ASSERT_TRUE(rig.Evaluate(engine, task));  // starts below the level
    ASSERT_TRUE(rig.Evaluate(engine, other));  // starts above its level
    EXPECT_TRUE(Orders().empty());

    rig.Quote("ag1212", 3500.5f, task->id);
    ASSERT_TRUE(rig.Evaluate(engine, task));
    ASSERT_EQ(Orders().size(), 1u);
    const CThostFtdcInputOrderField order = Orders()[0];
    EXPECT_STREQ(order.InstrumentID, "ag1212");
    EXPECT_EQ(order.Direction, '0');
    EXPECT_EQ(order.CombOffsetFlag[0], '0');
    EXPECT_EQ(order.LimitPrice, static_cast<double>(3501.2f));
    EXPECT_EQ(order.VolumeTotalOriginal, 2);

    EXPECT_EQ(task->status, kStatusSubmitted);
    EXPECT_FLOAT_EQ(task->orderPrice, 3501.2f);
    EXPECT_FALSE(InMonitorGrid(*task));
    EXPECT_EQ(rig.monitorGrid.Cell(1, 0), other->id);  // the other row stays, moved up
    EXPECT_EQ(rig.submitGrid.Row(1), (std::vector<std::string>{task->id, "定价买入", "ag1212", "白银1212", "2",
                                                                 DescribeTask(*task)}));
    EXPECT_FALSE(rig.detailPages.ControlVisible());
    EXPECT_EQ(rig.beeper.beeps, 1);

    // The submitted store was saved; the monitoring store only lost it from its list.
    TTransRecord reread(1);
    ASSERT_EQ(reread.tasks().size(), 1u);
    EXPECT_EQ(reread.tasks()[0]->id, task->id);
    EXPECT_EQ(reread.tasks()[0]->status, kStatusSubmitted);
    EXPECT_FLOAT_EQ(reread.tasks()[0]->orderPrice, 3501.2f);
    ASSERT_EQ(rig.monitorStore.tasks().size(), 1u);
    EXPECT_EQ(rig.monitorStore.tasks()[0], other);

    // The quote is released: the other task still holds the contract.
    EXPECT_EQ(rig.proxy.Subscribers("ag1212"), std::vector<std::string>{other->id});
    EXPECT_TRUE(rig.proxy.Quote("ag1212"));
}

TEST_F(EngineTest, BeepOnlyWhenTheSettingSaysSo) {
    for (const char* setting : {"1", "0", ""}) {
        SCOPED_TRACE(setting);
        rig.config.trans.audioPrompt = setting;
        rig.beeper.beeps = 0;
        auto engine = rig.NewEngine();
        TQelDataPtr task = FixedPriceBuy(rig, 100, 1);
        ASSERT_TRUE(RunTriggerRule(*engine, task, 100));
        EXPECT_EQ(task->status, kStatusSubmitted);
        EXPECT_EQ(rig.beeper.beeps, std::string(setting) == "1" ? 1 : 0);
    }
}

TEST_F(EngineTest, ClosingKindsSendTheCloseOffset) {
    const struct {
        int kind;
        char direction;
        char offset;
    } cases[] = {{kTrailingSale, '1', '1'}, {kStopProfitLoss, '1', '1'}, {kFixedPriceSale, '1', '0'},
                 {kFixedPriceBuy, '0', '0'}, {kAlertSale, '1', '0'}};
    auto engine = rig.NewEngine();
    rig.alerts.SetRows({"白银1212\t10:00"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TQelDataPtr task = rig.AddTask(c.kind);
        task->salePolicy = "止损";
        task->stopLossPolicy = "固定止损";
        task->zsPrice = 100;  // kinds 11 and 32 (a long position) sell below 100
        task->closeType = kCloseLong;
        task->buyPrice = task->salePrice = 50;
        const std::size_t before = Orders().size();
        ASSERT_TRUE(RunTriggerRule(*engine, task, 50));
        if (c.kind == kTrailingSale) {
            fake.clock.Advance(60'000);
            ASSERT_TRUE(RunTriggerRule(*engine, task, 49));  // the fixed stop needs a second, falling pass
        }
        ASSERT_EQ(Orders().size(), before + 1);
        EXPECT_EQ(Orders().back().Direction, c.direction);
        EXPECT_EQ(Orders().back().CombOffsetFlag[0], c.offset);
    }
}

// Orders are spaced 3000 ms apart: a new engine's first order goes at once,
// one 100 ms later waits a full 3000 ms, one more than 3000 ms later does not.
TEST_F(EngineTest, OrderSpacing) {
    auto engine = rig.NewEngine();
    EXPECT_TRUE(engine->SendBuy("ag1212", 1, 3500));
    EXPECT_TRUE(pump.pump.waits().empty());
    fake.clock.Advance(100);
    EXPECT_TRUE(engine->SendSale("ag1212", 1, 3500));
    EXPECT_EQ(pump.pump.waits(), std::vector<int>{3000});
    fake.clock.Advance(3001);
    EXPECT_TRUE(engine->SendBuy("ag1212", 1, 3500));
    EXPECT_EQ(pump.pump.waits(), std::vector<int>{3000});
    fake.clock.Advance(100);
    auto reconnected = rig.NewEngine();
    EXPECT_TRUE(reconnected->SendBuy("ag1212", 1, 3500));
    EXPECT_EQ(pump.pump.waits(), std::vector<int>{3000});
    EXPECT_EQ(Orders().size(), 4u);
    EXPECT_EQ(Orders()[1].Direction, '1');
}

// Two quick buys on one hot key: the first at once, the second after the
// 150 and 200 ms pauses and a full 3000 ms spacing wait.
TEST_F(EngineTest, TwoQuickBuysOnOneHotKey) {
    auto engine = rig.NewEngine();
    TQelDataPtr first = rig.AddTask(kQuickBuy, "ag1212");
    TQelDataPtr sale = rig.AddTask(kQuickSale, "ag1212");
    TQelDataPtr second = rig.AddTask(kQuickBuy, "cu1109", 3);
    first->floatPrice = 2;
    second->floatPrice = 10;
    rig.Quote("ag1212", 3500, "100000");
    rig.Quote("cu1109", 70000, "100000");
    engine->FireAllQuickBuys();
    ASSERT_EQ(Orders().size(), 2u);
    EXPECT_EQ(pump.pump.waits(), (std::vector<int>{150, 200, 3000, 150, 200}));
    EXPECT_STREQ(Orders()[0].InstrumentID, "ag1212");
    EXPECT_EQ(Orders()[0].LimitPrice, 3502.0);
    EXPECT_STREQ(Orders()[1].InstrumentID, "cu1109");
    EXPECT_EQ(Orders()[1].LimitPrice, 70010.0);
    EXPECT_EQ(Orders()[1].VolumeTotalOriginal, 3);
    for (const TQelDataPtr& task : {first, second}) {
        EXPECT_EQ(task->status, kStatusSubmitted);
        EXPECT_FLOAT_EQ(task->buyPrice, task->orderPrice);
        EXPECT_FALSE(InMonitorGrid(*task));
    }
    EXPECT_FLOAT_EQ(first->buyPrice, 3502);
    EXPECT_EQ(sale->status, kStatusActive);
    EXPECT_EQ(rig.beeper.beeps, 0);  // quick orders make no sound
    EXPECT_EQ(TTransRecord(1).tasks().size(), 2u);
}

TEST_F(EngineTest, QuickSaleAtTheMarketLessTheFloat) {
    auto engine = rig.NewEngine();
    TQelDataPtr task = rig.AddTask(kQuickSale, "ag1212");
    task->floatPrice = 2;
    rig.Quote("ag1212", 3500, "100000");
    engine->FireAllQuickSales();
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0].Direction, '1');
    EXPECT_EQ(Orders()[0].LimitPrice, 3498.0);
    EXPECT_FLOAT_EQ(task->salePrice, 3498);
    EXPECT_FLOAT_EQ(task->orderPrice, 3498);
}

// A hot key pressed while a walk waits sends nothing, one order per task,
// and the log says it was pressed.
TEST_F(EngineTest, NestedHotKeyInsideTheWalkDoesNothing) {
    auto engine = rig.NewEngine();
    rig.AddTask(kQuickBuy);
    rig.AddTask(kQuickBuy);
    rig.AddTask(kQuickSale);
    rig.Quote("ag1212", 3500, "100000");
    pump.pump.RunInsideNextWait([&] {
        engine->FireAllQuickBuys();
        engine->FireAllQuickSales();
    });
    log.Take();
    engine->FireAllQuickBuys();
    EXPECT_EQ(Orders().size(), 2u);
    EXPECT_EQ(rig.tasks[2]->status, kStatusActive);
    const auto lines = log.Take();
    for (const char* key : {"Ctrl+F11", "Ctrl+F12"}) {
        const std::string ignored =
            std::string("hot key ") + key + " ignored: the quick orders of the last one are still going out";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), ignored), 1) << key;
    }
}

// No order of no lots goes out, from a rule or from a dialog: the task
// stays as it is and the log says why (once for a task).
TEST_F(EngineTest, NoOrderOfNoLots) {
    auto engine = rig.NewEngine();
    const TQelDataPtr task = FixedPriceBuy(rig, 100, 1, 0);
    log.Take();
    for (const float price : {100.0f, 99.0f}) ASSERT_TRUE(RunTriggerRule(*engine, task, price));
    EXPECT_FALSE(engine->SendSale("ag1212", -1, 100));
    EXPECT_TRUE(Orders().empty());
    EXPECT_EQ(task->status, kStatusActive);
    EXPECT_TRUE(InMonitorGrid(*task));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"下单失败:" + task->id + " 手数0", "下单失败:ag1212 手数-1"}));
}

// A hot key inside a monitored task's spacing wait: the quick order goes out
// after its own full wait; the monitored one checks the spacing again after
// its wait. (The fake pump moves the clock on after what ran inside a wait,
// so the quick order lies 3350 ms before the task's.)
TEST_F(EngineTest, HotKeyInsideTheSpacingWait) {
    auto engine = rig.NewEngine();
    TQelDataPtr quick = rig.AddTask(kQuickBuy);
    TQelDataPtr task = FixedPriceBuy(rig, 100, 0, 1);
    rig.Quote("ag1212", 3500, "100000");
    ASSERT_TRUE(engine->SendBuy("ag1212", 1, 1));  // an order just went out
    pump.pump.RunInsideNextWait([&] { engine->FireAllQuickBuys(); });
    ASSERT_TRUE(RunTriggerRule(*engine, task, 100));
    ASSERT_EQ(Orders().size(), 3u);
    EXPECT_EQ(quick->status, kStatusSubmitted);
    EXPECT_EQ(task->status, kStatusSubmitted);
    EXPECT_EQ(Orders()[1].LimitPrice, 3500.0);  // the quick order first
    EXPECT_EQ(Orders()[2].LimitPrice, 100.0);
    EXPECT_EQ(pump.pump.waits(), (std::vector<int>{3000, 3000, 150, 200}));
}

// An order sent from inside the wait restarts the spacing for the one waiting.
TEST_F(EngineTest, OrderInsideTheWaitRestartsTheSpacing) {
    auto engine = rig.NewEngine();
    TQelDataPtr task = FixedPriceBuy(rig, 100, 0, 1);
    ASSERT_TRUE(engine->SendBuy("cu1109", 1, 1));
    pump.pump.RunInsideNextWait([&] { EXPECT_TRUE(engine->SendSale("cu1109", 1, 2)); });  // a dialog's order
    ASSERT_TRUE(RunTriggerRule(*engine, task, 100));
    ASSERT_EQ(Orders().size(), 3u);
    EXPECT_EQ(Orders()[1].LimitPrice, 2.0);
    EXPECT_EQ(Orders()[2].LimitPrice, 100.0);
    EXPECT_EQ(pump.pump.waits(), (std::vector<int>{3000, 3000, 3000}));
}

// A task cancelled while its order waits sends nothing.
TEST_F(EngineTest, CancelDuringTheWaitSendsNothing) {
    auto engine = rig.NewEngine();
    TQelDataPtr task = FixedPriceBuy(rig, 100, 1);
    ASSERT_TRUE(engine->SendBuy("cu1109", 1, 1));
    pump.pump.RunInsideNextWait([&] { Cancel(task); });
    ASSERT_TRUE(RunTriggerRule(*engine, task, 100));
    EXPECT_EQ(Orders().size(), 1u);
    EXPECT_EQ(task->status, kStatusCancelled);
    EXPECT_EQ(rig.UsedRows(rig.submitGrid), 0);
    EXPECT_EQ(rig.UsedRows(rig.cancelGrid), 1);
    EXPECT_TRUE(TTransRecord(1).tasks().empty());
    EXPECT_EQ(rig.beeper.beeps, 0);
}

// Not logged in, or the gateway refusing the request: no order counts as
// sent, the task stays active and the files stay as they were.
TEST_F(EngineTest, FailedOrderLeavesTheTaskActive) {
    enum Failure { kNotLoggedIn, kFrontDown, kRefused };
    for (const Failure failure : {kNotLoggedIn, kFrontDown, kRefused}) {
        SCOPED_TRACE(failure);
        rig.trade.SetLoginState(failure == kNotLoggedIn ? -1 : failure == kFrontDown ? 0 : 1);
        rig.ordlink.SetRequestResult(failure == kRefused ? -1 : 0);
        auto engine = rig.NewEngine();
        TQelDataPtr task = FixedPriceBuy(rig, 100, 1);
        TQelDataPtr stepped = rig.AddTask(kSteppedBuy);
        stepped->buyPrice = 100;
        stepped->direction = "向下";
        stepped->amount = 4;
        stepped->intervalAmount = 2;
        stepped->intervalPrice = 1;
        rig.transStore.Save();
        const std::string submittedFile = FileOf(rig.transStore);
        const std::size_t ordersBefore = Orders().size();
        rig.beeper.beeps = 0;
        log.Take();

        ASSERT_TRUE(RunTriggerRule(*engine, task, 100));
        ASSERT_TRUE(RunTriggerRule(*engine, stepped, 100));
        EXPECT_EQ(task->status, kStatusActive);
        EXPECT_TRUE(IsZero(task->orderPrice));
        EXPECT_TRUE(InMonitorGrid(*task));
        EXPECT_TRUE(InMonitorGrid(*stepped));
        EXPECT_EQ(stepped->stepCount, 0);
        EXPECT_EQ(stepped->doneAmount, 0);
        EXPECT_EQ(FileOf(rig.transStore), submittedFile);
        EXPECT_EQ(rig.beeper.beeps, 0);
        const auto lines = log.Take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "下单失败:" + task->id), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "下单失败:" + stepped->id), 1);
        EXPECT_EQ(Orders().size() - ordersBefore, failure == kRefused ? 2u : 0u);

        // The next pass tries again once the trade side is back.
        rig.trade.SetLoginState(1);
        rig.ordlink.SetRequestResult(0);
        ASSERT_TRUE(RunTriggerRule(*engine, task, 100));
        EXPECT_EQ(task->status, kStatusSubmitted);
    }
}

// Market data drops while an order waits out the spacing: an order priced
// on a quote (a task's, a hot key's, a dialog's at the newest price) is not
// sent, also when market data is back with a new tick before the wait ends;
// its task stays as it was. An order at a price the trader entered goes out.
TEST_F(EngineTest, MarketDataDropInsideTheSpacingWait) {
    enum Road { kRule, kHotKey, kOnQuote, kEntered };
    for (const Road road : {kRule, kHotKey, kOnQuote, kEntered}) {
        for (const bool back : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "road " << road << (back ? ", back inside the wait" : ""));
            rig.md.SetLoginState(1);
            rig.Quote("ag1212", 3500, "100000");
            auto engine = rig.NewEngine();
            TQelDataPtr task;
            if (road == kRule) task = FixedPriceBuy(rig, 100, 1, 1);
            if (road == kHotKey) task = rig.AddTask(kQuickBuy);
            ASSERT_TRUE(engine->SendBuy("cu1109", 1, 1));  // an order just went out
            const std::size_t before = Orders().size();
            log.Take();
            pump.pump.RunInsideNextWait([&] {
                rig.DropMarketData();
                if (back) {
                    rig.md.Relogin();
                    rig.Quote("ag1212", 3400, "100000");
                }
            });
            bool sent = false;
            switch (road) {
                case kRule:
                    ASSERT_TRUE(RunTriggerRule(*engine, task, 100));
                    sent = task->status == kStatusSubmitted;
                    break;
                case kHotKey:
                    engine->FireAllQuickBuys();
                    sent = task->status == kStatusSubmitted;
                    break;
                case kOnQuote:
                    sent = engine->SendBuy("ag1212", 1, 3500);
                    break;
                case kEntered:
                    sent = engine->SendBuy("ag1212", 1, 3500, kOffsetOpen, PriceBasis::kEntered);
                    break;
            }
            EXPECT_EQ(sent, road == kEntered);
            EXPECT_EQ(Orders().size() - before, road == kEntered ? 1u : 0u);
            if (task) {
                EXPECT_EQ(task->status, kStatusActive);
                EXPECT_TRUE(IsZero(task->orderPrice));
                EXPECT_TRUE(InMonitorGrid(*task));
                task->status = kStatusCancelled;  // out of the later walks
            }
            const auto lines = log.Take();
            const std::string refused = "下单失败:" + (task ? task->id : std::string("ag1212")) + " 行情中断";
            EXPECT_EQ(std::count(lines.begin(), lines.end(), refused), road == kEntered ? 0 : 1);
        }
    }
}

// The engine outlives its owner while one of its orders waits.
TEST_F(EngineTest, EngineHeldAcrossTheWait) {
    auto engine = rig.NewEngine();
    TQelDataPtr task = FixedPriceBuy(rig, 100, 1);
    ASSERT_TRUE(engine->SendBuy("cu1109", 1, 1));
    std::weak_ptr<TQelTransactionExecute> watch = engine;
    TQelTransactionExecute* raw = engine.get();
    pump.pump.RunInsideNextWait([&] { engine = rig.NewEngine(); });  // a reconnect
    ASSERT_TRUE(RunTriggerRule(*raw, task, 100));
    EXPECT_EQ(task->status, kStatusSubmitted);
    EXPECT_TRUE(watch.expired());
}

// A quick task whose contract has no quote is skipped, stays active and has
// its quote asked for; the next press finds it.
TEST_F(EngineTest, QuickTaskWithoutQuoteIsSkipped) {
    auto engine = rig.NewEngine();
    TQelDataPtr task = rig.AddTask(kQuickBuy, "cu1109");
    task->floatPrice = 10;
    engine->FireAllQuickBuys();
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(pump.pump.waits().empty());
    EXPECT_EQ(task->status, kStatusActive);
    EXPECT_EQ(rig.md.calls(), std::vector<std::string>{"Subscribe(cu1109)"});
    EXPECT_EQ(rig.proxy.Subscribers("cu1109"), std::vector<std::string>{task->id});
    const auto lines = log.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "快速下单无行情:" + task->id), lines.end());

    auto quote = std::make_shared<TQelKLData>();
    quote->instrumentId = "cu1109";
    quote->lastPrice = 70000;
    rig.cache.Put(quote);  // the first tick
    engine->FireAllQuickBuys();
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0].LimitPrice, 70010.0);
    EXPECT_TRUE(rig.proxy.Subscribers("cu1109").empty());  // released with the completion
}

// An expired timed task goes to the cancelled grid and store; its contract
// is unsubscribed only when no other key holds it.
TEST_F(EngineTest, ExpiryMovesTheTaskAndReleasesItsQuote) {
    auto engine = rig.NewEngine();
    TQelDataPtr first = rig.AddTask(kTimedBuy);
    TQelDataPtr second = rig.AddTask(kTimedSale);
    for (const TQelDataPtr& t : {first, second}) {
        t->startTime = "10:00";
        t->lowPrice = 3000;
        t->topPrice = 4000;
        rig.Quote("ag1212", 2999, t->id);
    }
    rig.md.ClearCalls();
    ASSERT_TRUE(rig.Evaluate(engine, first));
    EXPECT_EQ(first->status, kStatusCancelled);
    EXPECT_FALSE(InMonitorGrid(*first));
    EXPECT_EQ(rig.cancelGrid.Row(1), (std::vector<std::string>{first->id, "定时买入", "ag1212", "白银1212", "1",
                                                                 DescribeTask(*first)}));
    EXPECT_TRUE(Orders().empty());
    EXPECT_EQ(rig.beeper.beeps, 0);
    EXPECT_TRUE(rig.md.calls().empty());  // the second task still holds the contract
    EXPECT_TRUE(rig.proxy.Quote("ag1212"));

    ASSERT_TRUE(rig.Evaluate(engine, second));
    EXPECT_EQ(rig.md.calls(), std::vector<std::string>{"Unsubscribe(ag1212)"});
    EXPECT_FALSE(rig.cache.Find("ag1212"));
    EXPECT_EQ(rig.UsedRows(rig.monitorGrid), 0);
    EXPECT_EQ(rig.UsedRows(rig.cancelGrid), 2);

    TTransRecord reread(-1);
    ASSERT_EQ(reread.tasks().size(), 2u);
    EXPECT_EQ(reread.tasks()[0]->id, first->id);
    EXPECT_EQ(reread.tasks()[0]->status, kStatusCancelled);
    EXPECT_EQ(reread.tasks()[1]->kind, kTimedSale);
    EXPECT_TRUE(rig.monitorStore.tasks().empty());
}

// A dialog's quote key keeps the contract subscribed after the task completes.
TEST_F(EngineTest, ReleaseKeepsContractsOtherKeysHold) {
    auto engine = rig.NewEngine();
    TQelDataPtr task = FixedPriceBuy(rig, 100, 1);
    rig.Quote("ag1212", 100, "100000");
    rig.Quote("ag1212", 100, task->id);
    rig.md.ClearCalls();
    ASSERT_TRUE(rig.Evaluate(engine, task));
    EXPECT_EQ(task->status, kStatusSubmitted);
    EXPECT_TRUE(rig.md.calls().empty());
    EXPECT_EQ(rig.proxy.Subscribers("ag1212"), std::vector<std::string>{"100000"});
    engine->ReleaseQuote("ag1212", "100000");
    EXPECT_EQ(rig.md.calls(), std::vector<std::string>{"Unsubscribe(ag1212)"});
}

// Stepped parts beep and leave the task monitored; the last part completes it.
TEST_F(EngineTest, SteppedPartsStayMonitored) {
    auto engine = rig.NewEngine();
    TQelDataPtr task = rig.AddTask(kSteppedSale, "ag1212", 3);
    task->salePrice = 100;
    task->direction = "向上";
    task->intervalAmount = 2;
    task->intervalPrice = 1;
    ASSERT_TRUE(RunTriggerRule(*engine, task, 100));
    EXPECT_EQ(task->status, kStatusActive);
    EXPECT_TRUE(InMonitorGrid(*task));
    EXPECT_EQ(rig.beeper.beeps, 1);
    EXPECT_TRUE(IsZero(task->orderPrice));
    fake.clock.Advance(5000);
    ASSERT_TRUE(RunTriggerRule(*engine, task, 101));
    EXPECT_EQ(task->status, kStatusSubmitted);
    EXPECT_EQ(task->doneAmount, 3);
    EXPECT_EQ(rig.beeper.beeps, 2);
    ASSERT_EQ(Orders().size(), 2u);
    EXPECT_EQ(Orders()[0].VolumeTotalOriginal, 2);
    EXPECT_EQ(Orders()[1].VolumeTotalOriginal, 1);
    TTransRecord reread(1);
    ASSERT_EQ(reread.tasks().size(), 1u);
    EXPECT_EQ(reread.tasks()[0]->doneAmount, 3);
    EXPECT_EQ(reread.tasks()[0]->stepCount, 2);
}

// The index-watching buy trades its contract, on the watched index's price.
TEST_F(EngineTest, IndexWatchingTradesTheNamedContract) {
    auto engine = rig.NewEngine();
    TQelDataPtr task = rig.AddTask(kIndexBuy, "000300", 1);
    task->direction = "向下";
    task->buyPrice = 3000;
    task->stockCode = "IF1212";
    rig.Quote("000300", 2999.5f, task->id);
    ASSERT_TRUE(rig.Evaluate(engine, task));
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_STREQ(Orders()[0].InstrumentID, "IF1212");
    EXPECT_EQ(Orders()[0].LimitPrice, static_cast<double>(2999.5f));
    EXPECT_FALSE(rig.cache.Find("000300"));  // the watched code was released
}

// The alert-driven kinds read the alert list: a row of the contract name at
// most three minutes from now counts.
TEST_F(EngineTest, AlertDistance) {
    fake.clock.Set(2026, 12, 16, 10, 5);
    auto engine = rig.NewEngine();
    const struct {
        std::vector<std::string> rows;
        bool fires;
    } cases[] = {{{"白银1212\t10:02"}, true},
                 {{"白银1212\t10:01"}, false},
                 {{"白银1212\t10:08"}, true},
                 {{"白银1212\t10:09"}, false},
                 {{"沪铜1109\t10:05"}, false},
                 {{"白银1212\tbad", "白银1212"}, false},
                 {{"白银1212\tbad", "白银1212\t10:04"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.front());
        rig.alerts.SetRows(c.rows);
        TQelDataPtr task = rig.AddTask(kAlertBuy);
        ASSERT_TRUE(RunTriggerRule(*engine, task, 3500));
        EXPECT_EQ(task->status, c.fires ? kStatusSubmitted : kStatusActive);
        fake.clock.Set(2026, 12, 16, 10, 5);
    }
    rig.alerts.SetClosed();
    TQelDataPtr task = rig.AddTask(kAlertSale);
    ASSERT_TRUE(RunTriggerRule(*engine, task, 3500));
    EXPECT_EQ(task->status, kStatusActive);
}

}  // namespace
}  // namespace lingchuan
