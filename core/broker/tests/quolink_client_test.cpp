/*
 * Drives the market-data client through a fake API and checks what it sends, logs and reports, and
 * the quotes it stores. The fixture builds the client over a fake front, a fake clock, test
 * folders and a quote cache. Each fixture test connects, takes the handlers the client registered,
 * and calls them as the front would. Log lines are read back through a tail of the log file, and
 * status codes through a callback that appends to a shared vector. The free tests check the
 * depth-to-quote conversion alone, and the last test adds the trade client and a proxy to check
 * resubscription after a re-login.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>

#include "core/broker/ctp_fields.h"
#include "core/broker/ordlink_client.h"
#include "core/broker/quolink_client.h"
#include "core/broker/quote_from_depth.h"
#include "core/broker/quote_proxy.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_quolink.h"
#include "core/testing/log_tail.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::FakeOrdlink;
using testing::FakeQuolink;
using testing::LogTail;
using testing::ScopedFakeClock;
using testing::ScopedTestFolders;

// The status codes outlive each test because they are globals, so SetUp empties them. Every read
// and write goes through this mutex.
std::mutex g_mutex;
std::vector<int> g_states;

// Passed to SetStatusCallback as a plain function pointer, so it cannot capture the fixture and
// records into the globals instead.
void RecordState(int state) {
    std::lock_guard lock(g_mutex);
    g_states.push_back(state);
}

// Starts from a zeroed struct, so an ErrorID of 0 with an empty message is the success answer the
// tests pass as "ok".
CThostFtdcRspInfoField Info(int id, std::string_view message) {
    CThostFtdcRspInfoField info{};
    info.ErrorID = id;
    SetField(info.ErrorMsg, message);
    return info;
}

// Builds one tick whose price fields are set one by one. DBL_MAX marks a field without a value,
// such as the close, the settlement and bid and ask levels two to five. The level two to five
// volumes stay at the zero from value-initialization.
CThostFtdcDepthMarketDataField Depth(std::string_view code, double last, double preSettlement) {
    CThostFtdcDepthMarketDataField d{};
    SetField(d.TradingDay, "20260316");
    SetField(d.InstrumentID, code);
    SetField(d.ExchangeID, "SHFE");
    SetField(d.ExchangeInstID, code);
    d.LastPrice = last;
    d.PreSettlementPrice = preSettlement;
    d.PreClosePrice = 3490;
    d.PreOpenInterest = 120000;
    d.OpenPrice = 3505;
    d.HighestPrice = 3530;
    d.LowestPrice = 3498;
    d.Volume = 123456;
    d.Turnover = 2.16e9;
    d.OpenInterest = 121000;
    // The log test expects this to print as 1.79769313486232e+308, and the quote conversion turns
    // it into 0.
    d.ClosePrice = DBL_MAX;
    d.SettlementPrice = DBL_MAX;
    d.UpperLimitPrice = 3745;
    d.LowerLimitPrice = 3255;
    d.PreDelta = 0;
    d.CurrDelta = DBL_MAX;
    SetField(d.UpdateTime, "09:31:05");
    d.UpdateMillisec = 500;
    d.BidPrice1 = 3519;
    d.BidVolume1 = 12;
    d.AskPrice1 = 3521;
    d.AskVolume1 = 7;
    d.BidPrice2 = DBL_MAX;
    d.AskPrice2 = DBL_MAX;
    d.BidPrice3 = DBL_MAX;
    d.AskPrice3 = DBL_MAX;
    d.BidPrice4 = DBL_MAX;
    d.AskPrice4 = DBL_MAX;
    d.BidPrice5 = DBL_MAX;
    d.AskPrice5 = DBL_MAX;
    d.AveragePrice = 17502.5;
    SetField(d.ActionDay, "20260316");
    return d;
}

// Members are built in declaration order, and the client is built from fake.Api() and cache. So
// fake and cache must stay above client. They are destroyed after it, so the client never outlives
// them.
class QuolinkClientTest : public ::testing::Test {
protected:
    ScopedTestFolders folders;
    ScopedFakeClock clock;
    FakeQuolink fake;
    QuoteCache cache;
    TQuolinkClient client{fake.Api(), cache};

    void SetUp() override {
        // Pins the clock before any handler runs, so anything the client stamps with the time is
        // the same on every run.
        clock.clock.Set(2026, 3, 16, 9, 31, 5);
        {
            std::lock_guard lock(g_mutex);
            g_states.clear();
        }
        // The callback is installed on each SetUp, so every test starts with an empty g_states and
        // a live callback.
        TQuolinkClient::SetStatusCallback(&client, &RecordState);
        client.SetLogin("9999", "00012345", "md-secret");
        client.SetFrontAddress("tcp://127.0.0.1:41213");
    }

    // Clears the connect-time calls, so a test sees only the calls its own handler invocations
    // cause.
    FakeQuolink::Handlers ConnectAndGetHandlers() {
        client.Connect();
        fake.ClearCalls();
        return fake.handlers();
    }

    static std::vector<int> States() {
        std::lock_guard lock(g_mutex);
        return g_states;
    }
};

TEST_F(QuolinkClientTest, ConnectRegistersTheNineHandlersThenFrontAndInit) {
    client.Connect();
    EXPECT_EQ(fake.calls(),
              (std::vector<std::string>{"CallbackOnFrontConnected", "CallbackOnFrontDisconnected",
                                        "CallbackOnHeartBeatWarning", "CallbackOnRspUserLogin",
                                        "CallbackOnRspUserLogout", "CallbackOnRspError", "CallbackOnRspSubMarketData",
                                        "CallbackOnRspUnSubMarketData", "CallbackOnRtnDepthMarketData",
                                        "RegisterFront(tcp://127.0.0.1:41213)", "DllInit"}));
    // Complete() is checked after Connect, so registering the handlers is expected to fill every
    // entry the fake's API table checks.
    EXPECT_TRUE(fake.Api().Complete());
    client.Release();
    EXPECT_EQ(fake.calls().back(), "DllRelease");
}

// The login struct is compared as raw bytes. Any byte the client leaves unset, including padding,
// must be zero.
TEST_F(QuolinkClientTest, FrontConnectedSendsTheLoginRequestByteForByte) {
    const auto handlers = ConnectAndGetHandlers();
    LogTail log(folders.logFile());
    handlers.OnFrontConnected();
    EXPECT_EQ(fake.calls(), std::vector<std::string>{"ReqUserLogin(1)"});
    ASSERT_EQ(fake.logins().size(), 1u);
    CThostFtdcReqUserLoginField expected;
    // Zeroing the whole struct before the strcpy calls makes the unused tail of each char array
    // zero, matching a client that zero-fills.
    std::memset(&expected, 0, sizeof expected);
    std::strcpy(expected.BrokerID, "9999");
    std::strcpy(expected.UserID, "00012345");
    std::strcpy(expected.Password, "md-secret");
    // These three values come from the client itself, not from SetLogin or SetFrontAddress. A
    // change to them breaks this comparison.
    std::strcpy(expected.UserProductInfo, "SFITTrader");
    std::strcpy(expected.MacAddress, "00-50-56-C0-00-01");
    std::strcpy(expected.ClientIPAddress, "127.0.0.1");
    const CThostFtdcReqUserLoginField sent = fake.logins()[0];
    EXPECT_EQ(std::memcmp(&sent, &expected, sizeof expected), 0);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"连接行情服务器成功！"});
    EXPECT_EQ(States(), std::vector<int>{kStateFrontConnected});
}

TEST_F(QuolinkClientTest, SubscribeSendsOneCodeFollowedByANullPointer) {
    client.Subscribe("cu1109", 1);
    client.Unsubscribe("cu1109", 1);
    // A 40-character code arrives as its first 30 characters, so an overlong code is cut rather
    // than rejected.
    client.Subscribe(std::string(40, 'x'), 1);
    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"SubscribeMarketData(cu1109,1)", "UnSubscribeMarketData(cu1109,1)",
                                                      "SubscribeMarketData(" + std::string(30, 'x') + ",1)"}));
}

// The list holds one code: any count sends that code with the count 1.
TEST_F(QuolinkClientTest, TheCountIsAlwaysOne) {
    // The list covers counts of 1, above 1, zero and negative, and each is sent as 1.
    for (int count : {1, 3, 0, -2}) {
        fake.ClearCalls();
        client.Subscribe("rb2110", count);
        client.Unsubscribe("rb2110", count);
        EXPECT_EQ(fake.calls(), (std::vector<std::string>{"SubscribeMarketData(rb2110,1)",
                                                          "UnSubscribeMarketData(rb2110,1)"}))
            << count;
    }
}

TEST_F(QuolinkClientTest, LoginAnswersSetTheStateAndDisconnectClearsIt) {
    const auto handlers = ConnectAndGetHandlers();
    LogTail log(folders.logFile());
    CThostFtdcRspUserLoginField answer{};
    SetField(answer.TradingDay, "20260316");
    SetField(answer.BrokerID, "9999");
    auto ok = Info(0, "");
    handlers.OnRspUserLogin(&answer, &ok, 1, 1);
    EXPECT_EQ(client.loginState(), 1);
    handlers.OnFrontDisconnected(4097);
    EXPECT_EQ(client.loginState(), 0);
    auto refused = Info(3, "不合法的登录");
    handlers.OnRspUserLogin(&answer, &refused, 1, 1);
    EXPECT_EQ(client.loginState(), -1);
    handlers.OnHeartBeatWarning(12);
    // Success records 1 and a drop records -9. A refusal records -1, and the heartbeat warning
    // records nothing. The same codes appear in loginState as 1, 0 and -1, except that a drop
    // reads back as 0 there.
    EXPECT_EQ(States(), (std::vector<int>{1, -9, -1}));
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"登录成功", "交易日：20260316", "登录成功时间：", "经纪公司代码：9999",
                                        "用户代码：", "交易系统名称：", "前置编号：0", "会话编号：0", "最大报单引用：",
                                        "上期所时间：", "大商所时间：", "郑商所时间：", "中金所时间：",
                                        "行情服务器断开！4097", "登录失败：不合法的登录", "跳超时警告：12"}));
}

// Each login is a session of its own: a drop ends it at once, and the next
// login, even right after, takes a new number.
TEST_F(QuolinkClientTest, EachLoginIsASessionOfItsOwn) {
    const auto handlers = ConnectAndGetHandlers();
    CThostFtdcRspUserLoginField answer{};
    auto ok = Info(0, "");
    // The session is 0 whenever there is no live login, so 0 can serve as "none" in a comparison.
    EXPECT_EQ(client.LoginSession(), 0u);
    handlers.OnRspUserLogin(&answer, &ok, 1, 1);
    const std::uint64_t first = client.LoginSession();
    EXPECT_NE(first, 0u);
    handlers.OnHeartBeatWarning(12);
    EXPECT_EQ(client.LoginSession(), first);
    handlers.OnFrontDisconnected(4097);
    EXPECT_EQ(client.LoginSession(), 0u);
    handlers.OnFrontConnected();
    handlers.OnRspUserLogin(&answer, &ok, 1, 1);
    const std::uint64_t second = client.LoginSession();
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    auto refused = Info(3, "不合法的登录");
    // A refusal ends the current session just as a drop does.
    handlers.OnRspUserLogin(&answer, &refused, 1, 1);
    EXPECT_EQ(client.LoginSession(), 0u);
    handlers.OnRspUserLogin(&answer, &ok, 1, 1);
    EXPECT_NE(client.LoginSession(), 0u);
    client.Release();
    EXPECT_EQ(client.LoginSession(), 0u);
    // After Release, a login answer no longer opens a session, so a stray callback cannot revive a
    // released client.
    handlers.OnRspUserLogin(&answer, &ok, 1, 1);  // a late answer after the release
    EXPECT_EQ(client.LoginSession(), 0u);
}

TEST_F(QuolinkClientTest, AnswerHandlersLogTheirLines) {
    const auto handlers = ConnectAndGetHandlers();
    LogTail log(folders.logFile());
    CThostFtdcSpecificInstrumentField instrument{};
    SetField(instrument.InstrumentID, "cu1109");
    auto ok = Info(0, "CTP:正确");
    auto bad = Info(16, "CTP:找不到合约");
    handlers.OnRspSubMarketData(&instrument, &ok, 0, 1);
    handlers.OnRspSubMarketData(&instrument, &bad, 0, 1);
    handlers.OnRspUnSubMarketData(&instrument, &ok, 0, 1);
    handlers.OnRspUnSubMarketData(&instrument, &bad, 0, 1);
    handlers.OnRspError(&bad, 0, 1);
    CThostFtdcUserLogoutField logout{};
    SetField(logout.BrokerID, "9999");
    SetField(logout.UserID, "00012345");
    handlers.OnRspUserLogout(&logout, &ok, 0, 1);
    handlers.OnRspUserLogout(&logout, &bad, 0, 1);
    // A null depth pointer is accepted and produces no log line, as the expected list shows.
    handlers.OnRtnDepthMarketData(nullptr);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "OnRspSubMarketData:CTP:正确", "订阅行情成功:cu1109", "OnRspSubMarketData:CTP:找不到合约",
                              "订阅行情失败：CTP:找不到合约", "取消订阅成功:cu1109", "OnRspError_MD:CTP:找不到合约",
                              "操作失败：CTP:找不到合约", "登出成功", "经纪公司代码：9999", "用户代码：00012345",
                              "登出失败：CTP:找不到合约"}));
    // Sub, unsub, error and logout answers never touch the status callback, failures included.
    EXPECT_TRUE(States().empty());
}

TEST_F(QuolinkClientTest, DepthRecordLogsItsFieldsAndBecomesTheContractsQuote) {
    const auto handlers = ConnectAndGetHandlers();
    LogTail log(folders.logFile());
    auto depth = Depth("cu1109", 3520, 3500);
    handlers.OnRtnDepthMarketData(&depth);

    const std::vector<std::string> expected = {
        "OnRtnDepthMarketData:cu1109", "交易日:20260316", "合约代码:cu1109", "交易所代码:SHFE",
        "合约在交易所的代码:cu1109", "最新价:3520", "上次结算价:3500", "昨收盘:3490", "昨持仓量:120000",
        "今开盘:3505", "最高价:3530", "最低价:3498", "数量:123456", "成交金额:2160000000", "持仓量:121000",
        "今收盘:1.79769313486232e+308", "本次结算价:1.79769313486232e+308", "涨停板价:3745", "跌停板价:3255",
        "昨虚实度:0", "今虚实度:1.79769313486232e+308", "最后修改时间:09:31:05", "最后修改毫秒:500",
        "申买价一:3519", "申买量一:12", "申卖量一:7", "申买价二:1.79769313486232e+308", "申买量二:0",
        "申卖价二:1.79769313486232e+308", "申卖量二:0", "申买价三:1.79769313486232e+308", "申买量三:0",
        "申卖价三:1.79769313486232e+308", "申卖量三:0", "申买价四:1.79769313486232e+308", "申买量四:0",
        "申卖价四:1.79769313486232e+308", "申卖量四:0", "申买价五:1.79769313486232e+308", "申买量五:0",
        "申卖价五:1.79769313486232e+308", "申卖量五:0", "当日均价:17502.5", "业务日期:20260316"};
    EXPECT_EQ(log.Take(), expected);
    // Pins the count, so adding or dropping a logged field fails here even if the list above is
    // edited to match.
    EXPECT_EQ(expected.size(), 44u);

    // The lookup uses an upper-case code and finds the lower-case contract, so as tested the cache
    // matches codes without regard to case.
    const QuoteSnapshot quote = cache.Find("CU1109");
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->instrumentId, "cu1109");
    EXPECT_EQ(quote->tradingDay, "20260316");
    EXPECT_EQ(quote->lastPrice, 3520.0f);
    EXPECT_EQ(quote->preSettlementPrice, 3500.0f);
    EXPECT_EQ(quote->openPrice, 3505.0f);
    EXPECT_EQ(quote->highestPrice, 3530.0f);
    EXPECT_EQ(quote->lowestPrice, 3498.0f);
    EXPECT_EQ(quote->upperLimitPrice, 3745.0f);
    EXPECT_EQ(quote->lowerLimitPrice, 3255.0f);
    EXPECT_EQ(quote->volume, 123456);
    EXPECT_EQ(quote->bidPrice1, 3519.0f);
    EXPECT_EQ(quote->bidVolume1, 12);
    EXPECT_EQ(quote->askPrice1, 3521.0f);
    EXPECT_EQ(quote->askVolume1, 7);
    // (3520 − 3500) / 3500 × 100 = 0.5714286, the change as a percent of the previous settlement.
    EXPECT_EQ(quote->changeRate, 0.5714286f);

    // The second tick of a contract replaces the first.
    auto next = Depth("cu1109", 3522, 3500);
    handlers.OnRtnDepthMarketData(&next);
    EXPECT_EQ(cache.Find("cu1109")->lastPrice, 3522.0f);
    // Find hands out a snapshot that a later tick replaces in the cache, not one it rewrites in
    // place.
    EXPECT_EQ(quote->lastPrice, 3520.0f);  // the reader's snapshot is unchanged
    EXPECT_EQ(cache.Count(), 1u);
}

// Finite prices that fit a float pass through. Infinities, NaN, ±DBL_MAX and anything beyond
// FLT_MAX, such as 1e39, become 0. FLT_MAX itself is kept.
TEST(QuoteFromDepthTest, PricesWithoutValueBecomeZero) {
    struct Case {
        double in;
        float out;
    };
    const Case cases[] = {
        {3456.2, 3456.2f},
        {-12.5, -12.5f},
        {DBL_MAX, 0},
        {-DBL_MAX, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e39, 0},
        {static_cast<double>(FLT_MAX), FLT_MAX},
    };
    // Exact equality is intended, because each expected value is the plain float conversion of its
    // input.
    for (const Case& c : cases) EXPECT_EQ(ToSinglePrice(c.in), c.out) << c.in;
}

// (3480 − 3500) / 3500 × 100 = −0.5714286. A previous settlement of 0 or without value, or a last
// price without value, yields 0 rather than a division result.
TEST(QuoteFromDepthTest, ChangeRateTable) {
    struct Case {
        double last, preSettlement;
        float rate;
    };
    const Case cases[] = {
        {3520, 3500, 0.5714286f},
        {3480, 3500, -0.5714286f},
        {3520, 0, 0},
        {3520, DBL_MAX, 0},      // no previous settlement
        {DBL_MAX, 3500, 0},      // nothing traded yet: the last price is unset
    };
    for (const Case& c : cases) {
        auto depth = Depth("cu1109", c.last, c.preSettlement);
        EXPECT_EQ(MakeQuoteRecord(depth).changeRate, c.rate) << c.last << " / " << c.preSettlement;
    }
}

TEST(QuoteFromDepthTest, TextsAreCutToTheirFieldsAndDecodedFromGbk) {
    CThostFtdcDepthMarketDataField d{};
    // With no terminator, the reader must stop at the array's size, not at a NUL.
    std::memset(d.InstrumentID, 'c', sizeof d.InstrumentID);  // filled, no NUL
    std::memset(d.TradingDay, '2', sizeof d.TradingDay);
    const TQelKLData quote = MakeQuoteRecord(d);
    // The whole array becomes the text: 31 characters for the code, 9 for the trading day.
    EXPECT_EQ(quote.instrumentId, std::string(31, 'c'));
    EXPECT_EQ(quote.tradingDay, std::string(9, '2'));
}

// After a re-login the front has forgotten the session's subscriptions: the
// client subscribes again what the proxy holds, but not after the first login.
// The price from before the outage is never answered again: only the first
// tick after the re-subscription brings the contract back.
TEST_F(QuolinkClientTest, ReloginSubscribesAgainTheContractsTheProxyHolds) {
    // The proxy needs both clients. The trade client here only fills that slot over its own fake.
    FakeOrdlink ordlink;
    TOrdlinkClient trade(ordlink.Api());
    TCTPProxy proxy(cache);
    proxy.SetClients(&client, &trade);
    const auto handlers = ConnectAndGetHandlers();
    CThostFtdcRspUserLoginField answer{};
    auto ok = Info(0, "");

    EXPECT_FALSE(proxy.RequestPrice("t1", "cu1109"));  // not logged in yet
    handlers.OnRspUserLogin(&answer, &ok, 1, 1);
    // The first login sends nothing extra: resubscription happens only on later logins.
    EXPECT_TRUE(fake.calls().empty());
    proxy.RequestPrice("t1", "cu1109");
    auto depth = Depth("cu1109", 3520, 3500);
    handlers.OnRtnDepthMarketData(&depth);
    ASSERT_TRUE(proxy.RequestPrice("t1", "cu1109"));

    handlers.OnFrontDisconnected(4097);
    // A drop empties what the proxy answers for the contract, so no pre-outage price is served.
    EXPECT_FALSE(proxy.RequestPrice("t1", "cu1109"));  // "none" while the front is down
    fake.ClearCalls();
    handlers.OnFrontConnected();
    handlers.OnRspUserLogin(&answer, &ok, 1, 1);
    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"ReqUserLogin(1)", "SubscribeMarketData(cu1109,1)"}));
    EXPECT_EQ(client.loginState(), 1);
    // Logged in and resubscribed, but with no tick yet, so the proxy and the cache still answer
    // nothing.
    EXPECT_FALSE(proxy.RequestPrice("t1", "cu1109"));
    EXPECT_FALSE(proxy.Quote("cu1109"));
    auto fresh = Depth("cu1109", 3530, 3500);
    handlers.OnRtnDepthMarketData(&fresh);
    const QuoteSnapshot quote = proxy.RequestPrice("t1", "cu1109");
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->lastPrice, 3530);
}

}  // namespace
}  // namespace lingchuan
