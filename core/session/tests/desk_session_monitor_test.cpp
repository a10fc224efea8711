// The monitoring pass: its gate, what it prices and fires, its pauses and
// what runs inside them, and the ticks outside trading time.
#include "core/engine/off_hours_action.h"
#include "core/files/file_io.h"
#include "core/session/tests/desk_session_fixture.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"

namespace lingchuan::testing {
namespace {

using MonitorTest = DeskSessionTest;

// Each case sets both connection states, then runs one pass on a cleared price cell. The cell
// reads 3500.000 only if that pass ran, so the cases map the gate: only market-data state 1
// together with trade state 1 lets a pass through, and 9, -1, 0 or -9 on either side stops it.
TEST_F(MonitorTest, PassesRunOnlyWhileBothClientsAreLoggedIn) {
    struct Case {
        int md, trade;
        bool runs;
    };
    const Case cases[] = {{1, 1, true}, {1, 9, false}, {9, 1, false}, {1, -1, false},
                          {0, 0, false}, {1, 0, false}, {-9, 1, false}};
    StartLoggedIn();
    const TQelDataPtr task = AddTask(kFixedPriceBuy);
    task->buyPrice = 1;  // far below: never fires
    Quote("ag1212", 3500);
    for (const Case& c : cases) {
        session->OnMdState(c.md);
        session->OnTradeState(c.trade);
        // Row 1, column 5 is this task's price cell. Clearing it first keeps a price left by an
        // earlier case from reading as a pass that ran.
        rig.models.monitorGrid.SetCell(1, 5, "");
        session->tracePrice();
        EXPECT_EQ(PriceCell(task) == "3500.000", c.runs) << c.md << " " << c.trade;
    }
}

// One pass over a mix of tasks prices only plain, stock, preSubmitted and the four kinds without a
// firing rule. A task waits while its pre task is still active, cancelled or not found. Quick
// tasks are never priced, and a contract with no quote or with a newest price of 0.00005 leaves
// its cell empty.
TEST_F(MonitorTest, APassPricesWhatIsMonitoredAndSkipsTheRest) {
    StartLoggedIn();
    auto fixedPrice = [&](const std::string& code) {
        TQelDataPtr t = AddTask(kFixedPriceBuy, code);
        t->buyPrice = 1;  // never reached
        return t;
    };
    const TQelDataPtr plain = fixedPrice("ag1212");
    const TQelDataPtr stock = fixedPrice("600000");  // stock codes show two decimals
    const TQelDataPtr submitted = AddTask(kFixedPriceBuy, "ag1212", kStatusSubmitted);
    const TQelDataPtr cancelled = AddTask(kFixedPriceBuy, "ag1212", kStatusCancelled);
    const TQelDataPtr preActive = fixedPrice("ag1212");
    // A pre task is named by id. This one points at an active task, preSubmitted at a submitted
    // one, and the next two at a cancelled task and at an id no task has.
    preActive->preTask = plain->id;
    const TQelDataPtr preSubmitted = fixedPrice("ag1212");
    preSubmitted->preTask = submitted->id;
    const TQelDataPtr preCancelled = fixedPrice("ag1212");
    preCancelled->preTask = cancelled->id;
    const TQelDataPtr preMissing = fixedPrice("ag1212");
    preMissing->preTask = "20000101001";
    const TQelDataPtr quickBuy = AddTask(kQuickBuy);
    const TQelDataPtr quickSale = AddTask(kQuickSale);
    const TQelDataPtr noQuote = fixedPrice("cu2501");
    const TQelDataPtr zeroPrice = fixedPrice("m2501");
    // NewTask gives a task that is in the session list but has no grid row; the seven pauses
    // counted below leave it out.
    const TQelDataPtr noRow = NewTask(kFixedPriceBuy);
    session->MonitorList().push_back(noRow);
    std::vector<TQelDataPtr> withoutRule;
    for (int kind : {kIndexWatch, kEmergencyClear, kConditionBuy, kConditionSale}) withoutRule.push_back(AddTask(kind));

    Quote("ag1212", 3500.5f);
    Quote("600000", 10.5f);
    // A newest price this close to zero counts as none: the cell stays empty and no pause is taken
    // for the task.
    Quote("m2501", 0.00005f);
    session->tracePrice();

    EXPECT_EQ(PriceCell(plain), "3500.500");
    EXPECT_EQ(PriceCell(stock), "10.50");
    EXPECT_EQ(PriceCell(preActive), "");
    EXPECT_EQ(PriceCell(preSubmitted), "3500.500");
    EXPECT_EQ(PriceCell(preCancelled), "");
    EXPECT_EQ(PriceCell(preMissing), "");
    EXPECT_EQ(PriceCell(quickBuy), "");
    EXPECT_EQ(PriceCell(quickSale), "");
    EXPECT_EQ(PriceCell(noQuote), "");
    EXPECT_EQ(PriceCell(zeroPrice), "");
    for (const TQelDataPtr& t : withoutRule) EXPECT_EQ(PriceCell(t), "3500.500") << t->kind;
    // One pause per priced task: plain, stock, preSubmitted and the four without a rule.
    EXPECT_EQ(pump.pump.waits(), std::vector<int>(7, 100));
    // The first request for a contract without a quote subscribes it; quick tasks ask for nothing.
    EXPECT_EQ(Count(quolink.calls(), "SubscribeMarketData(cu2501,1)"), 1);
    EXPECT_FALSE(session->Proxy().IsSubscriber("ag1212", quickBuy->id));
    EXPECT_TRUE(ordlink.orders().empty());
    EXPECT_EQ(session->SysConfig().busy, 0);
}

// The limit price is the task's buyPrice plus its floatPrice: 3490 + 1 = 3491. At 3500 the task
// waits. At 3489, below its buy price, it fires: it leaves the monitoring grid and goes into the
// submitted grid and the submitted store, and with audioPrompt "1" one beep sounds.
TEST_F(MonitorTest, AFiredTaskGoesToTheBrokerAndTheSubmittedGridAndStore) {
    EditSysConfig([](TSysConfig& config) { config.trans.audioPrompt = "1"; });
    StartLoggedIn();
    const TQelDataPtr task = AddTask(kFixedPriceBuy);
    task->buyPrice = 3490;
    task->floatPrice = 1;
    Quote("ag1212", 3500);
    session->tracePrice();
    EXPECT_TRUE(ordlink.orders().empty());
    Quote("ag1212", 3489);
    fake.clock.Advance(2000);
    session->tracePrice();
    ASSERT_EQ(ordlink.orders().size(), 1u);
    EXPECT_EQ(ordlink.orders()[0].LimitPrice, 3491.0);
    EXPECT_EQ(task->status, kStatusSubmitted);
    EXPECT_TRUE(GridIds(rig.models.monitorGrid).empty());
    EXPECT_EQ(GridIds(rig.models.submitGrid), std::vector<std::string>{task->id});
    // TTransRecord(1) reads the submitted store back, so this checks what was saved.
    ASSERT_EQ(TTransRecord(1).tasks().size(), 1u);
    EXPECT_EQ(TTransRecord(1).tasks()[0]->id, task->id);
    EXPECT_EQ(rig.beeper.beeps, 1);
}

// A crossing buy whose holdStart is "bad" throws while the pass handles it. The log gets
// "tracePrice Exception!" followed by a line naming "bad". The healthy task after it still fires
// at its level of 100.5, and busy is reset to 0.
TEST_F(MonitorTest, AThrowingTaskIsLoggedAndThePassGoesOn) {
    StartLoggedIn();
    const TQelDataPtr broken = AddTask(kCrossingBuy);
    broken->direction = "向上";
    broken->buyPrice = 100;
    broken->armed = true;
    broken->holdStart = "bad";  // the hold's minutes cannot be counted
    const TQelDataPtr healthy = AddTask(kFixedPriceBuy);
    healthy->buyPrice = 100.5f;
    healthy->mode = 1;  // started below its level
    Quote("ag1212", 100.5f);
    log.Take();
    session->tracePrice();
    EXPECT_EQ(healthy->status, kStatusSubmitted);
    const auto lines = log.Take();
    const auto at = std::find(lines.begin(), lines.end(), "tracePrice Exception!");
    ASSERT_NE(at, lines.end());
    ASSERT_NE(at + 1, lines.end());
    EXPECT_NE((at + 1)->find("bad"), std::string::npos) << *(at + 1);
    EXPECT_EQ(session->SysConfig().busy, 0);
    // The next tick runs a fresh pass.
    rig.models.monitorGrid.SetCell(1, 5, "");
    fake.clock.Advance(2000);
    session->tracePrice();
    EXPECT_EQ(PriceCell(broken), "100.500");
}

// Policy "1" closes the desk after trading. Two ticks come inside the first pause, the second
// after the clock passes 15:30. Both return without a nested pass or the after-session action:
// three tasks still give three pauses and nothing closes. The next tick outside a pass runs the
// action, and the posted work closes the desk and quits once.
TEST_F(MonitorTest, ATickInsideAPauseReturnsAtOnceEvenOutsideTradingTime) {
    EditSysConfig([](TSysConfig& config) { config.trans.exitPolicy = "1"; });
    StartLoggedIn();
    for (int i = 0; i < 3; ++i) AddTask(kFixedPriceBuy)->buyPrice = 1;
    Quote("ag1212", 3500);
    pump.pump.RunInsideNextWait([&] {
        session->tracePrice();  // a timer tick while the pass waits
        fake.clock.Set(2026, 12, 16, 15, 30);
        session->tracePrice();  // trading time ended meanwhile: still nothing nested
    });
    session->tracePrice();
    EXPECT_EQ(pump.pump.waits(), std::vector<int>(3, 100));
    EXPECT_FALSE(session->Closing());
    EXPECT_EQ(rig.platform.quits, 0);
    // The next tick, with no pass running, runs the after-session action.
    session->tracePrice();
    rig.poster.RunAll();
    EXPECT_TRUE(session->Closing());
    EXPECT_EQ(rig.platform.quits, 1);
}

// Connect called while a pass waits leaves the engine in place. The pass finishes both its pauses
// with that engine and no DllRelease is called. Running the posted work afterwards releases the
// old engine once and sets a new one.
TEST_F(MonitorTest, AReconnectAskedForInsideAPauseRunsOnceThePassIsOver) {
    StartLoggedIn();
    for (int i = 0; i < 2; ++i) AddTask(kFixedPriceBuy)->buyPrice = 1;
    Quote("ag1212", 3500);
    const auto engine = session->Engine();
    pump.pump.RunInsideNextWait([&] {
        session->OnTradeState(-1);
        session->Connect();
        EXPECT_EQ(session->Engine(), engine);  // not inside the wait
    });
    session->tracePrice();
    EXPECT_EQ(pump.pump.waits().size(), 2u);  // the pass went on with its engine
    EXPECT_EQ(Count(ordlink.calls(), "DllRelease"), 0);
    rig.poster.RunAll();
    EXPECT_EQ(Count(ordlink.calls(), "DllRelease"), 1);
    EXPECT_NE(session->Engine(), engine);
}

// Read from the table: on weekdays 1 to 5, from 11:30 to 13:29, the lunch release comes whether or
// not trading time was seen. Weekday 6 at noon gives the after-session action instead. Hour 0
// gives nothing. Other off hours, such as 1:00, 8:59, 15:01 and 20:59, give the after-session
// action only when trading time was seen.
TEST(OffHoursActionTest, ByClockTimeWeekdayAndWhetherTradingTimeWasSeen) {
    struct Case {
        int weekday, hour, minute;
        bool seen;
        OffHoursAction action;
    };
    using A = OffHoursAction;
    const Case cases[] = {
        {3, 11, 30, true, A::kLunchBreakRelease}, {3, 13, 29, false, A::kLunchBreakRelease},
        {1, 12, 0, true, A::kLunchBreakRelease},  {5, 11, 45, false, A::kLunchBreakRelease},
        {6, 12, 0, true, A::kAfterSession},       {0, 12, 0, false, A::kNothing},
        {3, 0, 0, true, A::kNothing},             {3, 0, 59, true, A::kNothing},
        {6, 0, 30, true, A::kNothing},            {3, 1, 0, true, A::kAfterSession},
        {3, 8, 59, true, A::kAfterSession},       {3, 8, 59, false, A::kNothing},
        {3, 15, 1, true, A::kAfterSession},       {3, 15, 1, false, A::kNothing},
        {3, 20, 59, true, A::kAfterSession},      {6, 10, 0, true, A::kAfterSession},
        {0, 22, 0, false, A::kNothing},
    };
    for (const Case& c : cases) {
        LocalTime t;
        t.weekday = c.weekday;
        t.hour = c.hour;
        t.minute = c.minute;
        EXPECT_EQ(OffHoursActionAt(t, c.seen), c.action)
            << c.weekday << " " << c.hour << ":" << c.minute << " seen " << c.seen;
    }
}

// One exit policy and optimize setting, with what the end of the trading day should do: closes
// means the desk closes and the platform quits once; shutsDown means one machine shutdown is
// asked.
struct PolicyCase {
    std::string policy;
    std::string optimize;
    bool saved;     // the monitoring store rewritten
    bool closes;
    bool shutsDown;
    bool released;  // the quotes released and the desk keeps running
};

class AfterSessionTest : public DeskSessionTest, public ::testing::WithParamInterface<PolicyCase> {};

// The first pass at the start time marks trading time as seen and subscribes the task. The
// monitoring file is then overwritten with "untouched", so a save shows as changed content. A tick
// at 15:01, followed by the posted work, applies the policy: "1" and "2" save and close, "3" saves
// and shuts down, "4" only releases the quotes, and an empty or unknown policy saves and releases.
TEST_P(AfterSessionTest, RunsOnceTheTradingDayHasEndedByTheExitPolicy) {
    const PolicyCase& c = GetParam();
    EditSysConfig([&](TSysConfig& config) {
        config.trans.exitPolicy = c.policy;
        config.trans.optimize = c.optimize;
    });
    StartLoggedIn();
    const TQelDataPtr task = AddTask(kFixedPriceBuy);
    task->buyPrice = 1;
    Quote("ag1212", 3500);
    session->tracePrice();  // trading time seen
    ASSERT_TRUE(session->Proxy().IsSubscriber("ag1212", task->id));
    const std::string monitoringFile = (folders.userDir() / "monitoring_kiv.dat").string();
    WriteTextFile(monitoringFile, "untouched");

    fake.clock.Set(2026, 12, 16, 15, 1);
    session->tracePrice();
    rig.poster.RunAll();
    EXPECT_FALSE(rig.view.priceMonitor);
    EXPECT_EQ(ReadFileToString(monitoringFile) != "untouched", c.saved);
    EXPECT_EQ(session->Closing(), c.closes);
    EXPECT_EQ(rig.platform.quits, c.closes ? 1 : 0);
    EXPECT_EQ(rig.machine.platform.shutdowns(), c.shutsDown ? 1 : 0);
    if (c.released) {
        EXPECT_FALSE(session->Proxy().IsSubscriber("ag1212", task->id));
    }
    // When optimize is not "1", the save also cancels the monitored task into the cancel grid and
    // the cancelled store.
    if (c.saved && c.optimize != "1") {
        EXPECT_EQ(task->status, kStatusCancelled);
        EXPECT_EQ(GridIds(rig.models.cancelGrid), std::vector<std::string>{task->id});
        EXPECT_EQ(TTransRecord(-1).tasks().size(), 1u);
    }
    if (c.closes) return;

    // Later ticks of the evening do nothing more; the system check brings the
    // pass back the next morning.
    session->tracePrice();
    rig.poster.RunAll();
    EXPECT_EQ(rig.machine.platform.shutdowns(), c.shutsDown ? 1 : 0);
    // At 8:59 checkSystem leaves the monitor off; one minute later it turns it back on.
    fake.clock.Set(2026, 12, 17, 8, 59);
    session->checkSystem();
    EXPECT_FALSE(rig.view.priceMonitor);
    fake.clock.Set(2026, 12, 17, 9, 0);
    session->checkSystem();
    EXPECT_TRUE(rig.view.priceMonitor);
}

INSTANTIATE_TEST_SUITE_P(
    ExitPolicies, AfterSessionTest,
    ::testing::Values(PolicyCase{"1", "1", true, true, false, false}, PolicyCase{"2", "1", true, true, false, false},
                      PolicyCase{"3", "1", true, false, true, false}, PolicyCase{"4", "1", false, false, false, true},
                      PolicyCase{"", "1", true, false, false, true}, PolicyCase{"", "0", true, false, false, true},
                      PolicyCase{"9", "1", true, false, false, true}));

// Policy "3" shuts down, but the ticks at 19:30 have seen no trading time, so no shutdown is
// asked. From 21:00 trading time is seen. At 0:30 the hour-0 rule still gives nothing, and the
// 1:00 tick gives the after-session action with its one shutdown.
TEST_F(MonitorTest, StartedInTheEveningTheDeskNeitherClosesNorShutsDown) {
    EditSysConfig([](TSysConfig& config) { config.trans.exitPolicy = "3"; });
    fake.clock.Set(2026, 12, 16, 19, 30);
    StartLoggedIn();
    for (int i = 0; i < 5; ++i) {
        session->tracePrice();
        rig.poster.RunAll();
        fake.clock.Advance(2000);
    }
    EXPECT_EQ(rig.machine.platform.shutdowns(), 0);
    EXPECT_TRUE(rig.view.priceMonitor);
    // The night session comes; when it has ended, the after-session action runs.
    fake.clock.Set(2026, 12, 16, 21, 0);
    session->tracePrice();
    fake.clock.Set(2026, 12, 17, 0, 30);
    session->tracePrice();
    rig.poster.RunAll();
    EXPECT_EQ(rig.machine.platform.shutdowns(), 0);
    fake.clock.Set(2026, 12, 17, 1, 0);
    session->tracePrice();
    rig.poster.RunAll();
    EXPECT_EQ(rig.machine.platform.shutdowns(), 1);
}

// At 11:30 the lunch release drops the subscription the pass made for the fixed-price task but
// keeps the one the quick task asked for directly. The price monitor stays on, and no
// saveStockList:count=2 line is logged.
TEST_F(MonitorTest, TheLunchBreakReleasesTheQuotesAndKeepsTheTimer) {
    StartLoggedIn();
    const TQelDataPtr task = AddTask(kFixedPriceBuy);
    task->buyPrice = 1;
    const TQelDataPtr quick = AddTask(kQuickBuy);
    Quote("ag1212", 3500);
    session->tracePrice();
    session->Proxy().RequestPrice(quick->id, "ag1212");
    fake.clock.Set(2026, 12, 16, 11, 30);
    session->tracePrice();
    EXPECT_FALSE(session->Proxy().IsSubscriber("ag1212", task->id));
    EXPECT_TRUE(session->Proxy().IsSubscriber("ag1212", quick->id));  // quick tasks keep theirs
    EXPECT_TRUE(rig.view.priceMonitor);
    EXPECT_TRUE(LoggedOf({"saveStockList:count=2"}).empty());
}

// Each TrackTimer call pokes the desktop once.
TEST_F(MonitorTest, TheKeepAwakeTimerPokesTheDesktop) {
    Start();
    session->TrackTimer();
    session->TrackTimer();
    EXPECT_EQ(rig.platform.keepAwakePokes, 2);
}

}  // namespace
}  // namespace lingchuan::testing
