// Our CTP API objects against a simfront started in this process, over loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cfloat>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "platform/ctp/api_options.h"
#include "platform/ctp/front_connection.h"
#include "platform/ctp/socket_util.h"
#include "platform/ctp/wire_bodies.h"
#include "platform/simfront/sim_front.h"
#include "test_clients.h"

namespace lingchuan::simfront {
namespace {

using namespace std::chrono_literals;

// Both match accounts in FrontOptions; kFirst holds positions and kSecond holds none.
const Credentials kFirst{"9999", "000001", "pw-one"};
const Credentials kSecond{"9999", "000002", "pw-two"};

// Short reconnect and heartbeat intervals keep the tests fast. The 10 s timeout is far above the
// 300 ms warning, so a silent front raises warnings without a disconnect.
ctp::ApiOptions FastApi() {
    ctp::ApiOptions options;
    options.reconnectInterval = 50ms;
    options.connectTimeout = 2000ms;
    options.heartbeatInterval = 50ms;
    options.heartbeatWarning = 300ms;
    options.heartbeatTimeout = 10s;
    return options;
}

SimFrontOptions FrontOptions() {
    SimFrontOptions options;
    // The position lists give the counts the position test expects: 2 lots of rb2501 and 1 of
    // m2501 for the first account.
    options.accounts = {
        {"9999", "000001", "pw-one", 1000000, {{"rb2501", true, 2, 3490}, {"m2501", false, 1, 3210}}},
        {"9999", "000002", "pw-two", 50000, {}},
    };
    // The tests drive the market themselves.
    options.tickInterval = std::chrono::hours(1);
    // The front's own heartbeat interval, separate from the API's.
    options.heartbeatInterval = 50ms;
    // A fixed trading day, so the login and tick checks do not depend on the date.
    options.tradingDay = "20240603";
    return options;
}

// A plain socket to one of simfront's ports.
ctp::UniqueFd ConnectRaw(std::uint16_t port) {
    // A failed connect is recorded as a test failure, but the descriptor is still returned.
    ctp::UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    EXPECT_EQ(::connect(fd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    return fd;
}

// True when the peer closes the socket before the deadline (what it sent before is skipped).
bool ClosedByPeer(int fd) {
    char buffer[4096];
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        // Waits up to 10 s for each read. A timeout or poll error returns false.
        if (::poll(&pfd, 1, 10000) != 1) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // recv returning 0 (an orderly close) or an error, such as a reset, both count as closed.
        if (n <= 0) return true;
    }
}

// Members are built in declaration order, so api_ comes before front_ and front_ is destroyed
// first. Each test gets a fresh, started front.
class ApiAgainstSimFront : public ::testing::Test {
protected:
    void SetUp() override { front_.Start(); }

    ctp::ScopedApiOptions api_{FastApi()};
    SimFront front_{FrontOptions()};
};

TEST_F(ApiAgainstSimFront, TradeLoginAnswersAndRefusesAWrongPassword) {
    TraderClient good(kFirst);
    good.Start(front_.tradeFront());
    ASSERT_TRUE(good.log.WaitFor("login 0"));
    // The login request is made inside the connected callback, and exactly once.
    EXPECT_EQ(good.log.Count("login sent 0"), 1);  // sent from inside OnFrontConnected
    const auto answer = good.lastLogin();
    EXPECT_STREQ(answer.TradingDay, "20240603");
    EXPECT_STREQ(answer.BrokerID, "9999");
    EXPECT_STREQ(answer.UserID, "000001");
    EXPECT_EQ(answer.FrontID, 1);
    EXPECT_GT(answer.SessionID, 0);
    EXPECT_STREQ(good.api().GetTradingDay(), "20240603");

    TraderClient wrong(Credentials{"9999", "000001", "not-it"});
    wrong.Start(front_.tradeFront());
    // A wrong password gets error 3 with its text, and the API keeps no trading day.
    ASSERT_TRUE(wrong.log.WaitFor("login 3"));
    EXPECT_EQ(wrong.lastError(), "CTP:不合法的登录");
    EXPECT_STREQ(wrong.api().GetTradingDay(), "");
    // Only the good session counts as logged in.
    EXPECT_EQ(front_.Counts().tradeLoggedIn, 1);
}

TEST_F(ApiAgainstSimFront, MarketDataLoginSubscribesAndStreamsTicks) {
    MdClient wrong(Credentials{"9999", "000001", "nope"});
    wrong.Start(front_.mdFront());
    ASSERT_TRUE(wrong.log.WaitFor("login 3"));
    // Subscribe returns 0 because the request is sent; the refusal only comes in the answer.
    EXPECT_EQ(wrong.Subscribe({"rb2501"}), 0);
    EXPECT_TRUE(wrong.log.WaitFor("sub rb2501 6 last"));  // not logged in

    MdClient md(kFirst);
    md.Start(front_.mdFront());
    ASSERT_TRUE(md.log.WaitFor("login 0"));
    // A built-in contract, an unknown code and an index code, each answered on its own. Only the
    // last answer carries the last flag.
    ASSERT_EQ(md.Subscribe({"rb2501", "zz999", "000300"}), 0);
    // The 000300 tick follows its own answer, which follows the earlier answers on the same
    // connection. Seeing it means all of them have arrived.
    ASSERT_TRUE(md.log.WaitFor("tick 000300"));
    const auto events = md.log.Snapshot();
    auto has = [&](const std::string &event) { return std::count(events.begin(), events.end(), event) == 1; };
    EXPECT_TRUE(has("sub rb2501 0"));
    EXPECT_TRUE(has("sub zz999 16"));
    EXPECT_TRUE(has("sub 000300 0 last"));
    EXPECT_TRUE(has("tick rb2501"));  // the snapshot right after the answer

    // The bid is given and the ask is empty, so the ask reads DBL_MAX. Pre-settlement 3500 is the
    // built-in table's.
    ASSERT_TRUE(front_.SetPrice({"rb2501", 3600, {BookSide::Kind::kPrice, 3599}, {BookSide::Kind::kEmpty, 0}}));
    ASSERT_TRUE(md.log.WaitFor("tick rb2501", 2));
    const auto tick = md.ticks().back();
    EXPECT_EQ(tick.LastPrice, 3600);
    EXPECT_EQ(tick.BidPrice1, 3599);
    EXPECT_EQ(tick.AskPrice1, DBL_MAX);
    EXPECT_EQ(tick.PreSettlementPrice, 3500);
    EXPECT_STREQ(tick.TradingDay, "20240603");

    // Index codes tick like any contract.
    front_.SetPrice({"000300", 3550.5, {}, {}});
    ASSERT_TRUE(md.log.WaitFor("tick 000300", 2));

    ASSERT_EQ(md.Unsubscribe({"rb2501"}), 0);
    ASSERT_TRUE(md.log.WaitFor("unsub rb2501 0 last"));
    front_.SetPrice({"rb2501", 3601, {}, {}});
    front_.SetPrice({"000300", 3551, {}, {}});
    // The 000300 tick follows the rb2501 price change on the same connection. An rb2501 tick would
    // have arrived first, so the count staying at 2 shows it was not sent.
    ASSERT_TRUE(md.log.WaitFor("tick 000300", 3));
    EXPECT_EQ(md.log.Count("tick rb2501"), 2);

    // An empty list and a null entry are both refused by the API with -1 before anything is sent.
    std::vector<char *> none;
    EXPECT_EQ(md.api().SubscribeMarketData(none.data(), 0), -1);
    char *withNull[] = {nullptr};
    EXPECT_EQ(md.api().SubscribeMarketData(withNull, 1), -1);
}

TEST_F(ApiAgainstSimFront, OrdersFillOrAreRefused) {
    TraderClient trader(kFirst);
    trader.Start(front_.tradeFront());
    ASSERT_TRUE(trader.log.WaitFor("login 0"));

    // The book stands at 3499 / 3501: a buy at 3510 crosses it.
    ASSERT_EQ(trader.PlaceOrder("rb2501", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 3510, 1, 5), 0);
    ASSERT_TRUE(trader.log.WaitFor("rtn trade rb2501 1@3501"));
    EXPECT_EQ(trader.log.Count("rtn order a rb2501"), 1);
    EXPECT_EQ(trader.log.Count("rtn order 3 rb2501"), 1);
    EXPECT_EQ(trader.log.Count("rtn order 0 rb2501"), 1);

    // Above the day's upper limit: the error answer and the error return.
    ASSERT_EQ(trader.PlaceOrder("rb2501", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 9999, 1, 6), 0);
    ASSERT_TRUE(trader.log.WaitFor("err rtn insert 15 rb2501"));
    EXPECT_EQ(trader.log.Count("rsp insert 15 6 rb2501 last"), 1);
    EXPECT_EQ(trader.lastError(), "CTP:报单价格超出涨跌停板");

    // Index codes take quotes, but orders on them are refused.
    ASSERT_EQ(trader.PlaceOrder("000300", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 3500, 1, 7), 0);
    ASSERT_TRUE(trader.log.WaitFor("err rtn insert 17 000300"));

    // The refusal applies to the next order whatever its price; 3400 would otherwise rest.
    front_.RefuseNextOrder(42, "模拟拒绝");
    ASSERT_EQ(trader.PlaceOrder("rb2501", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 3400, 1, 8), 0);
    ASSERT_TRUE(trader.log.WaitFor("rsp insert 42 8 rb2501 last"));
    EXPECT_EQ(trader.lastError(), "模拟拒绝");

    // Resting, then filled when the market comes to it.
    ASSERT_EQ(trader.PlaceOrder("rb2501", THOST_FTDC_D_Sell, THOST_FTDC_OF_Close, 3520, 1, 9), 0);
    ASSERT_TRUE(trader.log.WaitFor("rtn order 3 rb2501", 2));
    front_.SetPrice({"rb2501", 3530, {}, {}});
    ASSERT_TRUE(trader.log.WaitFor("rtn trade rb2501 1@3520"));

    const auto orders = front_.ReceivedOrders();
    // Refused orders are recorded too: the fill, the limit refusal, the index order, the forced
    // refusal and the resting sell.
    ASSERT_EQ(orders.size(), 5u);
    EXPECT_EQ(orders[0].outcome, "filled");
    EXPECT_EQ(orders[1].outcome, "refused");
    EXPECT_EQ(orders[1].errorId, 15);
    EXPECT_EQ(orders[3].errorId, 42);
    EXPECT_EQ(orders[4].outcome, "filled");
    EXPECT_EQ(orders[4].offset, THOST_FTDC_OF_Close);
    EXPECT_LE(orders[0].sinceStartMs, orders[4].sinceStartMs);
}

TEST_F(ApiAgainstSimFront, AccountAndPositionQueries) {
    TraderClient trader(kFirst);
    TraderClient empty(kSecond);
    trader.Start(front_.tradeFront());
    empty.Start(front_.tradeFront());
    ASSERT_TRUE(trader.log.WaitFor("login 0"));
    ASSERT_TRUE(empty.log.WaitFor("login 0"));

    CThostFtdcQryTradingAccountField accountQuery{};
    SetField(accountQuery.BrokerID, "9999");
    SetField(accountQuery.InvestorID, "000001");
    ASSERT_EQ(trader.api().ReqQryTradingAccount(&accountQuery, 7), 0);
    ASSERT_TRUE(trader.log.WaitFor("account 000001 none last"));
    const auto account = trader.accounts().at(0);
    EXPECT_DOUBLE_EQ(account.PreBalance, 1000000);
    EXPECT_GT(account.CurrMargin, 0);
    // With nothing frozen, available equals balance minus margin.
    EXPECT_NEAR(account.Available, account.Balance - account.CurrMargin, 1e-6);

    CThostFtdcQryInvestorPositionField positionQuery{};
    SetField(positionQuery.BrokerID, "9999");
    SetField(positionQuery.InvestorID, "000001");
    ASSERT_EQ(trader.api().ReqQryInvestorPosition(&positionQuery, 8), 0);
    ASSERT_TRUE(trader.log.WaitFor("position m2501 1 none last"));
    // Each position comes in its own answer, and only the final one carries the last flag.
    EXPECT_EQ(trader.log.Count("position rb2501 2 none"), 1);  // one answer each, the flag on the last only

    SetField(positionQuery.InvestorID, "000002");
    ASSERT_EQ(empty.api().ReqQryInvestorPosition(&positionQuery, 8), 0);
    // An account with no positions still gets one answer, with no field and the last flag set.
    EXPECT_TRUE(empty.log.WaitFor("position null none last"));
}

TEST_F(ApiAgainstSimFront, RequestsBeforeTheLoginAreRefused) {
    MdClient md(kFirst);  // unused here: the trade side is what counts
    TraderClient trader(Credentials{"9999", "000001", "wrong"});
    trader.Start(front_.tradeFront());
    ASSERT_TRUE(trader.log.WaitFor("login 3"));
    CThostFtdcQryTradingAccountField query{};
    // An empty query from a session that failed login is answered with error 6.
    ASSERT_EQ(trader.api().ReqQryTradingAccount(&query, 3), 0);
    EXPECT_TRUE(trader.log.WaitFor("account null 6 last"));
    ASSERT_EQ(trader.PlaceOrder("rb2501", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 3500, 1, 4), 0);
    EXPECT_TRUE(trader.log.WaitFor("err rtn insert 6 rb2501"));
    CThostFtdcQryNoticeField notice{};
    ASSERT_EQ(trader.api().ReqQryNotice(&notice, 9), 0);
    // A request type the front does not serve is answered with error 27, not ignored.
    EXPECT_TRUE(trader.log.WaitFor("error 27 9 last"));
}

TEST_F(ApiAgainstSimFront, DroppedConnectionsReconnectAndForgetTheSession) {
    MdClient md(kFirst);
    TraderClient trader(kFirst);
    md.Start(front_.mdFront());
    trader.Start(front_.tradeFront());
    ASSERT_TRUE(md.log.WaitFor("login 0"));
    ASSERT_TRUE(trader.log.WaitFor("login 0"));
    ASSERT_EQ(md.Subscribe({"rb2501"}), 0);
    ASSERT_TRUE(md.log.WaitFor("tick rb2501"));

    // Drop returns the number of connections it closed: one market-data session here.
    EXPECT_EQ(front_.Drop(FrontPort::kMarketData), 1);
    ASSERT_TRUE(md.log.WaitFor("disconnected " + std::to_string(ctp::kReasonReadFailed)));
    ASSERT_TRUE(md.log.WaitFor("connected", 2));
    ASSERT_TRUE(md.log.WaitFor("login 0", 2));
    // Subscriptions belong to the connection, so after reconnecting and logging in again there are
    // none.
    EXPECT_EQ(front_.Counts().subscriptions, 0);
    // The trade side was not touched.
    EXPECT_EQ(trader.log.Count("connected"), 1);

    // No tick for the old subscription: the answer to a new one comes after
    // anything sent before it on the same connection.
    front_.SetPrice({"rb2501", 3520, {}, {}});
    ASSERT_EQ(md.Subscribe({"m2501"}), 0);
    ASSERT_TRUE(md.log.WaitFor("tick m2501"));
    EXPECT_EQ(md.log.Count("tick rb2501"), 1);

    EXPECT_EQ(front_.Drop(FrontPort::kTrade), 1);
    ASSERT_TRUE(trader.log.WaitFor("disconnected " + std::to_string(ctp::kReasonReadFailed)));
    ASSERT_TRUE(trader.log.WaitFor("login 0", 2));
    // The trade session is also forgotten and rebuilt by a new login, so exactly one is logged in
    // again.
    EXPECT_EQ(front_.Counts().tradeLoggedIn, 1);
}

TEST_F(ApiAgainstSimFront, SilentFrontRaisesHeartbeatWarnings) {
    TraderClient trader(kFirst);
    trader.Start(front_.tradeFront());
    ASSERT_TRUE(trader.log.WaitFor("login 0"));
    // With the front silent, the client's 300 ms warning fires long before its 10 s timeout.
    front_.SetHeartbeats(FrontPort::kTrade, false);
    EXPECT_TRUE(trader.log.WaitFor("heartbeat warning"));
    EXPECT_EQ(trader.log.Count("disconnected " + std::to_string(ctp::kReasonHeartbeatTimeout)), 0);
}

TEST_F(ApiAgainstSimFront, MalformedFramesCloseOnlyTheirOwnConnection) {
    MdClient md(kFirst);
    md.Start(front_.mdFront());
    ASSERT_TRUE(md.log.WaitFor("login 0"));
    ASSERT_EQ(md.Subscribe({"rb2501"}), 0);
    ASSERT_TRUE(md.log.WaitFor("tick rb2501"));

    // Builds a frame header by hand: the body size and the message type copied in host byte order,
    // then the bytes 'L' 'C'.
    auto header = [](std::uint32_t size, ctp::wire::MessageType type) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &size, 4);
        const auto code = static_cast<std::uint16_t>(type);
        std::memcpy(bytes.data() + 4, &code, 2);
        bytes[6] = 'L';
        bytes[7] = 'C';
        return bytes;
    };
    const struct {
        const char *name;
        std::uint16_t port;
        std::string bytes;
    } cases[] = {
        {"garbage", front_.mdPort(), "GET / HTTP/1.0\r\n\r\n"},
        {"oversize", front_.mdPort(), header(1u << 30, ctp::wire::MessageType::kReqUserLogin)},
        {"wrong size", front_.tradePort(), header(3, ctp::wire::MessageType::kReqOrderInsert) + "abc"},
        {"trade request on the md port", front_.mdPort(),
         header(ctp::wire::FindMessageSpec(13)->bodySize, ctp::wire::MessageType::kReqOrderInsert) +
             std::string(ctp::wire::FindMessageSpec(13)->bodySize, '\0')},
        {"answer sent to the front", front_.tradePort(), header(0, ctp::wire::MessageType::kRtnOrder)},
    };
    // Each bad input goes over its own raw connection, which the front must close without touching
    // the good client.
    for (const auto &c : cases) {
        ctp::UniqueFd raw = ConnectRaw(c.port);
        ASSERT_EQ(::send(raw.get(), c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(c.bytes.size()))
            << c.name;
        EXPECT_TRUE(ClosedByPeer(raw.get())) << c.name;
    }

    // The good client kept its session.
    front_.SetPrice({"rb2501", 3511, {}, {}});
    ASSERT_TRUE(md.log.WaitFor("tick rb2501", 2));
    EXPECT_EQ(md.log.Count("disconnected " + std::to_string(ctp::kReasonReadFailed)), 0);
    EXPECT_EQ(front_.Counts().mdConnections, 1);
}

TEST_F(ApiAgainstSimFront, RestartSubscriptionReplaysTheDaysPrivateFlow) {
    TraderClient first(kFirst);
    first.Start(front_.tradeFront());
    ASSERT_TRUE(first.log.WaitFor("login 0"));
    ASSERT_EQ(first.PlaceOrder("rb2501", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 3510, 1, 5), 0);
    ASSERT_TRUE(first.log.WaitFor("rtn trade rb2501 1@3501"));

    // A restart subscription replays the day's private flow, including the earlier fill and its
    // order return.
    TraderClient restart(kFirst, THOST_TERT_RESTART);
    restart.Start(front_.tradeFront());
    ASSERT_TRUE(restart.log.WaitFor("rtn trade rb2501 1@3501"));
    EXPECT_EQ(restart.log.Count("rtn order 0 rb2501"), 1);

    TraderClient quick(kFirst, THOST_TERT_QUICK);
    quick.Start(front_.tradeFront());
    ASSERT_TRUE(quick.log.WaitFor("login 0"));
    // Live returns reach every session of the account, replayed ones only the restarted.
    ASSERT_EQ(first.PlaceOrder("rb2501", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 3400, 1, 6), 0);
    ASSERT_TRUE(quick.log.WaitFor("rtn order 3 rb2501"));
    EXPECT_EQ(quick.log.Count("rtn trade rb2501 1@3501"), 0);
}

TEST_F(ApiAgainstSimFront, ControlChannelTakesLineCommands) {
    ctp::UniqueFd control = ConnectRaw(front_.controlPort());
    // Six commands give six answer lines in order: the price is set, status before any client
    // shows zeros, the unknown contract is refused, refuse-next needs no arguments, orders lists
    // none, and the unknown command is refused.
    const std::string commands = "price rb2501 3600 3599 -\nstatus\nprice zz999 1\nrefuse-next\norders\nbogus\n";
    ASSERT_EQ(::send(control.get(), commands.data(), commands.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(commands.size()));
    std::string answers;
    char buffer[4096];
    // Reads until six newlines have arrived, since the answers may come in several pieces.
    while (std::count(answers.begin(), answers.end(), '\n') < 6) {
        pollfd pfd{control.get(), POLLIN, 0};
        ASSERT_EQ(::poll(&pfd, 1, 10000), 1);
        const ssize_t n = ::recv(control.get(), buffer, sizeof buffer, 0);
        ASSERT_GT(n, 0);
        answers.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(answers,
              "OK\n"
              "OK trade=0 md=0 trade_logged_in=0 md_logged_in=0 subscriptions=0\n"
              "ERR unknown contract zz999\n"
              "OK\n"
              "OK 0\n"
              "ERR unknown command bogus\n");

    // 5000 bytes with no newline gets the control connection closed.
    const std::string tooLong(5000, 'x');
    ::send(control.get(), tooLong.data(), tooLong.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(ClosedByPeer(control.get()));
}

TEST_F(ApiAgainstSimFront, OrdersDumpListsWhatWasReceived) {
    TraderClient trader(kFirst);
    trader.Start(front_.tradeFront());
    ASSERT_TRUE(trader.log.WaitFor("login 0"));
    ASSERT_EQ(trader.PlaceOrder("rb2501", THOST_FTDC_D_Sell, THOST_FTDC_OF_Open, 3200.5, 2, 5), 0);
    // 3200.5 is below the day's lower limit for rb2501, so the order is refused with 15.
    ASSERT_TRUE(trader.log.WaitFor("err rtn insert 15 rb2501"));  // below the lower limit
    const std::string dump = front_.Execute("orders");
    EXPECT_NE(dump.find("order 1 time="), std::string::npos) << dump;
    EXPECT_NE(dump.find(" broker=9999 investor=000001 contract=rb2501 direction=1 offset=0 price=3200.5 volume=2 "),
              std::string::npos)
        << dump;
    // The refused order's line ends with its error, and the dump closes with "OK" and the number
    // of orders.
    EXPECT_NE(dump.find("outcome=refused error=15\nOK 1\n"), std::string::npos) << dump;
}

}  // namespace
}  // namespace lingchuan::simfront
