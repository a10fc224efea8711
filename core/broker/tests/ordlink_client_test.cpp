/*
 * Tests the trade client against a fake API that records each call and request made through it.
 * The tests cover the connect sequence, the exact bytes of the login and order requests, how login
 * texts are cut to their field sizes, order-reference generation (including from several threads)
 * and the query requests. A parameterized table checks each handler's log lines, reported states,
 * login state and forwarded records. The client calls plain functions for status, account and
 * position records, so those functions append to globals under one mutex, and the fixture clears
 * the globals before each test. A log tail captures only the lines written after it is created.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "core/broker/ctp_fields.h"
#include "core/broker/ordlink_client.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/log_tail.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::FakeOrdlink;
using testing::LogTail;
using testing::ScopedFakeClock;
using testing::ScopedTestFolders;

// What the main window's handlers were given (they are plain functions).
std::mutex g_mutex;
// These globals are shared by every test in the file and are reset in SetUp. The handlers may call
// them from the API thread, so each access takes g_mutex.
std::vector<int> g_states;
std::vector<std::string> g_accounts;   // account id of each record
std::vector<std::string> g_positions;  // contract of each record

void RecordState(int state) {
    std::lock_guard lock(g_mutex);
    g_states.push_back(state);
}
// Dereferences the record, so the client must forward only non-null account records. The
// TradingAccountAnswer case checks this.
void RecordAccount(CThostFtdcTradingAccountField* account) {
    std::lock_guard lock(g_mutex);
    g_accounts.push_back(FieldText(account->AccountID));
}
void RecordPosition(CThostFtdcInvestorPositionField* position) {
    std::lock_guard lock(g_mutex);
    g_positions.push_back(FieldText(position->InstrumentID));
}
// Installed as the status callback where a test needs a handler whose callback throws.
void ThrowingState(int) { throw std::runtime_error("boom"); }

std::string OrderRefOf(const TThostFtdcOrderRefType& ref) { return std::string(FieldBytes(ref)); }

// The field is filled with 'x' first, so finding NUL at byte 12 proves that NextOrderRef wrote the
// terminator itself. The result is the 12 digits before that byte.
std::string NextRef() {
    TThostFtdcOrderRefType ref;
    std::memset(ref, 'x', sizeof ref);
    NextOrderRef(ref);
    EXPECT_EQ(ref[12], '\0');
    return OrderRefOf(ref);
}

// Copies at most the field's size, so a 13-character text fills the field with no NUL. Shorter
// texts are NUL-padded by the brace initialization.
void SetRefFrom(std::string_view text) {
    TThostFtdcOrderRefType ref{};
    std::memcpy(ref, text.data(), std::min(text.size(), sizeof ref));
    SetOrderRef(ref);
}

// Builds a response info with the given error id and message. The cases use id 0 for success
// answers.
CThostFtdcRspInfoField Info(int id, std::string_view message) {
    CThostFtdcRspInfoField info{};
    info.ErrorID = id;
    SetField(info.ErrorMsg, message);
    return info;
}

// Members are constructed in declaration order, so the folders, the clock and the fake all exist
// before the client is built from the fake's API. They are destroyed in reverse order after the
// client.
class OrdlinkClientTest : public ::testing::Test {
protected:
    ScopedTestFolders folders;
    ScopedFakeClock clock;
    FakeOrdlink fake;
    TOrdlinkClient client{fake.Api()};

    // The fake clock is set to a fixed time so every test sees the same time. The callbacks are
    // registered with this client as current, and the broker, investor and password set here are
    // the values the request checks below compare against.
    void SetUp() override {
        clock.clock.Set(2026, 3, 16, 9, 30, 0);
        {
            std::lock_guard lock(g_mutex);
            g_states.clear();
            g_accounts.clear();
            g_positions.clear();
        }
        TOrdlinkClient::SetStatusCallback(&client, &RecordState);
        TOrdlinkClient::SetAccountCallback(&client, &RecordAccount);
        TOrdlinkClient::SetPositionCallback(&client, &RecordPosition);
        client.SetLogin("9999", "00012345", "secret-pw");
        client.SetFrontAddress("tcp://127.0.0.1:41205");
    }

    // Clears the fake's call list after connecting, so the tests that use this see only the calls
    // their handlers cause.
    FakeOrdlink::Handlers ConnectAndGetHandlers() {
        client.Connect();
        fake.ClearCalls();
        return fake.handlers();
    }

    // Returns a copy taken under the lock, because the handlers may still append from another
    // thread.
    static std::vector<int> States() {
        std::lock_guard lock(g_mutex);
        return g_states;
    }
};

// Expects every handler setter first, then both topic subscriptions, the front address and finally
// the init call. A second Connect must produce the identical list.
TEST_F(OrdlinkClientTest, ConnectRegistersTheHandlersThenTopicsFrontAndInit) {
    const std::vector<std::string> expected = {
        "CallbackOnFrontConnected", "CallbackOnFrontDisconnected", "CallbackOnHeartBeatWarning",
        "CallbackOnRspAuthenticate", "CallbackOnRspUserLogin", "CallbackOnRspUserLogout", "CallbackOnRspError",
        "CallbackOnRspOrderInsert", "CallbackOnRtnOrder", "CallbackOnRtnTrade", "CallbackOnErrRtnOrderInsert",
        "CallbackOnErrRtnOrderAction", "CallbackOnRspQryOrder", "CallbackOnRspOrderAction",
        "CallbackOnRspQryInstrument", "CallbackOnRspQryTradingAccount", "CallbackOnRspQryInvestorPosition",
        "CallbackOnRspQrySettlementInfoConfirm", "SubscribePrivateTopic(2)", "SubscribePublicTopic(2)",
        "RegisterFront(tcp://127.0.0.1:41205)", "DllInit"};
    client.Connect();
    EXPECT_EQ(fake.calls(), expected);
    const FakeOrdlink::Handlers h = fake.handlers();
    // Casts each handler to void pointer so all eighteen slots can be checked for null in one
    // loop.
    for (const void* handler :
         {(const void*)h.OnFrontConnected, (const void*)h.OnFrontDisconnected, (const void*)h.OnHeartBeatWarning,
          (const void*)h.OnRspAuthenticate, (const void*)h.OnRspUserLogin, (const void*)h.OnRspUserLogout,
          (const void*)h.OnRspError, (const void*)h.OnRspOrderInsert, (const void*)h.OnRtnOrder,
          (const void*)h.OnRtnTrade, (const void*)h.OnErrRtnOrderInsert, (const void*)h.OnErrRtnOrderAction,
          (const void*)h.OnRspQryOrder, (const void*)h.OnRspOrderAction, (const void*)h.OnRspQryInstrument,
          (const void*)h.OnRspQryTradingAccount, (const void*)h.OnRspQryInvestorPosition,
          (const void*)h.OnRspQrySettlementInfoConfirm}) {
        EXPECT_NE(handler, nullptr);
    }
    // A later connect (after a failed login or a loss) repeats the same steps.
    fake.ClearCalls();
    client.Connect();
    EXPECT_EQ(fake.calls(), expected);
    EXPECT_TRUE(fake.Api().Complete());
}

// The expected struct is zeroed with memset, so memcmp also compares the unset fields and padding.
// The static_assert pins the struct size, so a changed layout fails to compile rather than
// comparing differently.
TEST_F(OrdlinkClientTest, FrontConnectedSendsTheLoginRequestByteForByte) {
    const auto handlers = ConnectAndGetHandlers();
    LogTail log(folders.logFile());
    handlers.OnFrontConnected();

    EXPECT_EQ(fake.calls(), std::vector<std::string>{"ReqUserLogin(1)"});
    ASSERT_EQ(fake.logins().size(), 1u);
    static_assert(sizeof(CThostFtdcReqUserLoginField) == 188);
    CThostFtdcReqUserLoginField expected;
    std::memset(&expected, 0, sizeof expected);
    std::strcpy(expected.BrokerID, "9999");
    std::strcpy(expected.UserID, "00012345");
    std::strcpy(expected.Password, "secret-pw");
    std::strcpy(expected.UserProductInfo, "SFITTrader");
    std::strcpy(expected.MacAddress, "00-50-56-C0-00-01");
    std::strcpy(expected.ClientIPAddress, "127.0.0.1");
    const CThostFtdcReqUserLoginField sent = fake.logins()[0];
    EXPECT_EQ(std::memcmp(&sent, &expected, sizeof expected), 0);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"连接服务器成功！"});
    EXPECT_EQ(States(), std::vector<int>{kStateFrontConnected});
}

// One client is reused for all cases, so each SetLogin must replace every earlier field: the last
// case expects all four empty. The user id is always a copy of the investor id, cut to its own
// field, which here keeps 13 bytes where the investor field keeps 12.
TEST_F(OrdlinkClientTest, SetLoginCutsEachTextToItsFieldLessOneByte) {
    struct Case {
        std::string broker, investor, password;
        std::string brokerId, investorId, userId, passwordField;
    };
    const std::string longPassword(45, 'p');
    const Case cases[] = {
        {"9999", "00012345", "pw", "9999", "00012345", "00012345", "pw"},
        {"123456789012", "1234567890123", longPassword, "1234567890", "123456789012", "1234567890123",
         std::string(40, 'p')},
        // GBK texts are cut at a character boundary: 10 bytes hold "a" and four characters.
        {"a经纪公司代码", "", "", "a经纪公司", "", "", ""},
        {"", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        client.SetLogin(c.broker, c.investor, c.password);
        const BrokerLoginFields fields = client.LoginFields();
        EXPECT_EQ(FieldText(fields.brokerId), c.brokerId);
        EXPECT_EQ(FieldText(fields.investorId), c.investorId);
        EXPECT_EQ(FieldText(fields.userId), c.userId);
        EXPECT_EQ(FieldText(fields.password), c.passwordField);
        EXPECT_EQ(fields.brokerId[10], '\0');
        // Byte 10 of the broker field and byte 40 of the password field must be NUL. Field size
        // minus one is the longest text each can hold.
        EXPECT_EQ(fields.password[40], '\0');
    }
}

// The next reference is the parsed maximum plus one, zero-padded to 12 digits. For example, "12"
// gives 000000000013. Surrounding blanks or tabs and a leading plus sign are accepted. Empty,
// blank or partly non-numeric text yields 000000000002, as if the maximum were 1.
TEST(OrderRefTest, SetOrderRefTable) {
    struct Case {
        std::string maxRef;  // the login answer's 13 bytes (shorter: NUL-filled)
        std::string next;
    };
    const Case cases[] = {
        {"12", "000000000013"},
        {"5", "000000000006"},
        {"", "000000000002"},
        {"abc", "000000000002"},
        {"12x", "000000000002"},
        {"  7  ", "000000000008"},
        {"\t 41\t", "000000000042"},
        {"      ", "000000000002"},
        {"0000000000099", "000000000100"},  // 13 digits, no NUL inside the field
        {"+9", "000000000010"},
    };
    for (const Case& c : cases) {
        SetRefFrom(c.maxRef);
        EXPECT_EQ(NextRef(), c.next) << "max order ref \"" << c.maxRef << "\"";
    }
}

// 8 threads each take 2000 references, starting after "0". Exactly 16000 distinct values with
// smallest 1 and largest 16000 means every number from 1 to 16000 was handed out once, with no
// duplicate and no gap.
TEST(OrderRefTest, ReferencesFromSeveralThreadsAreUnique) {
    SetRefFrom("0");
    constexpr int kThreads = 8;
    constexpr int kEach = 2000;
    std::vector<std::vector<std::string>> refs(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&refs, t] {
            for (int i = 0; i < kEach; ++i) refs[t].push_back(NextRef());
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::string> all;
    for (const auto& list : refs) all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(*all.begin(), "000000000001");
    EXPECT_EQ(*all.rbegin(), "000000016000");
}

// References start after "5", so the first order gets 000000000006 and each case takes the next
// one. The limit price is the single widened to double without decimal rounding, so 3456.2f is
// sent as 3456.199951171875.
TEST_F(OrdlinkClientTest, PlaceOrderFillsTheInputOrderField) {
    struct Case {
        const char* name;
        std::string code;
        int volume;
        float price;
        char direction;
        char offset;
        double limitPrice;  // the single widened, unrounded
    };
    const Case cases[] = {
        {"buy", "cu1109", 2, 3456.2f, kDirectionBuy, kOffsetOpen, 3456.199951171875},
        {"sale", "rb2110", 1, 4100.5f, kDirectionSell, kOffsetOpen, 4100.5},
        {"close", "cu1109", 3, 3456.2f, kDirectionSell, kOffsetClose, 3456.199951171875},
    };
    SetRefFrom("5");
    int ref = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.ClearCalls();
        EXPECT_EQ(client.PlaceOrder(c.code, c.volume, c.price, c.direction, c.offset), 0);
        // Every order insert carries request id 5 in the call list, whatever the reference.
        EXPECT_EQ(fake.calls(), std::vector<std::string>{"ReqOrderInsert(5)"});
        const CThostFtdcInputOrderField sent = fake.orders().back();

        CThostFtdcInputOrderField expected;
        std::memset(&expected, 0, sizeof expected);
        std::strcpy(expected.BrokerID, "9999");
        std::strcpy(expected.InvestorID, "00012345");
        std::strcpy(expected.InstrumentID, c.code.c_str());
        std::snprintf(expected.OrderRef, sizeof expected.OrderRef, "%012d", ref++);
        std::strcpy(expected.UserID, "00012345");
        expected.OrderPriceType = '2';
        expected.Direction = c.direction;
        expected.CombOffsetFlag[0] = c.offset;
        expected.CombHedgeFlag[0] = '1';
        expected.LimitPrice = c.limitPrice;
        expected.VolumeTotalOriginal = c.volume;
        expected.TimeCondition = '3';
        expected.VolumeCondition = '1';
        expected.MinVolume = 1;
        expected.ContingentCondition = '1';
        expected.ForceCloseReason = '0';
        EXPECT_EQ(std::memcmp(&sent, &expected, sizeof expected), 0);
        // These repeat fields that the memcmp already covered, so a failure names the field that
        // differs.
        EXPECT_EQ(sent.LimitPrice, c.limitPrice);
        EXPECT_EQ(sent.Direction, c.direction);
        EXPECT_EQ(sent.CombOffsetFlag[0], c.offset);
    }
    // The order reference is a C string: 12 digits and a NUL.
    EXPECT_EQ(std::string(fake.orders()[0].OrderRef), "000000000006");
}

TEST_F(OrdlinkClientTest, PlaceOrderReturnsWhatReqOrderInsertReturned) {
    // Each return value of the fake, success or negative, must come back unchanged from
    // PlaceOrder.
    for (const int result : {0, -1, -2, -3}) {
        fake.SetRequestResult(result);
        EXPECT_EQ(client.PlaceOrder("cu1109", 1, 3500, kDirectionBuy), result);
    }
    EXPECT_EQ(fake.orders().back().CombOffsetFlag[0], '0');  // open unless told otherwise
}

// The account query uses request id 7 and the position query uses 8. Both records carry only the
// broker and investor ids, zero elsewhere. Release must end with the API's release call.
TEST_F(OrdlinkClientTest, QueriesCarryBrokerAndInvestorAndTheirRequestIds) {
    client.QueryAccount();
    client.QueryPositions();
    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"ReqQryTradingAccount(7)", "ReqQryInvestorPosition(8)"}));
    CThostFtdcQryTradingAccountField account{};
    std::strcpy(account.BrokerID, "9999");
    std::strcpy(account.InvestorID, "00012345");
    ASSERT_EQ(fake.accountQueries().size(), 1u);
    EXPECT_EQ(std::memcmp(&fake.accountQueries()[0], &account, sizeof account), 0);
    CThostFtdcQryInvestorPositionField position{};
    std::strcpy(position.BrokerID, "9999");
    std::strcpy(position.InvestorID, "00012345");
    ASSERT_EQ(fake.positionQueries().size(), 1u);
    EXPECT_EQ(std::memcmp(&fake.positionQueries()[0], &position, sizeof position), 0);
    client.Release();
    EXPECT_EQ(fake.calls().back(), "DllRelease");
}

// ---- handlers --------------------------------------------------------------

CThostFtdcRspUserLoginField LoginAnswer() {
    // The maximum order reference here is "5". The other text fields fill kLoginLines below, and
    // FrontID and SessionID are logged as decimal numbers.
    CThostFtdcRspUserLoginField a{};
    SetField(a.TradingDay, "20260316");
    SetField(a.LoginTime, "09:30:00");
    SetField(a.BrokerID, "9999");
    SetField(a.UserID, "00012345");
    SetField(a.SystemName, "模拟交易");
    a.FrontID = 1;
    a.SessionID = 42;
    SetField(a.MaxOrderRef, "5");
    SetField(a.SHFETime, "09:30:01");
    SetField(a.DCETime, "09:30:02");
    SetField(a.CZCETime, "09:30:03");
    SetField(a.FFEXTime, "09:30:04");
    return a;
}

// The thirteen lines LogLoginSuccess writes for LoginAnswer(), in its field order.
// HandlersWithoutACurrentClientOnlyLog counts on this number.
const std::vector<std::string> kLoginLines = {
    "登录成功",       "交易日：20260316", "登录成功时间：09:30:00", "经纪公司代码：9999",
    "用户代码：00012345", "交易系统名称：模拟交易", "前置编号：1", "会话编号：42",
    "最大报单引用：5",  "上期所时间：09:30:01", "大商所时间：09:30:02", "郑商所时间：09:30:03",
    "中金所时间：09:30:04"};

// One row of the handler table. call drives the handlers, and the remaining fields are the
// expected log lines, state reports, login state afterwards, and forwarded account and position
// codes.
struct HandlerCase {
    const char* name;
    std::function<void(const FakeOrdlink::Handlers&)> call;
    std::vector<std::string> log;
    std::vector<int> states;
    int loginState;  // after the call; the client starts logged in (1)
    std::vector<std::string> accounts = {};
    std::vector<std::string> positions = {};
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const HandlerCase& c) { return out << c.name; }

std::vector<HandlerCase> HandlerCases() {
    std::vector<HandlerCase> cases;
    // The reason code appears in the log line. The login state drops from 1 to 0, and the
    // disconnect is reported.
    cases.push_back({"FrontDisconnected", [](auto& h) { h.OnFrontDisconnected(4097); },
                     {"服务器连接断开！：4097"}, {kStateFrontDisconnected}, 0});
    cases.push_back({"HeartBeatWarning", [](auto& h) { h.OnHeartBeatWarning(30); }, {"心跳线警告：30"}, {}, 1});
    cases.push_back({"AuthenticateAnswer",
                     [](auto& h) {
                         CThostFtdcRspAuthenticateField a{};
                         SetField(a.BrokerID, "9999");
                         SetField(a.UserID, "00012345");
                         SetField(a.UserProductInfo, "SFITTrader");
                         auto info = Info(0, "");
                         h.OnRspAuthenticate(&a, &info, 2, 1);
                     },
                     {"OnAuthenticate", "9999", "00012345", "SFITTrader"}, {}, 1});
    // An error answer logs the header line and the message only, none of the answer's fields.
    cases.push_back({"AuthenticateError",
                     [](auto& h) {
                         CThostFtdcRspAuthenticateField a{};
                         auto info = Info(63, "认证失败");
                         h.OnRspAuthenticate(&a, &info, 2, 1);
                     },
                     {"OnAuthenticate", "认证失败"}, {}, 1});
    {
        std::vector<std::string> lines = kLoginLines;
        cases.push_back({"LoginAnswer",
                         [](auto& h) {
                             auto a = LoginAnswer();
                             auto info = Info(0, "正确");
                             h.OnRspUserLogin(&a, &info, 1, 1);
                         },
                         lines, {kStateLoggedIn}, 1});
    }
    // A null info is treated as success and produces the same lines and state as an explicit
    // success answer.
    cases.push_back({"LoginAnswerWithoutResponseInfo",
                     [](auto& h) {
                         auto a = LoginAnswer();
                         h.OnRspUserLogin(&a, nullptr, 1, 1);
                     },
                     kLoginLines, {kStateLoggedIn}, 1});
    // A refused login writes only the failure line and leaves login state -1.
    cases.push_back({"LoginError",
                     [](auto& h) {
                         auto a = LoginAnswer();
                         auto info = Info(3, "不合法的登录");
                         h.OnRspUserLogin(&a, &info, 1, 1);
                     },
                     {"登录失败：不合法的登录"}, {kStateLoginFailed}, -1});
    cases.push_back({"LogoutAnswer",
                     [](auto& h) {
                         CThostFtdcUserLogoutField a{};
                         SetField(a.BrokerID, "9999");
                         SetField(a.UserID, "00012345");
                         h.OnRspUserLogout(&a, nullptr, 3, 1);
                     },
                     {"登出成功", "经纪公司代码：9999", "用户代码：00012345"}, {}, 1});
    cases.push_back({"LogoutError",
                     [](auto& h) {
                         CThostFtdcUserLogoutField a{};
                         auto info = Info(1, "登出错误");
                         h.OnRspUserLogout(&a, &info, 3, 1);
                     },
                     {"登出失败：登出错误"}, {}, 1});
    cases.push_back({"ErrorAnswer",
                     [](auto& h) {
                         auto info = Info(22, "合约不存在");
                         h.OnRspError(&info, 5, 1);
                     },
                     {"操作失败：合约不存在"}, {}, 1});
    cases.push_back({"OrderInsertError",
                     [](auto& h) {
                         CThostFtdcInputOrderField o{};
                         auto info = Info(31, "资金不足");
                         h.OnRspOrderInsert(&o, &info, 5, 1);
                     },
                     {"委托失败：资金不足"}, {}, 1});
    // Two calls give one line: a null order return writes nothing.
    cases.push_back({"OrderReturn",
                     [](auto& h) {
                         CThostFtdcOrderField o{};
                         h.OnRtnOrder(&o);
                         h.OnRtnOrder(nullptr);
                     },
                     {"收到委托回报！"}, {}, 1});
    cases.push_back({"TradeReturnAndOrderInsertErrorReturnLogNothing",
                     [](auto& h) {
                         CThostFtdcTradeField t{};
                         h.OnRtnTrade(&t);
                         CThostFtdcInputOrderField o{};
                         auto info = Info(31, "资金不足");
                         h.OnErrRtnOrderInsert(&o, &info);
                     },
                     {}, {}, 1});
    // Again two calls give one line, so a null action record writes nothing.
    cases.push_back({"OrderActionErrorReturn",
                     [](auto& h) {
                         CThostFtdcOrderActionField a{};
                         h.OnErrRtnOrderAction(&a, nullptr);
                         h.OnErrRtnOrderAction(nullptr, nullptr);
                     },
                     {"OnErrRtnOrderAction"}, {}, 1});
    // An error info writes its message, and a null info writes nothing.
    cases.push_back({"OrderActionAnswer",
                     [](auto& h) {
                         CThostFtdcInputOrderActionField a{};
                         auto info = Info(25, "撤单失败");
                         h.OnRspOrderAction(&a, &info, 6, 1);
                         h.OnRspOrderAction(&a, nullptr, 6, 1);
                     },
                     {"撤单失败"}, {}, 1});
    // The null record after the real one writes only the header line.
    cases.push_back({"InstrumentAnswer",
                     [](auto& h) {
                         CThostFtdcInstrumentField i{};
                         SetField(i.InstrumentID, "cu1109");
                         SetField(i.InstrumentName, "铜1109");
                         i.ProductClass = '1';
                         SetField(i.CreateDate, "20100915");
                         i.MaxMarketOrderVolume = 500;
                         i.MinMarketOrderVolume = 1;
                         i.VolumeMultiple = 5;
                         i.PriceTick = 10;
                         h.OnRspQryInstrument(&i, nullptr, 9, 1);
                         h.OnRspQryInstrument(nullptr, nullptr, 9, 1);
                     },
                     {"OnRspQryInstrument", "cu1109,铜1109,1,20100915", "市价单最大下单量:500", "市价单最小下单量:1",
                      "合约数量乘数:5", "最小变动价位:10", "OnRspQryInstrument"},
                     {}, 1});
    // A single forwarded account despite two calls shows that the null record reaches neither the
    // log body nor the account callback.
    cases.push_back({"TradingAccountAnswer",
                     [](auto& h) {
                         CThostFtdcTradingAccountField a{};
                         SetField(a.BrokerID, "9999");
                         SetField(a.AccountID, "00012345");
                         SetField(a.TradingDay, "20260316");
                         a.FrozenMargin = 1200.5;
                         a.FrozenCash = 10;
                         a.CurrMargin = 35000;
                         a.PositionProfit = -250.25;
                         a.Balance = 1000000;
                         a.Available = 964999.75;
                         a.WithdrawQuota = 900000;
                         a.Mortgage = 0;
                         a.ExchangeMargin = 30000;
                         h.OnRspQryTradingAccount(&a, nullptr, 7, 1);
                         h.OnRspQryTradingAccount(nullptr, nullptr, 7, 1);
                     },
                     {"OnRspQryTradingAccount", "9999,00012345,20260316", "冻结的保证金:1200.5", "冻结的资金:10",
                      "当前保证金总额:35000", "持仓盈亏:-250.25", "期货结算准备金:1000000", "可用资金:964999.75",
                      "可取资金:900000", "质押金额:0", "交易所保证金:30000", "OnRspQryTradingAccount"},
                     {}, 1, {"00012345"}});
    // The first record has the last flag 0 and the second 1, and both are logged and forwarded.
    // The second reuses the same record with only the contract changed. The two differently
    // labelled frozen amounts log the long and short values under the same label.
    cases.push_back({"InvestorPositionAnswers",
                     [](auto& h) {
                         CThostFtdcInvestorPositionField p{};
                         SetField(p.InstrumentID, "cu1109");
                         p.YdPosition = 2;
                         p.Position = 5;
                         p.LongFrozen = 1;
                         p.ShortFrozen = 0;
                         p.LongFrozenAmount = 17280.5;
                         p.ShortFrozenAmount = 0;
                         p.OpenVolume = 3;
                         p.CloseVolume = 0;
                         p.PositionCost = 86400;
                         p.PositionProfit = 150;
                         p.TodayPosition = 3;
                         h.OnRspQryInvestorPosition(&p, nullptr, 8, 0);
                         SetField(p.InstrumentID, "rb2110");
                         h.OnRspQryInvestorPosition(&p, nullptr, 8, 1);
                     },
                     {"OnRspQryInvestorPosition", "合约:cu1109", "上日持仓:2", "今日持仓:5", "多头冻结:1", "空头冻结:0",
                      "开仓冻结金额:17280.5", "开仓冻结金额:0", "开仓量:3", "平仓量:0", "持仓成本:86400",
                      "持仓盈亏:150", "今日持仓:3", "OnRspQryInvestorPosition", "合约:rb2110", "上日持仓:2",
                      "今日持仓:5", "多头冻结:1", "空头冻结:0", "开仓冻结金额:17280.5", "开仓冻结金额:0", "开仓量:3",
                      "平仓量:0", "持仓成本:86400", "持仓盈亏:150", "今日持仓:3"},
                     {}, 1, {}, {"cu1109", "rb2110"}});
    // A null position record writes the header and the no-position line, and it forwards nothing.
    cases.push_back({"InvestorPositionAnswerWithoutRecord",
                     [](auto& h) { h.OnRspQryInvestorPosition(nullptr, nullptr, 8, 1); },
                     {"OnRspQryInvestorPosition", "没有持仓信息！"}, {}, 1});
    // A real record writes only the header. A null record writes the header and the
    // no-confirmation line.
    cases.push_back({"SettlementConfirmAnswer",
                     [](auto& h) {
                         CThostFtdcSettlementInfoConfirmField c{};
                         h.OnRspQrySettlementInfoConfirm(&c, nullptr, 10, 1);
                         h.OnRspQrySettlementInfoConfirm(nullptr, nullptr, 10, 1);
                     },
                     {"OnRspQrySettlementInfoConfirm", "OnRspQrySettlementInfoConfirm", "没有结算确认信息！"}, {}, 1});
    return cases;
}

// Gives each table row the full fixture: folders, fake clock, fake API and a freshly set-up
// client.
class OrdlinkHandler : public OrdlinkClientTest, public ::testing::WithParamInterface<HandlerCase> {};

// The login state is set to 1 after connecting, so each row starts logged in. The log tail is
// created after Connect, so connect-time lines never reach the comparison.
TEST_P(OrdlinkHandler, LogsAndReports) {
    const HandlerCase& c = GetParam();
    const auto handlers = ConnectAndGetHandlers();
    client.SetLoginState(1);
    LogTail log(folders.logFile());
    c.call(handlers);
    EXPECT_EQ(log.Take(), c.log);
    EXPECT_EQ(States(), c.states);
    EXPECT_EQ(client.loginState(), c.loginState);
    std::lock_guard lock(g_mutex);
    EXPECT_EQ(g_accounts, c.accounts);
    EXPECT_EQ(g_positions, c.positions);
}

// Each test is named after its row, so the names must be unique and contain only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Handlers, OrdlinkHandler, ::testing::ValuesIn(HandlerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A maximum reference of "12" makes the next order's reference 000000000013. The reported sequence
// is logged in (1), disconnected (-9), connected (9) and refused (-1). Over the same steps the
// login state goes 0, 1, 0 and -1.
TEST_F(OrdlinkClientTest, LoginAnswerSetsTheOrderReferenceAndTheState) {
    const auto handlers = ConnectAndGetHandlers();
    EXPECT_EQ(client.loginState(), 0);
    auto answer = LoginAnswer();
    SetField(answer.MaxOrderRef, "12");
    handlers.OnRspUserLogin(&answer, nullptr, 1, 1);
    EXPECT_EQ(client.loginState(), 1);
    client.PlaceOrder("cu1109", 1, 3500, kDirectionBuy);
    EXPECT_EQ(OrderRefOf(fake.orders().back().OrderRef), "000000000013");
    // The sequence of a session: connected, logged in, lost, connected, refused.
    handlers.OnFrontDisconnected(4097);
    EXPECT_EQ(client.loginState(), 0);
    handlers.OnFrontConnected();
    auto refused = Info(3, "不合法的登录");
    handlers.OnRspUserLogin(&answer, &refused, 1, 1);
    EXPECT_EQ(client.loginState(), -1);
    EXPECT_EQ(States(), (std::vector<int>{1, -9, 9, -1}));
}

// The order is placed before the handlers are fetched, because the fetch clears the fake's call
// list but not its recorded orders. All fields are joined by CR LF into one log line, and the
// price is printed to fifteen significant digits.
TEST_F(OrdlinkClientTest, OrderInsertAnswerLogsTheOrderInOneLine) {
    SetRefFrom("5");
    client.PlaceOrder("cu1109", 2, 3456.2f, kDirectionBuy);
    CThostFtdcInputOrderField order = fake.orders().back();
    const auto handlers = ConnectAndGetHandlers();
    LogTail log(folders.logFile());
    auto ok = Info(0, "");
    handlers.OnRspOrderInsert(&order, &ok, 5, 1);
    const std::string expected =
        "委托成功：经纪公司代码:9999\r\n投资者代码:00012345\r\n合约代码:cu1109\r\n报单引用:000000000006\r\n"
        "用户代码:00012345\r\n报单价格条件:2\r\n买卖方向:0\r\n组合开平标志:0\r\n组合投机套保标志:1\r\n"
        "价格:3456.19995117188\r\n数量:2\r\n有效期类型:3\r\nGTD日期:\r\n成交量类型:1\r\n最小成交量:1\r\n"
        "触发条件:1\r\n止损价:0\r\n强平原因:0\r\n自动挂起标志:0\r\n业务单元:\r\n请求编号:0\r\n用户强评标志:0";
    EXPECT_EQ(log.Take(), std::vector<std::string>{expected});
}

// 55 fields joined by CR LF give 54 separators, with no separator after the last field. The null
// record after the real one writes nothing, so exactly one line is expected. The stop price is
// printed as 3456.1235 in this log.
TEST_F(OrdlinkClientTest, OrderQueryAnswerLogsItsFiftyFiveFieldsInOneLine) {
    CThostFtdcOrderField order{};
    SetField(order.BrokerID, "9999");
    SetField(order.InvestorID, "00012345");
    SetField(order.InstrumentID, "cu1109");
    order.StopPrice = 3456.123456;
    order.OrderStatus = '3';
    SetField(order.StatusMsg, "未成交");
    SetField(order.RelativeOrderSysID, "77");
    const auto handlers = ConnectAndGetHandlers();
    LogTail log(folders.logFile());
    handlers.OnRspQryOrder(&order, nullptr, 4, 1);
    handlers.OnRspQryOrder(nullptr, nullptr, 4, 1);
    const auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_EQ(line.rfind("经纪公司代码 :9999\r\n投资者代码 :00012345\r\n合约代码：cu1109\r\n报单引用：\r\n", 0), 0u);
    EXPECT_NE(line.find("\r\n止损价：3456.1235\r\n"), std::string::npos);
    EXPECT_NE(line.find("\r\n报单状态：3\r\n"), std::string::npos);
    EXPECT_NE(line.find("\r\n状态信息：未成交\r\n"), std::string::npos);
    std::size_t pairs = 0;
    for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at + 2)) ++pairs;
    EXPECT_EQ(pairs, 54u);
    EXPECT_EQ(line.substr(line.size() - std::string("相关报单：77").size()), "相关报单：77");
}

// The callback throws after the success line is written. That line stays, a line with the handler
// name and the exception text follows, and the call returns normally.
TEST_F(OrdlinkClientTest, NothingAHandlerThrowsReachesTheApiThread) {
    const auto handlers = ConnectAndGetHandlers();
    TOrdlinkClient::SetStatusCallback(&client, &ThrowingState);
    LogTail log(folders.logFile());
    EXPECT_NO_THROW(handlers.OnFrontConnected());
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"连接服务器成功！", "OnFrontConnected Exception! boom"}));
}

// Reads the whole log file after connect, login and an order. The password may occur in no line at
// all, including lines written before any tail existed.
TEST_F(OrdlinkClientTest, PasswordNeverReachesTheLog) {
    const auto handlers = ConnectAndGetHandlers();
    handlers.OnFrontConnected();
    auto answer = LoginAnswer();
    handlers.OnRspUserLogin(&answer, nullptr, 1, 1);
    client.PlaceOrder("cu1109", 1, 3500, kDirectionBuy);
    for (const std::string& line : testing::ReadLogLines(folders.logFile())) {
        EXPECT_EQ(line.find("secret-pw"), std::string::npos) << line;
    }
}

// A null current client keeps the status callback but detaches the handlers from any client. No
// login request reaches the fake, the front-connected (9) and logged-in (1) states are still
// reported, and the log gets the connect line plus the thirteen login lines.
TEST_F(OrdlinkClientTest, HandlersWithoutACurrentClientOnlyLog) {
    const auto handlers = ConnectAndGetHandlers();
    TOrdlinkClient::SetStatusCallback(nullptr, &RecordState);
    LogTail log(folders.logFile());
    handlers.OnFrontConnected();
    auto answer = LoginAnswer();
    handlers.OnRspUserLogin(&answer, nullptr, 1, 1);
    EXPECT_TRUE(fake.calls().empty());
    EXPECT_EQ(States(), (std::vector<int>{9, 1}));
    EXPECT_EQ(log.Take().size(), 14u);
}

}  // namespace
}  // namespace lingchuan
