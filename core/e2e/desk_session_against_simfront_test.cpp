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

#include "core/broker/gateway_bindings.h"
#include "core/dialogs/dialog_catalog.h"
#include "core/dialogs/emergency_dialog.h"
#include "core/dialogs/immediate_order.h"
#include "core/dialogs/task_dialog_opener.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/session/desk_session.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"
#include "core/testing/dialog_rig.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_pump.h"
#include "core/testing/session_rig.h"
#include "core/testing/test_folders.h"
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

    // What an earlier run left in the monitoring store: one task.
    static TQelDataPtr StoreTask(int kind, const std::string& code, const std::string& name, int amount,
                                 float floatPrice, float buyPrice = 0) {
        TTransRecord monitoring(0);
        auto task = std::make_shared<TQelData>();
        task->id = "20261215001";
        task->kind = kind;
        task->code = code;
        task->name = name;
        task->amount = amount;
        task->floatPrice = floatPrice;
        task->buyPrice = buyPrice;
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
    StoreTask(kFixedPriceBuy, "rb2501", "螺纹钢2501", 2, 1, 3495);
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

// Market data drops while the trade front stays up: no road prices an order
// from the quote seen before the outage, neither while the front is down
// nor after the re-login, when only the tick of the re-subscription counts.
TEST_F(DeskSessionAgainstSimFront, NoOrderOnAQuoteFromBeforeAMarketDataOutage) {
    testing::InstallDialogTestProducts();
    StoreTask(kQuickBuy, "ag2412", "白银2412", 1, 1);
    TMyWatch watch(ProgramDir() / "mywatch.dat");
    watch.Add("ag2412", "白银2412");
    DialogServices services;
    services.prompter = &rig.prompter;
    services.myWatch = &watch;
    StrategyDialogModels dialogs(services);
    EmergencyDialogModel clearing(services);
    Start();
    const TQelDataPtr quick = session->MonitorList().at(0);
    ASSERT_TRUE(RunUntil([&] { return session->MdState() == 1 && session->TradeState() == 1; }));

    // The three roads that price an order from the newest quote.
    const auto hotKey = [&] { session->OnHotKey(kModControl, kVkF11); };
    const auto immediate = [&] {
        rig.prompter.Clear();
        StrategyDialogModel& model = *dialogs.Model(kQuickBuy);
        EXPECT_TRUE(dialogs.OpenNewTask(kQuickBuy, DialogRunOf(*session)));
        model.SetText("ccb_code", "ag2412");
        model.LeaveContract();
        model.SetText("edit_amount", "1");
        model.SetText("edit_floatPrice", "1");
        model.SetChecked("cb_instant", true);
        model.Ok();
        if (model.IsOpen()) model.Cancel();
    };
    const auto clear = [&] {
        rig.prompter.Clear();
        EXPECT_TRUE(clearing.Open(DialogRunOf(*session)));
        clearing.SetChecked(EmergencyDialogModel::SelectBox(1), true);
        clearing.SetText(EmergencyDialogModel::AmountBox(1), "1");
        clearing.SetText("edit_floatPrice", "1");
        clearing.SetChecked("cb_instant", true);
        clearing.Ok();
        if (clearing.IsOpen()) clearing.Cancel();
    };
    const auto noOrderFromAnyRoad = [&] {
        hotKey();
        EXPECT_EQ(quick->status, kStatusActive);
        immediate();
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kNoQuoteMessage});
        clear();
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kOrderNotSentMessage});
    };

    // A quote before the outage: a dialog's price box holds the contract.
    session->Proxy().RequestPrice(TCTPProxy::kDialogKey, "ag2412");
    ASSERT_TRUE(RunUntil([&] { return front.Counts().subscriptions == 1; }));
    ASSERT_TRUE(front.SetPrice({"ag2412", 7500, {}, {}}));
    ASSERT_TRUE(RunUntil([&] { return session->Proxy().Quote("ag2412") != nullptr; }));

    // The market-data front goes down; the trade front stays up.
    ASSERT_EQ(front.Drop(simfront::FrontPort::kMarketData), 1);
    ASSERT_TRUE(RunUntil([&] { return session->MdState() == -9; }));
    EXPECT_FALSE(session->Proxy().Quote("ag2412"));
    noOrderFromAnyRoad();
    // All of it while the front was still down (it reconnects after 3 s).
    ASSERT_NE(session->MdClient().loginState(), 1) << "the market-data front came back too soon for this test";
    EXPECT_EQ(session->TradeState(), 1);

    // The market moves while the desk hears nothing of it.
    ASSERT_TRUE(front.SetPrice({"ag2412", 7510, {}, {}}));

    // Logged in again: a subscription brings the front's snapshot at once.
    // No road uses the price from before the outage meanwhile (the client
    // test shows the cache empty until the first tick).
    ASSERT_TRUE(RunUntil([&] { return session->MdState() == 1; }));
    // The dialogs' price box was closed during the outage: a box asks again.
    session->Proxy().RequestPrice(TCTPProxy::kDialogKey, "ag2412");
    ASSERT_TRUE(RunUntil([&] {
        const QuoteSnapshot quote = session->Proxy().Quote("ag2412");
        return quote && quote->lastPrice == 7510;
    }));
    hotKey();
    EXPECT_EQ(quick->status, kStatusSubmitted);
    immediate();
    clear();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    // Every order that left reaches simfront: one priced from the quote
    // before the outage would be priced from 7500.
    ASSERT_TRUE(RunUntil([&] { return front.ReceivedOrders().size() >= 3; }));
    const auto sent = front.ReceivedOrders();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].price, 7511.0);  // the quick buy
    EXPECT_EQ(sent[1].price, 7511.0);  // the immediate buy
    EXPECT_EQ(sent[2].price, 7509.0);  // the clearing sale
    EXPECT_EQ(sent[2].direction, '1');
}

}  // namespace
}  // namespace lingchuan
