// The order hot keys: Ctrl+F11 buys every active quick-buy task, Ctrl+F12
// sells every active quick-sale task, only while the trade client is logged
// in; other combinations do nothing.
#include "core/session/tests/desk_session_fixture.h"
#include "core/tasks/strategy_kinds.h"

namespace lingchuan::testing {
namespace {

class HotKeyTest : public DeskSessionTest {
protected:
    TQelDataPtr Quick(int kind, float floatPrice) {
        TQelDataPtr task = AddTask(kind);
        task->floatPrice = floatPrice;
        return task;
    }
    std::vector<char> Directions() const {
        std::vector<char> directions;
        for (const auto& order : ordlink.orders()) directions.push_back(order.Direction);
        return directions;
    }
};

TEST_F(HotKeyTest, CtrlF11BuysAndCtrlF12SellsTheActiveQuickTasks) {
    StartLoggedIn();
    const TQelDataPtr buy1 = Quick(kQuickBuy, 2);
    const TQelDataPtr sale = Quick(kQuickSale, 2);
    const TQelDataPtr buy2 = Quick(kQuickBuy, 1);
    AddTask(kQuickBuy, "ag1212", kStatusSubmitted);
    Quote("ag1212", 3500);

    session->OnHotKey(kModControl, kVkF11);
    ASSERT_EQ(ordlink.orders().size(), 2u);
    EXPECT_EQ(Directions(), (std::vector<char>{'0', '0'}));
    EXPECT_EQ(ordlink.orders()[0].LimitPrice, 3502.0);
    EXPECT_EQ(ordlink.orders()[1].LimitPrice, 3501.0);
    EXPECT_EQ(buy1->status, kStatusSubmitted);
    EXPECT_EQ(buy2->status, kStatusSubmitted);
    EXPECT_EQ(sale->status, kStatusActive);

    session->OnHotKey(kModControl, kVkF12);
    ASSERT_EQ(ordlink.orders().size(), 3u);
    EXPECT_EQ(ordlink.orders()[2].Direction, '1');
    EXPECT_EQ(ordlink.orders()[2].LimitPrice, 3498.0);
    EXPECT_EQ(GridIds(rig.models.submitGrid), (std::vector<std::string>{buy1->id, buy2->id, sale->id}));
}

TEST_F(HotKeyTest, OtherCombinationsDoNothing) {
    StartLoggedIn();
    Quick(kQuickBuy, 1);
    Quick(kQuickSale, 1);
    Quote("ag1212", 3500);
    const std::pair<unsigned, unsigned> others[] = {
        {kModControl | 1, kVkF11},  // Ctrl+Alt+F11
        {kModControl | 4, kVkF12},  // Ctrl+Shift+F12
        {0, kVkF11},
        {kModControl, 121},  // Ctrl+F10
        {kModControl, 'A'},
    };
    for (const auto& [modifiers, key] : others) session->OnHotKey(modifiers, key);
    EXPECT_TRUE(ordlink.orders().empty());
}

TEST_F(HotKeyTest, NothingIsOrderedWhileTheTradeClientIsNotLoggedIn) {
    Start();
    MdLogsIn();
    const TQelDataPtr task = Quick(kQuickBuy, 1);
    Quote("ag1212", 3500);
    log.Take();
    session->OnHotKey(kModControl, kVkF11);
    EXPECT_TRUE(ordlink.orders().empty());
    EXPECT_EQ(task->status, kStatusActive);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"hot key Ctrl+F11 ignored: trade not logged in"});
    // The trader sees why, beside the connection state.
    EXPECT_EQ(rig.view.StatusText(), "，行情连接成功！ | 交易连接中...");
    EXPECT_EQ(rig.view.statusNote, "快速买入未下单：交易未连接！");

    // Before any connect there is no engine either.
    ScopedTestFolders caseFolders;
    SessionRig caseRig;
    FakeOrdlink caseOrdlink;
    FakeQuolink caseQuolink;
    DeskSession unconnected(caseRig.models, caseRig.Ports(), caseOrdlink.Api(), caseQuolink.Api());
    unconnected.OnHotKey(kModControl, kVkF12);
    EXPECT_TRUE(caseOrdlink.orders().empty());
}

TEST_F(HotKeyTest, AQuickTaskWithoutANewestPriceIsRefusedInTheStatusBar) {
    StartLoggedIn();
    const TQelDataPtr quoted = Quick(kQuickBuy, 1);
    const TQelDataPtr unquoted = AddTask(kQuickBuy, "cu1209");
    const TQelDataPtr again = AddTask(kQuickBuy, "cu1209");
    const TQelDataPtr sale = AddTask(kQuickSale, "rb2610");
    Quote("ag1212", 3500);
    session->OnHotKey(kModControl, kVkF11);
    ASSERT_EQ(ordlink.orders().size(), 1u);
    EXPECT_EQ(quoted->status, kStatusSubmitted);
    EXPECT_EQ(unquoted->status, kStatusActive);
    EXPECT_EQ(again->status, kStatusActive);
    EXPECT_EQ(rig.view.statusNote, "快速买入未下单：cu1209无最新行情！");
    session->TraderActs();
    session->OnHotKey(kModControl, kVkF12);
    EXPECT_EQ(sale->status, kStatusActive);
    EXPECT_EQ(rig.view.statusNote, "快速卖出未下单：rb2610无最新行情！");

    // After the trader's next action, a press that orders everything adds nothing.
    session->TraderActs();
    Quote("cu1209", 70000);
    session->OnHotKey(kModControl, kVkF11);
    EXPECT_EQ(unquoted->status, kStatusSubmitted);
    EXPECT_EQ(rig.view.statusNote, "");
    EXPECT_EQ(rig.view.StatusText(), "，行情连接成功！ | 交易连接成功！");
}

TEST_F(HotKeyTest, ARefusalStaysReadableThroughStateChangesUntilTheTradersNextAction) {
    Start();
    MdLogsIn();
    Quick(kQuickBuy, 1);
    Quote("ag1212", 3500);
    session->OnHotKey(kModControl, kVkF11);
    const std::string refused = "快速买入未下单：交易未连接！";
    ASSERT_EQ(rig.view.statusNote, refused);

    // The trade login a moment later, a drop and a new login of market
    // data, the passes: each shows the connection in its own part.
    session->OnTradeState(1);
    EXPECT_EQ(rig.view.StatusText(), "，行情连接成功！ | 交易连接成功！");
    session->OnMdState(-9);
    session->OnMdState(1);
    for (int pass = 0; pass < 3; ++pass) session->tracePrice();
    EXPECT_EQ(rig.view.StatusText(), "，行情连接成功！ | 交易连接成功！");
    EXPECT_EQ(rig.view.statusNote, refused);

    // The trader's next action ends it.
    session->TraderActs();
    EXPECT_EQ(rig.view.statusNote, "");
    EXPECT_TRUE(ordlink.orders().empty());
}

TEST_F(HotKeyTest, APressDuringTheWalkIsIgnoredAndOneDuringAPassPauseFires) {
    StartLoggedIn();
    Quick(kQuickBuy, 1);
    Quick(kQuickBuy, 1);
    Quote("ag1212", 3500);
    // Pressed again while the first walk waits: the walk is not run twice.
    pump.pump.RunInsideNextWait([&] { session->OnHotKey(kModControl, kVkF11); });
    session->OnHotKey(kModControl, kVkF11);
    EXPECT_EQ(ordlink.orders().size(), 2u);

    // Pressed while a monitoring pass waits: the quick task goes out at once.
    const TQelDataPtr sale = Quick(kQuickSale, 1);
    AddTask(kFixedPriceBuy)->buyPrice = 1;
    fake.clock.Advance(10000);
    pump.pump.RunInsideNextWait([&] { session->OnHotKey(kModControl, kVkF12); });
    session->tracePrice();
    EXPECT_EQ(ordlink.orders().size(), 3u);
    EXPECT_EQ(sale->status, kStatusSubmitted);
}

}  // namespace
}  // namespace lingchuan::testing
