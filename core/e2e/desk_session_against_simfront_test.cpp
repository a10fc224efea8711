// The desk's session end to end: the stores of an earlier run, both clients
// through the real gateway libraries against a simfront in this process
// over loopback, the monitoring pass on a fake clock inside trading time,
// and a fixed-price task that fires when simfront's price crosses its level.
// The test thread plays the desk's main thread: it runs what the gateway
// threads posted.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/desk_session.h"
#include "core/file_io.h"
#include "core/gateway_bindings.h"
#include "core/grid_rows.h"
#include "core/strategy_kinds.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_pump.h"
#include "core/testing/session_rig.h"
#include "core/testing/test_folders.h"
#include "core/trans_record.h"
#include "platform/simfront/sim_front.h"

namespace lingchuan {
namespace {

using namespace std::chrono_literals;
using simfront::SimFront;
using simfront::SimFrontOptions;

SimFrontOptions FrontOptions() {
    SimFrontOptions options;
    options.accounts = {{"9999", "000001", "pw-one", 1000000, {}}};
    options.tickInterval = std::chrono::hours(1);  // the test moves the market
    options.tradingDay = "20261216";
    return options;
}

class DeskSessionAgainstSimFront : public ::testing::Test {
protected:
    DeskSessionAgainstSimFront() : pump(&fake.clock) {
        front.Start();
        testing::EditSysConfig([&](TSysConfig& config) {
            testing::SetLogins(config, front.mdFront(), front.tradeFront(), "9999", "000001", "pw-one");
            config.trans.optimize = "1";
            config.trans.audioPrompt = "1";
        });
    }
    ~DeskSessionAgainstSimFront() override {
        session.reset();
        front.Stop();
    }

    // What an earlier run left in the monitoring store.
    TQelDataPtr StoreFixedPriceBuy(float level, float floatPrice) {
        TTransRecord monitoring(0);
        auto task = std::make_shared<TQelData>();
        task->id = "20261215001";
        task->kind = kFixedPriceBuy;
        task->code = "rb2501";
        task->name = "螺纹钢2501";
        task->amount = 2;
        task->buyPrice = level;
        task->floatPrice = floatPrice;
        monitoring.tasks().push_back(task);
        monitoring.Save();
        return task;
    }

    void Start() {
        session = std::make_unique<DeskSession>(rig.models, rig.Ports(), LoadOrdlinkApi(ORDLINK_LIBRARY_PATH),
                                                LoadQuolinkApi(QUOLINK_LIBRARY_PATH));
        session->OnShow();
    }

    // Runs the main thread's posted work until `done`, with a deadline:
    // network events are waited for, never slept through.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            rig.poster.RunAll();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
    }

    // simfront moves the market; a pass runs once the tick is in the cache.
    void PassAt(float price) {
        ASSERT_TRUE(front.SetPrice({"rb2501", price, {}, {}}));
        ASSERT_TRUE(RunUntil([&] {
            const QuoteSnapshot quote = session->Proxy().Quote("rb2501");
            return quote && quote->lastPrice == price;
        }));
        fake.clock.Advance(2000);
        session->tracePrice();
    }

    testing::ScopedTestFolders folders;
    testing::ScopedFakeClock fake;  // Wednesday 10:00
    testing::ScopedFakePump pump;
    SimFront front{FrontOptions()};
    testing::SessionRig rig;
    std::unique_ptr<DeskSession> session;
};

TEST_F(DeskSessionAgainstSimFront, AStoredFixedPriceBuyFiresWhenThePriceCrosses) {
    StoreFixedPriceBuy(3495, 1);
    Start();
    // The stored task is monitored again.
    ASSERT_EQ(testing::GridIds(rig.models.monitorGrid), std::vector<std::string>{"20261215001"});
    ASSERT_EQ(session->MonitorList().size(), 1u);
    const TQelDataPtr task = session->MonitorList()[0];

    // Both clients log in; the status bar says so.
    ASSERT_TRUE(RunUntil([&] { return session->MdState() == 1 && session->TradeState() == 1; }));
    EXPECT_EQ(rig.view.StatusText(), "，行情连接成功！ | 交易连接成功！");
    EXPECT_TRUE(rig.view.priceMonitor);

    // The first pass subscribes the contract.
    session->tracePrice();
    ASSERT_TRUE(RunUntil([&] { return front.Counts().subscriptions == 1; }));
    PassAt(3500);  // above the level: the task waits for the fall
    EXPECT_EQ(rig.models.monitorGrid.Cell(1, 5), "3500.000");
    PassAt(3496);
    EXPECT_TRUE(front.ReceivedOrders().empty());

    PassAt(3494);  // crosses 3495: a buy at 3495 + 1
    ASSERT_TRUE(RunUntil([&] { return front.ReceivedOrders().size() == 1; }));
    const auto order = front.ReceivedOrders()[0];
    EXPECT_EQ(order.contract, "rb2501");
    EXPECT_EQ(order.direction, '0');
    EXPECT_EQ(order.offset, '0');
    EXPECT_EQ(order.price, 3496.0);
    EXPECT_EQ(order.volume, 2);
    EXPECT_NE(order.outcome, "refused");

    EXPECT_EQ(task->status, kStatusSubmitted);
    EXPECT_TRUE(testing::GridIds(rig.models.monitorGrid).empty());
    EXPECT_EQ(testing::GridIds(rig.models.submitGrid), std::vector<std::string>{"20261215001"});
    const TTransRecord submitted(1);
    ASSERT_EQ(submitted.tasks().size(), 1u);
    EXPECT_EQ(submitted.tasks()[0]->id, "20261215001");
    EXPECT_FLOAT_EQ(submitted.tasks()[0]->orderPrice, 3496);
    EXPECT_EQ(rig.beeper.beeps, 1);

    // Closing: nothing is left to monitor, both clients are released.
    session->closeAppNoPrompt();
    EXPECT_TRUE(TTransRecord(0).tasks().empty());
    EXPECT_EQ(rig.platform.quits, 1);
    EXPECT_TRUE(session->TradeClient().released());
    EXPECT_TRUE(session->MdClient().released());
}

}  // namespace
}  // namespace lingchuan
