// Closing: the question, the close without one, a close inside a pause, no
// second save or release, and the session-end save by "basic-optimize".
#include "core/files/file_io.h"
#include "core/session/tests/desk_session_fixture.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"

namespace lingchuan::testing {
namespace {

using CloseTest = DeskSessionTest;

// The log lines LoggedOf keeps: the entry marks of the two close paths and the session-end save
// with its task count, so each test sees which close ran and how many tasks the save wrote.
const std::vector<std::string> kCloseSteps = {"closeApp...", "closeAppNoPrompt...", "saveStockList:count=0",
                                              "saveStockList:count=1", "saveStockList:count=3",
                                              "saveStockList:count=4"};

// "No" leaves the session running with the price monitor on and no platform call; "yes" then runs
// one save, releases each gateway once and calls the platform in a fixed order.
TEST_F(CloseTest, TheToolBarCloseAsksAndNoChangesNothing) {
    StartLoggedIn();
    rig.prompter.QueueAnswers({false});
    session->closeApp();
    ASSERT_EQ(rig.prompter.entries().size(), 1u);
    EXPECT_EQ(rig.prompter.entries()[0].text, "真的要退出本系统吗？");
    EXPECT_EQ(rig.prompter.entries()[0].caption, "提示");
    EXPECT_TRUE(rig.prompter.entries()[0].question);
    EXPECT_FALSE(session->Closing());
    EXPECT_TRUE(rig.view.priceMonitor);
    EXPECT_TRUE(rig.platform.calls.empty());

    // Drops what the first close logged, so LoggedOf below sees only the second close.
    log.Take();
    rig.prompter.QueueAnswers({true});
    session->closeApp();
    EXPECT_TRUE(session->Closing());
    EXPECT_FALSE(rig.view.priceMonitor);
    // Count 0 because no task was added in this test.
    EXPECT_EQ(LoggedOf(kCloseSteps), (std::vector<std::string>{"closeApp...", "saveStockList:count=0"}));
    EXPECT_EQ(Count(quolink.calls(), "DllRelease"), 1);
    EXPECT_EQ(Count(ordlink.calls(), "DllRelease"), 1);
    EXPECT_EQ(rig.platform.calls, (std::vector<std::string>{"UnregisterHotKeys", "RemoveTrayIcon", "Quit"}));
    // Released clients do nothing.
    EXPECT_EQ(session->TradeClient().PlaceOrder("ag1212", 1, 3500, kDirectionBuy), -1);
    EXPECT_TRUE(ordlink.orders().empty());

    // The window's close that follows the quit: no second save or release.
    EXPECT_TRUE(session->OnWindowClose());
    session->closeAppNoPrompt();
    EXPECT_TRUE(LoggedOf(kCloseSteps).empty());
    EXPECT_EQ(Count(ordlink.calls(), "DllRelease"), 1);
    EXPECT_EQ(rig.platform.quits, 1);
}

// The window's own close takes the no-question path; the one added task is counted in the save and
// read back from the monitoring store.
TEST_F(CloseTest, ClosingTheWindowAsksNothing) {
    StartLoggedIn();
    AddTask(kFixedPriceBuy);
    log.Take();
    EXPECT_TRUE(session->OnWindowClose());
    EXPECT_TRUE(rig.prompter.entries().empty());
    EXPECT_EQ(LoggedOf(kCloseSteps), (std::vector<std::string>{"closeAppNoPrompt...", "saveStockList:count=1"}));
    EXPECT_EQ(TTransRecord(0).tasks().size(), 1u);
    EXPECT_EQ(rig.platform.quits, 1);
}

// With the trade password cleared the settings are incomplete, so no gateway was initialised and
// the close releases nothing, yet still quits once.
TEST_F(CloseTest, ClosingBeforeAnyConnectReleasesNothing) {
    EditSysConfig([](TSysConfig& config) { config.trans.tradePassword.clear(); });
    Start();
    rig.prompter.QueueAnswers({true});
    session->closeApp();
    EXPECT_TRUE(session->Closing());
    EXPECT_EQ(Count(quolink.calls(), "DllRelease"), 0);
    EXPECT_EQ(Count(ordlink.calls(), "DllRelease"), 0);
    EXPECT_EQ(rig.platform.quits, 1);
}

// A close asked for inside the wait of a price pass is only posted: Closing stays false and the
// window refuses to close until the posted close has run.
TEST_F(CloseTest, ClosingDuringAPauseStopsThePassAndClosesOnceItIsOver) {
    StartLoggedIn();
    // A buy price of 1 sits far below the quote of 3500, so no task fires and the pass only walks
    // the three tasks.
    for (int i = 0; i < 3; ++i) AddTask(kFixedPriceBuy)->buyPrice = 1;
    Quote("ag1212", 3500);
    rig.prompter.QueueAnswers({true});
    log.Take();
    pump.pump.RunInsideNextWait([&] {
        session->closeApp();  // from the tray menu while the pass waits
        EXPECT_FALSE(session->Closing());
        EXPECT_FALSE(session->OnWindowClose());  // the window stays until the close has run
    });
    session->tracePrice();
    // One wait only: the pass noticed the close and stopped before going on to the remaining
    // tasks.
    EXPECT_EQ(pump.pump.waits().size(), 1u);  // stopped at the next task
    EXPECT_EQ(Count(ordlink.calls(), "DllRelease"), 0);
    EXPECT_EQ(rig.platform.quits, 0);
    // Ticks until the stack has unwound do nothing.
    session->tracePrice();
    EXPECT_EQ(pump.pump.waits().size(), 1u);

    // Running the posted close now does the work: the save counts all three tasks, each gateway is
    // released once, and the platform quits once.
    rig.poster.RunAll();
    EXPECT_TRUE(session->Closing());
    EXPECT_EQ(LoggedOf(kCloseSteps), (std::vector<std::string>{"closeApp...", "saveStockList:count=3"}));
    EXPECT_EQ(TTransRecord(0).tasks().size(), 3u);
    EXPECT_EQ(Count(quolink.calls(), "DllRelease"), 1);
    EXPECT_EQ(Count(ordlink.calls(), "DllRelease"), 1);
    EXPECT_EQ(rig.platform.quits, 1);
    EXPECT_TRUE(session->OnWindowClose());
    EXPECT_EQ(rig.platform.quits, 1);
}

// With "basic-optimize" "1" the active tasks a1, a2 and q1 go to the monitoring store and the
// cancelled store is left byte for byte; with "0" the monitoring store ends empty and the three
// active tasks join c1 as cancelled.
TEST_F(CloseTest, SaveStockListKeepsOrCancelsTheActiveTasks) {
    struct Case {
        std::string optimize;
        std::vector<std::string> monitoring;  // ids in "monitoring_kiv.dat"
        std::size_t cancelled;                // tasks in "transcancel_kiv.dat"
    };
    const Case cases[] = {{"1", {"a1", "a2", "q1"}, 1}, {"0", {}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("optimize " + c.optimize);
        ScopedTestFolders caseFolders;
        EditSysConfig([&](TSysConfig& config) {
            SetLogins(config, "tcp://127.0.0.1:1", "tcp://127.0.0.1:2");
            config.trans.optimize = c.optimize;
        });
        {
            // A cancelled record saved before the session starts, so the expected counts include
            // it: 1 under "1", and 1 + 3 under "0".
            TTransRecord cancelled(-1);
            auto old = std::make_shared<TQelData>();
            old->id = "c1";
            old->kind = kFixedPriceBuy;
            old->code = "ag1212";
            old->status = kStatusCancelled;
            cancelled.tasks().push_back(old);
            cancelled.Save();
        }
        const std::string cancelledBefore = ReadFileToString(caseFolders.userDir() / "transcancel_kiv.dat");
        SessionRig caseRig;
        FakeOrdlink caseOrdlink;
        FakeQuolink caseQuolink;
        DeskSession s(caseRig.models, caseRig.Ports(), caseOrdlink.Api(), caseQuolink.Api());
        s.OnShow();
        // Adds to this case's own session what the fixture's AddTask adds to the shared one; only
        // active tasks get a monitoring row.
        auto add = [&](const std::string& id, int kind, int status) {
            auto task = std::make_shared<TQelData>();
            task->id = id;
            task->kind = kind;
            task->code = "ag1212";
            task->status = status;
            s.MonitorList().push_back(task);
            if (status == kStatusActive) AppendTaskRow(caseRig.models.monitorGrid, *task);
            return task;
        };
        add("a1", kFixedPriceBuy, kStatusActive);
        // The submitted task s1 lands in neither store under either setting.
        add("s1", kFixedPriceSale, kStatusSubmitted);
        add("a2", kFixedPriceSale, kStatusActive);
        add("q1", kQuickBuy, kStatusActive);  // saved like the others
        s.saveStockList();

        std::vector<std::string> monitoring;
        const TTransRecord monitoringStore(0);
        for (const TQelDataPtr& task : monitoringStore.tasks()) monitoring.push_back(task->id);
        EXPECT_EQ(monitoring, c.monitoring);
        const TTransRecord cancelled(-1);
        EXPECT_EQ(cancelled.tasks().size(), c.cancelled);
        for (const TQelDataPtr& task : cancelled.tasks()) EXPECT_EQ(task->status, kStatusCancelled);
        if (c.optimize == "1") {
            EXPECT_EQ(ReadFileToString(caseFolders.userDir() / "transcancel_kiv.dat"), cancelledBefore);
        } else {
            EXPECT_TRUE(GridIds(caseRig.models.monitorGrid).empty());
            EXPECT_EQ(GridIds(caseRig.models.cancelGrid), (std::vector<std::string>{"c1", "a1", "a2", "q1"}));
        }
        // Saved twice (an after-session action, then the close): nothing doubles.
        s.saveStockList();
        EXPECT_EQ(TTransRecord(-1).tasks().size(), c.cancelled);
        EXPECT_EQ(TTransRecord(0).tasks().size(), c.monitoring.size());
    }
}

}  // namespace
}  // namespace lingchuan::testing
