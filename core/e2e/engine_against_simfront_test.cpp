// The transaction engine end to end: a fixed-price buy and a stop-loss sale
// judged on prices that simfront sends, through the real clients and gateway
// libraries, their orders arriving at simfront. The engine's own waits run
// on the fake clock and pump; the network is waited for with a deadline.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/broker/gateway_bindings.h"
#include "core/broker/ordlink_client.h"
#include "core/broker/quolink_client.h"
#include "core/broker/quote_proxy.h"
#include "core/engine/transaction_engine.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/trans_record.h"
#include "core/testing/counting_beeper.h"
#include "core/testing/engine_rig.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_pump.h"
#include "core/testing/test_folders.h"
#include "platform/simfront/sim_front.h"

namespace lingchuan {
namespace {

using namespace std::chrono_literals;
using simfront::SimFront;
using simfront::SimFrontOptions;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

SimFrontOptions FrontOptions() {
    SimFrontOptions options;
    // The account holds two long lots of rb2501, which the stop-loss task closes.
    options.accounts = {{"9999", "000001", "pw-one", 1000000, {{"rb2501", true, 2, 3490}}}};
    options.tickInterval = std::chrono::hours(1);  // the test moves the market
    options.tradingDay = "20261216";
    return options;
}

class EngineAgainstSimFront : public ::testing::Test {
protected:
    void SetUp() override {
        front.Start();
        // The setters make these clients the ones the gateways' handlers reach.
        TQuolinkClient::SetStatusCallback(&md, nullptr);
        TOrdlinkClient::SetStatusCallback(&trade, nullptr);
        TOrdlinkClient::SetAccountCallback(&trade, nullptr);
        TOrdlinkClient::SetPositionCallback(&trade, nullptr);
        md.SetLogin("9999", "000001", "pw-one");
        md.SetFrontAddress(front.mdFront());
        trade.SetLogin("9999", "000001", "pw-one");
        trade.SetFrontAddress(front.tradeFront());
        md.Connect();
        trade.Connect();
        proxy.SetClients(&md, &trade);
        config.trans.audioPrompt = "1";
        EngineLinks links;
        links.config = &config;
        links.trade = &trade;
        links.proxy = &proxy;
        links.monitorGrid = monitorGrid.get();
        links.submitGrid = submitGrid.get();
        links.cancelGrid = cancelGrid.get();
        links.tasks = &tasks;
        links.monitorStore = &monitorStore;
        links.transStore = &transStore;
        links.cancelStore = &cancelStore;
        links.beeper = &beeper;
        engine = TQelTransactionExecute::Create(links);
    }

    void TearDown() override {
        proxy.SetClients(nullptr, nullptr);
        trade.Release();
        md.Release();
        front.Stop();
        TQuolinkClient::SetStatusCallback(nullptr, nullptr);
        TOrdlinkClient::SetStatusCallback(nullptr, nullptr);
    }

    TQelDataPtr AddTask(int kind, int amount, float floatPrice) {
        auto task = std::make_shared<TQelData>();
        task->id = "2026121600" + std::to_string(tasks.size() + 1);
        task->kind = kind;
        task->code = "rb2501";
        task->name = "螺纹钢2501";
        task->amount = amount;
        task->floatPrice = floatPrice;
        tasks.push_back(task);
        monitorStore.tasks().push_back(task);
        AppendTaskRow(*monitorGrid, *task);
        return task;
    }

    // simfront moves the market; one monitoring pass runs once the quote
    // has arrived in the cache.
    void PassAt(float price) {
        ASSERT_TRUE(front.SetPrice({"rb2501", price, {}, {}}));
        ASSERT_TRUE(WaitUntil([&] {
            const QuoteSnapshot quote = proxy.Quote("rb2501");
            return quote && quote->lastPrice == price;
        }));
        for (const TQelDataPtr& task : TaskList(tasks)) {
            if (task->status == kStatusActive) testing::EvaluateAsThePass(*engine, proxy, *monitorGrid, task);
        }
    }

    testing::ScopedTestFolders folders;
    testing::ScopedFakeClock fake;
    testing::ScopedFakePump pump{&fake.clock};
    SimFront front{FrontOptions()};
    QuoteCache cache;
    TQuolinkClient md{LoadQuolinkApi(QUOLINK_LIBRARY_PATH), cache};
    TOrdlinkClient trade{LoadOrdlinkApi(ORDLINK_LIBRARY_PATH)};
    TCTPProxy proxy{cache};
    TSysConfig config;
    std::unique_ptr<GridModel> monitorGrid = MakeMonitorGrid();
    std::unique_ptr<GridModel> submitGrid = MakeTaskRecordGrid(9);
    std::unique_ptr<GridModel> cancelGrid = MakeTaskRecordGrid(9);
    TaskList tasks;
    TTransRecord monitorStore{0};
    TTransRecord transStore{1};
    TTransRecord cancelStore{-1};
    testing::CountingBeeper beeper;
    std::shared_ptr<TQelTransactionExecute> engine;
};

TEST_F(EngineAgainstSimFront, FixedPriceBuyAndStopLossReachTheBroker) {
    ASSERT_TRUE(WaitUntil([&] { return md.loginState() == 1 && trade.loginState() == 1; }));
    TQelDataPtr buy = AddTask(kFixedPriceBuy, 1, 1);
    buy->buyPrice = 3500;
    TQelDataPtr stop = AddTask(kStopProfitLoss, 2, 2);
    stop->closeType = kCloseLong;
    stop->zsPrice = 3480;

    // The first pass subscribes the contract under each task's id. The front
    // may answer the subscription with a tick before the second task asks, so
    // only the first request is sure to find nothing.
    EXPECT_FALSE(proxy.RequestPrice(buy->id, buy->code));
    proxy.RequestPrice(stop->id, stop->code);
    ASSERT_TRUE(WaitUntil([&] { return front.Counts().subscriptions == 1; }));

    PassAt(3510);  // above the buy level: it waits for the fall
    PassAt(3505);
    EXPECT_TRUE(front.ReceivedOrders().empty());
    PassAt(3500);  // the buy fires at 3500 + 1
    ASSERT_TRUE(WaitUntil([&] { return front.ReceivedOrders().size() == 1; }));
    EXPECT_EQ(buy->status, kStatusSubmitted);
    EXPECT_EQ(stop->status, kStatusActive);
    PassAt(3479);  // below the stop: the long position is closed at 3479 - 2
    ASSERT_TRUE(WaitUntil([&] { return front.ReceivedOrders().size() == 2; }));

    const auto orders = front.ReceivedOrders();
    EXPECT_EQ(orders[0].contract, "rb2501");
    EXPECT_EQ(orders[0].direction, '0');
    EXPECT_EQ(orders[0].offset, '0');
    EXPECT_EQ(orders[0].price, 3501.0);
    EXPECT_EQ(orders[0].volume, 1);
    EXPECT_NE(orders[0].outcome, "refused");
    EXPECT_EQ(orders[1].contract, "rb2501");
    EXPECT_EQ(orders[1].direction, '1');
    EXPECT_EQ(orders[1].offset, '1');
    EXPECT_EQ(orders[1].price, 3477.0);
    EXPECT_EQ(orders[1].volume, 2);
    EXPECT_NE(orders[1].outcome, "refused");

    // Both completed: submitted grid and store, spaced orders, beeps, the
    // contract given up once neither task holds it.
    EXPECT_EQ(stop->status, kStatusSubmitted);
    EXPECT_FLOAT_EQ(stop->orderPrice, 3477);
    EXPECT_EQ(submitGrid->Cell(1, 0), buy->id);
    EXPECT_EQ(submitGrid->Cell(2, 0), stop->id);
    EXPECT_TRUE(monitorGrid->Cell(1, 0).empty());
    EXPECT_EQ(TTransRecord(1).tasks().size(), 2u);
    EXPECT_EQ(pump.pump.waits(), std::vector<int>{3000});
    EXPECT_EQ(beeper.beeps, 2);
    EXPECT_TRUE(proxy.SubscribedCodes().empty());
}

}  // namespace
}  // namespace lingchuan
