// Connecting: the status bar texts, incomplete settings, a reconnect, and
// the account and position grids filled from the trade client's answers.
#include <cstring>

#include "core/session/tests/desk_session_fixture.h"
#include "core/tasks/strategy_kinds.h"

namespace lingchuan::testing {
namespace {

using ConnectTest = DeskSessionTest;

// Each state gives a part of the text: md 0 and 9 read "connecting", 1 success, -1 failure, -9
// disconnected, and 7 gives no part, which also drops the leading "，"; trade 0, 1 and -1 add a
// part after " | ", while trade 9 and -9 add none, as in {1, 9}.
TEST_F(ConnectTest, StatusBarTextsFollowBothStates) {
    struct Case {
        int md, trade;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "，行情连接中... | 交易连接中..."},
        {1, 1, "，行情连接成功！ | 交易连接成功！"},
        {-1, -1, "，行情连接失败！ | 交易连接失败！"},
        {1, 9, "，行情连接成功！"},
        {9, 1, "，行情连接中... | 交易连接成功！"},
        {-9, 0, "，行情连接断开！ | 交易连接中..."},
        {9, -9, "，行情连接中..."},
        {-9, -9, "，行情连接断开！"},
        {7, 1, " | 交易连接成功！"},
    };
    Start();
    for (const Case& c : cases) {
        // The states are set straight on the main thread; the text is checked after both.
        session->OnMdState(c.md);
        session->OnTradeState(c.trade);
        EXPECT_EQ(rig.view.StatusText(), c.text) << c.md << " " << c.trade;
    }
}

// Gateway callbacks only post; the state and the text change once the poster runs on the main
// thread, and a front connect sets md state 9, shown as "connecting".
TEST_F(ConnectTest, StatesComeFromTheGatewayThreadsThroughTheMainThread) {
    Start();
    EXPECT_EQ(rig.view.StatusText(), "，行情连接中... | 交易连接中...");
    quolink.handlers().OnFrontConnected();
    ordlink.handlers().OnFrontConnected();
    // Nothing is shown before the main thread runs what was posted.
    EXPECT_EQ(session->MdState(), 0);
    rig.poster.RunAll();
    EXPECT_EQ(session->MdState(), 9);
    EXPECT_EQ(rig.view.StatusText(), "，行情连接中...");
    // The front answered the login requests the clients sent when connected.
    EXPECT_EQ(Count(quolink.calls(), "ReqUserLogin(1)"), 1);
    EXPECT_EQ(Count(ordlink.calls(), "ReqUserLogin(1)"), 1);
    CThostFtdcRspUserLoginField answer{};
    // A login answer with no error info, for request 1, marked as the last.
    quolink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
    rig.poster.RunAll();
    EXPECT_EQ(rig.view.StatusText(), "，行情连接成功！");
    ordlink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
    rig.poster.RunAll();
    EXPECT_EQ(rig.view.StatusText(), "，行情连接成功！ | 交易连接成功！");
    // The passwords went to the gateways, never to the log.
    for (const std::string& line : log.Take()) EXPECT_EQ(line.find("demo-only"), std::string::npos) << line;
}

// Clearing any of the four credentials fails the check with a message and starts no client, engine
// or price monitor; clearing both front addresses still counts as complete.
TEST_F(ConnectTest, IncompleteSettingsFailWithTheMessageAndStartNothing) {
    struct Case {
        const char* what;
        void (*edit)(TTransParam&);
        bool complete;
    };
    const Case cases[] = {
        {"trade_broker", [](TTransParam& t) { t.tradeBroker.clear(); }, false},
        {"trade_investor", [](TTransParam& t) { t.tradeInvestor.clear(); }, false},
        {"trade_password", [](TTransParam& t) { t.tradePassword.clear(); }, false},
        {"md_password", [](TTransParam& t) { t.mdPassword.clear(); }, false},
        {"no front addresses", [](TTransParam& t) { t.mdFrontAddress.clear(), t.tradeFrontAddress.clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folders, rig and fakes, so one case's edited settings never reach
        // the next.
        ScopedTestFolders caseFolders;
        EditSysConfig([&](TSysConfig& config) {
            SetLogins(config, "tcp://127.0.0.1:1", "tcp://127.0.0.1:2");
            c.edit(config.trans);
        });
        SessionRig caseRig;
        FakeOrdlink caseOrdlink;
        FakeQuolink caseQuolink;
        DeskSession s(caseRig.models, caseRig.Ports(), caseOrdlink.Api(), caseQuolink.Api());
        s.OnShow();
        EXPECT_EQ(s.ConnectSettingsComplete(), c.complete);
        EXPECT_EQ(s.Connected(), c.complete);
        EXPECT_EQ(static_cast<bool>(s.Engine()), c.complete);
        EXPECT_EQ(caseRig.view.priceMonitor, c.complete);
        EXPECT_EQ(Count(caseOrdlink.calls(), "DllInit"), c.complete ? 1 : 0);
        if (!c.complete) {
            ASSERT_EQ(caseRig.prompter.entries().size(), 1u);
            EXPECT_EQ(caseRig.prompter.entries()[0].text, "连接失败，请检查连接配置是否正确！");
            // The failure text uses ASCII commas, unlike the state texts.
            EXPECT_EQ(caseRig.view.StatusText(), ",连接失败,请检查连接配置！");
        }
    }
}

// Calls are cleared first, so any gateway call made by the second Connect would show; the engine
// stays the same object.
TEST_F(ConnectTest, ConnectWhileBothAreLoggedInDoesNothing) {
    StartLoggedIn();
    const auto engine = session->Engine();
    ordlink.ClearCalls();
    session->Connect();
    EXPECT_EQ(session->Engine(), engine);
    EXPECT_TRUE(rig.view.priceMonitor);
    EXPECT_TRUE(ordlink.calls().empty());
}

TEST_F(ConnectTest, AReconnectReleasesTheEarlierClientsAndDropsTheirLateStates) {
    Start();
    MdLogsIn();
    // The trade login is refused with an error id, which the status bar shows as a trade failure.
    CThostFtdcRspInfoField refused{};
    refused.ErrorID = 3;
    ordlink.handlers().OnFrontConnected();
    ordlink.handlers().OnRspUserLogin(nullptr, &refused, 1, 1);
    rig.poster.RunAll();
    EXPECT_EQ(rig.view.StatusText(), "，行情连接成功！ | 交易连接失败！");
    const auto engine = session->Engine();

    // A state the old market-data session sent is still on its way.
    quolink.handlers().OnFrontDisconnected(0x1001);
    // Releases both earlier clients, initialises new ones (the second DllInit of each fake) and
    // builds a new engine.
    session->Connect();
    EXPECT_EQ(Count(quolink.calls(), "DllRelease"), 1);
    EXPECT_EQ(Count(ordlink.calls(), "DllRelease"), 1);
    EXPECT_EQ(Count(quolink.calls(), "DllInit"), 2);
    EXPECT_EQ(Count(ordlink.calls(), "DllInit"), 2);
    EXPECT_NE(session->Engine(), engine);
    // The late disconnect from the released client is run but dropped: md state stays 0 and both
    // parts read "connecting".
    rig.poster.RunAll();
    EXPECT_EQ(session->MdState(), 0);
    EXPECT_EQ(rig.view.StatusText(), "，行情连接中... | 交易连接中...");
    // Equals 2 after the two connects.
    EXPECT_EQ(rig.view.shownInFront, 2);
}

TEST_F(ConnectTest, WhileMarketDataIsDownTheCurrentPriceIsEmptyUntilTheFirstNewTick) {
    StartLoggedIn();
    const TQelDataPtr task = AddTask(kFixedPriceBuy);
    task->buyPrice = 1000;  // far below: the task never fires here
    Quote("ag1212", 3500);
    session->tracePrice();
    ASSERT_EQ(PriceCell(task), "3500.000");

    // The market-data front goes down: the price before the outage goes from
    // sight, and the status bar says why.
    quolink.handlers().OnFrontDisconnected(0x1001);
    // The disconnect clears the price cell and the next pass does not refill it from the cached
    // quote.
    rig.poster.RunAll();
    EXPECT_EQ(PriceCell(task), "");
    EXPECT_EQ(rig.view.StatusText(), "，行情连接断开！ | 交易连接成功！");
    fake.clock.Advance(2000);
    session->tracePrice();
    EXPECT_EQ(PriceCell(task), "");

    // Logged in again: still nothing until the contract's first new tick.
    MdLogsIn();
    EXPECT_EQ(rig.view.StatusText(), "，行情连接成功！ | 交易连接成功！");
    fake.clock.Advance(2000);
    session->tracePrice();
    EXPECT_EQ(PriceCell(task), "");
    Quote("ag1212", 3510);
    fake.clock.Advance(2000);
    session->tracePrice();
    EXPECT_EQ(PriceCell(task), "3510.000");
}

// Clearing the trade password in the running settings makes Connect fail the check without
// releasing the running clients: md stays logged in and the earlier engine stays.
TEST_F(ConnectTest, AnIncompleteReconnectLeavesTheRunningClientsAlone) {
    Start();
    MdLogsIn();
    session->SysConfig().trans.tradePassword.clear();
    session->Connect();
    EXPECT_EQ(Count(quolink.calls(), "DllRelease"), 0);
    EXPECT_EQ(session->MdClient().loginState(), 1);
    EXPECT_FALSE(session->Connected());
    EXPECT_TRUE(session->Engine());  // the earlier engine stays
    // The close still releases what the first connect started.
    session->closeAppNoPrompt();
    EXPECT_EQ(Count(quolink.calls(), "DllRelease"), 1);
    EXPECT_EQ(Count(ordlink.calls(), "DllRelease"), 1);
}

// No query is sent before the trade login; after it, each refresh sends one query and the answers
// fill the grids once the poster runs.
TEST_F(ConnectTest, AccountAndPositionsFillTheirGrids) {
    Start();
    // Before the trade login nothing is asked.
    session->RefreshAccount();
    session->RefreshPositions();
    EXPECT_TRUE(ordlink.accountQueries().empty());
    EXPECT_TRUE(ordlink.positionQueries().empty());
    LogIn();

    session->RefreshAccount();
    ASSERT_EQ(ordlink.accountQueries().size(), 1u);
    CThostFtdcTradingAccountField account{};
    account.FrozenMargin = 123456789.12;  // a 4-byte float would show 123456792.00
    account.Available = 987654.5;
    account.ExchangeMargin = -1.005;
    ordlink.handlers().OnRspQryTradingAccount(&account, nullptr, 7, 1);
    ordlink.handlers().OnRspQryTradingAccount(nullptr, nullptr, 7, 1);  // no record: nothing
    rig.poster.RunAll();
    const GridModel& accounts = rig.models.accountGrid;
    // Columns as this test reads them: frozen margin 0, available 5, exchange margin 8, each with
    // two decimals.
    EXPECT_EQ(accounts.Cell(1, 0), "123456789.12");
    EXPECT_EQ(accounts.Cell(1, 5), "987654.50");
    // The double nearest -1.005 lies just above it, so two decimals give -1.00.
    EXPECT_EQ(accounts.Cell(1, 8), "-1.00");

    // Every position of the answer gets a row of its own; the grid grows.
    GridModel& positions = rig.models.positionGrid;
    // A leftover row that the refresh clears before any answer arrives.
    positions.SetRow(3, {"old"});
    session->RefreshPositions();
    ASSERT_EQ(ordlink.positionQueries().size(), 1u);
    EXPECT_TRUE(GridIds(positions).empty());
    for (int i = 0; i < 14; ++i) {
        CThostFtdcInvestorPositionField position{};
        std::snprintf(position.InstrumentID, sizeof position.InstrumentID, "rb25%02d", i);
        position.Position = i + 1;
        position.LongFrozenAmount = 1000.25;
        position.ShortFrozenAmount = 0.5;
        position.PositionCost = 35001234.56;
        position.PosiDirection = i % 2 == 0 ? '2' : '3';
        // Only the fourteenth answer carries the last flag; the grid grows from row 1 to 14 past
        // its first size, 15 rows in all.
        ordlink.handlers().OnRspQryInvestorPosition(&position, nullptr, 8, i == 13);
    }
    rig.poster.RunAll();
    ASSERT_EQ(GridIds(positions).size(), 14u);
    EXPECT_EQ(positions.RowCount(), 15);
    // Direction '2' shows "多" and '3' shows "空"; the frozen column is the long and short frozen
    // sums, 1000.25 + 0.5 = 1000.75.
    EXPECT_EQ(positions.Row(1), (std::vector<std::string>{"rb2500", "", "多", "1", "0", "0", "1000.75", "0", "0",
                                                           "35001234.56", "0.00"}));
    EXPECT_EQ(positions.Cell(14, 0), "rb2513");
    EXPECT_EQ(positions.Cell(14, 2), "空");
    EXPECT_EQ(positions.Cell(14, 3), "14");
}

}  // namespace
}  // namespace lingchuan::testing
