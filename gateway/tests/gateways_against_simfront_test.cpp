// libordlink.so and libquolink.so as the desk uses them, against a simfront
// started in this process, over loopback: both libraries loaded side by side,
// each bound through its own handle (they export some of the same names), the
// host's handlers logging in from the front-connected handler.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "gateway/ordlink.h"
#include "gateway/testing/shared_library.h"
#include "platform/ctp/testing/event_log.h"
#include "platform/simfront/field_text.h"
#include "platform/simfront/sim_front.h"
#include "quolink/quolink.h"

namespace lingchuan::gateway::testing {
namespace {

using namespace std::chrono_literals;
using simfront::FieldText;
using simfront::SetField;

// Initializes the member of that name with the export of the same name, typed as a pointer to the
// function the headers declare; Get throws when the export is missing, so a constructed Ordlink or
// Quolink has every member bound.
#define LC_BIND(name) name(library.Get<decltype(&::name)>(#name))

// The ordlink functions the desk imports, bound from the loaded library.
struct Ordlink {
    // Every member is bound through ordlink's own handle, so DllInit here is ordlink's even though
    // quolink exports the same name.
    explicit Ordlink(const SharedLibrary &library)
        : LC_BIND(DllInit), LC_BIND(DllRelease), LC_BIND(RegisterFront), LC_BIND(SubscribePrivateTopic),
          LC_BIND(SubscribePublicTopic), LC_BIND(ReqUserLogin), LC_BIND(ReqOrderInsert),
          LC_BIND(ReqQryTradingAccount), LC_BIND(ReqQryInvestorPosition), LC_BIND(CallbackOnFrontConnected),
          LC_BIND(CallbackOnFrontDisconnected), LC_BIND(CallbackOnRspUserLogin), LC_BIND(CallbackOnRspOrderInsert),
          LC_BIND(CallbackOnRtnOrder), LC_BIND(CallbackOnRtnTrade), LC_BIND(CallbackOnRspQryTradingAccount),
          LC_BIND(CallbackOnRspQryInvestorPosition) {}
    decltype(&::DllInit) DllInit;
    decltype(&::DllRelease) DllRelease;
    decltype(&::RegisterFront) RegisterFront;
    decltype(&::SubscribePrivateTopic) SubscribePrivateTopic;
    decltype(&::SubscribePublicTopic) SubscribePublicTopic;
    decltype(&::ReqUserLogin) ReqUserLogin;
    decltype(&::ReqOrderInsert) ReqOrderInsert;
    decltype(&::ReqQryTradingAccount) ReqQryTradingAccount;
    decltype(&::ReqQryInvestorPosition) ReqQryInvestorPosition;
    decltype(&::CallbackOnFrontConnected) CallbackOnFrontConnected;
    decltype(&::CallbackOnFrontDisconnected) CallbackOnFrontDisconnected;
    decltype(&::CallbackOnRspUserLogin) CallbackOnRspUserLogin;
    decltype(&::CallbackOnRspOrderInsert) CallbackOnRspOrderInsert;
    decltype(&::CallbackOnRtnOrder) CallbackOnRtnOrder;
    decltype(&::CallbackOnRtnTrade) CallbackOnRtnTrade;
    decltype(&::CallbackOnRspQryTradingAccount) CallbackOnRspQryTradingAccount;
    decltype(&::CallbackOnRspQryInvestorPosition) CallbackOnRspQryInvestorPosition;
};

// The quolink functions the desk imports.
struct Quolink {
    // Bound through quolink's handle: the member names shared with Ordlink resolve to quolink's
    // own functions.
    explicit Quolink(const SharedLibrary &library)
        : LC_BIND(DllInit), LC_BIND(DllRelease), LC_BIND(RegisterFront), LC_BIND(ReqUserLogin),
          LC_BIND(SubscribeMarketData), LC_BIND(UnSubscribeMarketData), LC_BIND(CallbackOnFrontConnected),
          LC_BIND(CallbackOnRspUserLogin), LC_BIND(CallbackOnRspSubMarketData),
          LC_BIND(CallbackOnRspUnSubMarketData), LC_BIND(CallbackOnRtnDepthMarketData) {}
    decltype(&::DllInit) DllInit;
    decltype(&::DllRelease) DllRelease;
    decltype(&::RegisterFront) RegisterFront;
    decltype(&::ReqUserLogin) ReqUserLogin;
    decltype(&::SubscribeMarketData) SubscribeMarketData;
    decltype(&::UnSubscribeMarketData) UnSubscribeMarketData;
    decltype(&::CallbackOnFrontConnected) CallbackOnFrontConnected;
    decltype(&::CallbackOnRspUserLogin) CallbackOnRspUserLogin;
    decltype(&::CallbackOnRspSubMarketData) CallbackOnRspSubMarketData;
    decltype(&::CallbackOnRspUnSubMarketData) CallbackOnRspUnSubMarketData;
    decltype(&::CallbackOnRtnDepthMarketData) CallbackOnRtnDepthMarketData;
};

#undef LC_BIND

// What the host's handlers reach: they are plain functions, as the desk's are.
struct Host {
    std::string broker = "9999";
    std::string investor = "000001";
    std::string password = "pw-one";
    // SetUp sets this to the ReqUserLogin bound from the matching library, so LogIn, which both
    // sides share, sends each login through its own session.
    int (*reqUserLogin)(CThostFtdcReqUserLoginField *, int) = nullptr;
    ctp::EventLog log;
    // Written from the market-data callback and read by the test body, hence atomic.
    std::atomic<double> lastTickPrice{0};
};

// The handlers take no context argument, so they reach their Host through these. SetUp points them
// at the fixture's hosts before any connect, and the handlers dereference whatever they hold.
std::atomic<Host *> tradeHost{nullptr};
std::atomic<Host *> mdHost{nullptr};

// A null info logs as "none", as in "account 000001 none 7 1"; otherwise the ErrorID is written in
// decimal, e.g. 0 in "login 0 1 1".
std::string ErrorOf(const CThostFtdcRspInfoField *info) { return info ? std::to_string(info->ErrorID) : "none"; }
// Request id and last flag with a leading space: id 7 with isLast 1 gives " 7 1".
std::string Tail(int requestId, int isLast) { return " " + std::to_string(requestId) + " " + std::to_string(isLast); }

// Builds the login from the host's broker, investor and password with request id 1, so its answer
// logs as "login <error> 1 1". The "login sent" entry records what the library's ReqUserLogin
// returned.
void LogIn(Host &host) {
    CThostFtdcReqUserLoginField login{};
    SetField(login.BrokerID, host.broker);
    SetField(login.UserID, host.investor);
    SetField(login.Password, host.password);
    SetField(login.UserProductInfo, "SFITTrader");
    SetField(login.MacAddress, "00-50-56-C0-00-01");
    SetField(login.ClientIPAddress, "127.0.0.1");
    host.log.Add("login sent " + std::to_string(host.reqUserLogin(&login, 1)));
}

// The trade handlers.
void TradeConnected() {
    // Logs in from inside the front-connected handler, as the desk does, so every new connection
    // of a session sends a login of its own.
    tradeHost.load()->log.Add("connected");
    LogIn(*tradeHost.load());
}
void TradeDisconnected(int reason) { tradeHost.load()->log.Add("disconnected " + std::to_string(reason)); }
void TradeLogin(CThostFtdcRspUserLoginField *, CThostFtdcRspInfoField *info, int id, int isLast) {
    tradeHost.load()->log.Add("login " + ErrorOf(info) + Tail(id, isLast));
}
void TradeOrderAnswer(CThostFtdcInputOrderField *order, CThostFtdcRspInfoField *info, int id, int isLast) {
    tradeHost.load()->log.Add("rsp insert " + ErrorOf(info) + " " + (order ? FieldText(order->InstrumentID) : "null") +
                              Tail(id, isLast));
}
void TradeOrderReturn(CThostFtdcOrderField *order) {
    // OrderStatus is one character appended as it is, so an all-traded order logs as "rtn order 0
    // rb2501".
    tradeHost.load()->log.Add(std::string("rtn order ") + order->OrderStatus + " " + FieldText(order->InstrumentID));
}
void TradeTradeReturn(CThostFtdcTradeField *trade) {
    // The price is cut to an int for the log: a fill of one lot at 3501.0 gives "rtn trade rb2501
    // 1@3501".
    tradeHost.load()->log.Add("rtn trade " + FieldText(trade->InstrumentID) + " " + std::to_string(trade->Volume) +
                              "@" + std::to_string(static_cast<int>(trade->Price)));
}
void TradeAccount(CThostFtdcTradingAccountField *account, CThostFtdcRspInfoField *info, int id, int isLast) {
    tradeHost.load()->log.Add("account " + (account ? FieldText(account->AccountID) : "null") + " " + ErrorOf(info) +
                              Tail(id, isLast));
}
void TradePosition(CThostFtdcInvestorPositionField *position, CThostFtdcRspInfoField *info, int id, int isLast) {
    tradeHost.load()->log.Add("position " + (position ? FieldText(position->InstrumentID) : "null") + " " +
                              ErrorOf(info) + Tail(id, isLast));
}

// The market-data handlers.
void MdConnected() {
    mdHost.load()->log.Add("connected");
    LogIn(*mdHost.load());
}
void MdLogin(CThostFtdcRspUserLoginField *, CThostFtdcRspInfoField *info, int id, int isLast) {
    mdHost.load()->log.Add("login " + ErrorOf(info) + Tail(id, isLast));
}
void MdSubscribed(CThostFtdcSpecificInstrumentField *instrument, CThostFtdcRspInfoField *info, int, int isLast) {
    mdHost.load()->log.Add("sub " + (instrument ? FieldText(instrument->InstrumentID) : "null") + " " +
                           ErrorOf(info) + " " + std::to_string(isLast));
}
void MdUnsubscribed(CThostFtdcSpecificInstrumentField *instrument, CThostFtdcRspInfoField *info, int, int isLast) {
    mdHost.load()->log.Add("unsub " + (instrument ? FieldText(instrument->InstrumentID) : "null") + " " +
                           ErrorOf(info) + " " + std::to_string(isLast));
}
void MdTick(CThostFtdcDepthMarketDataField *tick) {
    // The price is stored before the log entry is added, so once a test has seen the "tick" entry,
    // lastTickPrice already holds that tick's price.
    mdHost.load()->lastTickPrice = tick->LastPrice;
    mdHost.load()->log.Add("tick " + FieldText(tick->InstrumentID) + " " + std::to_string(static_cast<int>(tick->LastPrice)));
}

// The one account uses the same broker, investor and password as Host's defaults, so logins
// succeed unless a test changes the password.
simfront::SimFrontOptions FrontOptions() {
    simfront::SimFrontOptions options;
    options.accounts = {
        {"9999", "000001", "pw-one", 1000000, {{"rb2501", true, 2, 3490}}},
    };
    options.tickInterval = std::chrono::hours(1);  // the tests move the market themselves
    options.tradingDay = "20240603";
    return options;
}

// Waits for a condition on simfront's side, which tells no event of its own.
template <class Condition>
bool Eventually(Condition condition) {
    // Polls every 5 ms for up to 10 s and returns false on timeout rather than failing, so the
    // caller's EXPECT reports it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class GatewaysAgainstSimFront : public ::testing::Test {
protected:
    void SetUp() override {
        // Before SetUp the members are built in declaration order: front, both libraries (throwing
        // if one fails to load), then the bound tables. Starting the front here lets every connect
        // in a test reach it.
        front_.Start();
        trade_.reqUserLogin = ordlink_.ReqUserLogin;
        md_.reqUserLogin = quolink_.ReqUserLogin;
        // Published before any connect, since the handlers read them as soon as a session calls
        // back.
        tradeHost = &trade_;
        mdHost = &md_;
    }
    void TearDown() override {
        // Both sessions are released before the host pointers are cleared, as the handlers
        // dereference those pointers.
        ordlink_.DllRelease();
        quolink_.DllRelease();
        tradeHost = nullptr;
        mdHost = nullptr;
    }

    // The desk's connect step for the trade side.
    void ConnectTrade() {
        // Every handler is set before DllInit, so the first front-connected callback already finds
        // TradeConnected and logs in.
        ordlink_.CallbackOnFrontConnected(&TradeConnected);
        ordlink_.CallbackOnFrontDisconnected(&TradeDisconnected);
        ordlink_.CallbackOnRspUserLogin(&TradeLogin);
        ordlink_.CallbackOnRspOrderInsert(&TradeOrderAnswer);
        ordlink_.CallbackOnRtnOrder(&TradeOrderReturn);
        ordlink_.CallbackOnRtnTrade(&TradeTradeReturn);
        ordlink_.CallbackOnRspQryTradingAccount(&TradeAccount);
        ordlink_.CallbackOnRspQryInvestorPosition(&TradePosition);
        ordlink_.SubscribePrivateTopic(2);
        ordlink_.SubscribePublicTopic(2);
        // The front is registered before DllInit starts the session, in the desk's order.
        ordlink_.RegisterFront(front_.tradeFront().c_str());
        ordlink_.DllInit();
    }

    // The desk's connect step for the market-data side.
    void ConnectMd() {
        // Same order as ConnectTrade: handlers, then front, then DllInit.
        quolink_.CallbackOnFrontConnected(&MdConnected);
        quolink_.CallbackOnRspUserLogin(&MdLogin);
        quolink_.CallbackOnRspSubMarketData(&MdSubscribed);
        quolink_.CallbackOnRspUnSubMarketData(&MdUnsubscribed);
        quolink_.CallbackOnRtnDepthMarketData(&MdTick);
        quolink_.RegisterFront(front_.mdFront().c_str());
        quolink_.DllInit();
    }

    int PlaceOrder(const char *contract, char direction, double price, int requestId) {
        // A one-lot limit order to open, speculative and good for the day; the request id also
        // becomes the OrderRef.
        CThostFtdcInputOrderField order{};
        SetField(order.BrokerID, trade_.broker);
        SetField(order.InvestorID, trade_.investor);
        SetField(order.UserID, trade_.investor);
        SetField(order.InstrumentID, contract);
        // One byte longer than OrderRef so that snprintf has room for its NUL; request 5 gives
        // "0000000000005", and the copy below takes only the 13 digits.
        char reference[sizeof order.OrderRef + 1];
        std::snprintf(reference, sizeof reference, "%013d", requestId);  // 13 digits, no NUL, as the desk sends
        std::memcpy(order.OrderRef, reference, sizeof order.OrderRef);
        order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
        order.Direction = direction;
        order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
        order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
        order.LimitPrice = price;
        order.VolumeTotalOriginal = 1;
        order.TimeCondition = THOST_FTDC_TC_GFD;
        order.VolumeCondition = THOST_FTDC_VC_AV;
        order.MinVolume = 1;
        order.ContingentCondition = THOST_FTDC_CC_Immediately;
        order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
        // Returns the library's own result: 0 when the request went out, -1 once DllRelease has
        // run, as the first test checks.
        return ordlink_.ReqOrderInsert(&order, requestId);
    }

    int Subscribe(const char *contract, bool subscribe) {
        // The subscribe call takes an array of code pointers and a count; the array holds one
        // zero-filled code and a trailing null, and the count is 1.
        char code[31] = {};
        SetField(code, contract);
        char *codes[] = {code, nullptr};
        return subscribe ? quolink_.SubscribeMarketData(codes, 1) : quolink_.UnSubscribeMarketData(codes, 1);
    }

    // Declaration order matters: ordlink_ and quolink_ bind from the library members above them.
    // Destruction runs in reverse, so the tables go before the libraries are closed, and the front
    // goes last.
    simfront::SimFront front_{FrontOptions()};
    SharedLibrary ordlinkLibrary_{ORDLINK_LIBRARY_PATH};
    SharedLibrary quolinkLibrary_{QUOLINK_LIBRARY_PATH};
    Ordlink ordlink_{ordlinkLibrary_};
    Quolink quolink_{quolinkLibrary_};
    Host trade_;
    Host md_;
};

TEST_F(GatewaysAgainstSimFront, OrdlinkLogsInTradesAndQueries) {
    ConnectTrade();
    // Error 0, request id 1, last flag 1: the login sent from TradeConnected succeeded.
    ASSERT_TRUE(trade_.log.WaitFor("login 0 1 1"));
    // Only one login was sent, so the session connected once.
    EXPECT_EQ(trade_.log.Count("login sent 0"), 1);

    // The book stands at 3499 / 3501: a buy at 3510 fills at once.
    ASSERT_EQ(PlaceOrder("rb2501", THOST_FTDC_D_Buy, 3510, 5), 0);
    // The buy limit of 3510 is above the ask of 3501, and the fill comes at the ask price rather
    // than at the limit.
    ASSERT_TRUE(trade_.log.WaitFor("rtn trade rb2501 1@3501"));
    EXPECT_EQ(trade_.log.Count("rtn order 0 rb2501"), 1);  // all traded
    // simfront keeps its own record of what arrived; the price checked there is the limit sent,
    // 3510, while the fill was at 3501.
    const auto orders = front_.ReceivedOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].investor, "000001");
    EXPECT_EQ(orders[0].contract, "rb2501");
    EXPECT_EQ(orders[0].direction, THOST_FTDC_D_Buy);
    EXPECT_EQ(orders[0].price, 3510);
    EXPECT_EQ(orders[0].volume, 1);
    EXPECT_EQ(orders[0].outcome, "filled");

    // Above the day's upper limit: the error answer reaches the handler.
    ASSERT_EQ(PlaceOrder("rb2501", THOST_FTDC_D_Buy, 9999, 6), 0);
    // The error answer carries ErrorID 15 and request id 6, and TradeOrderAnswer received the
    // order back, which is why the contract appears in the entry.
    ASSERT_TRUE(trade_.log.WaitFor("rsp insert 15 rb2501 6 1"));

    CThostFtdcQryTradingAccountField account{};
    SetField(account.BrokerID, "9999");
    SetField(account.InvestorID, "000001");
    ASSERT_EQ(ordlink_.ReqQryTradingAccount(&account, 7), 0);
    // The account answer came with a null info, so the log shows "none" between the account and
    // the request id.
    ASSERT_TRUE(trade_.log.WaitFor("account 000001 none 7 1"));

    CThostFtdcQryInvestorPositionField position{};
    SetField(position.BrokerID, "9999");
    SetField(position.InvestorID, "000001");
    ASSERT_EQ(ordlink_.ReqQryInvestorPosition(&position, 8), 0);
    // Only the start and the end of the entry are fixed, because the error part between them is
    // not checked.
    ASSERT_TRUE(trade_.log.WaitUntil([](const std::vector<std::string> &events) {
        for (const std::string &event : events) {
            if (event.starts_with("position rb2501 ") && event.ends_with(" 8 1")) return true;
        }
        return false;
    }));

    // After DllRelease the library refuses further requests with -1.
    ordlink_.DllRelease();
    EXPECT_EQ(PlaceOrder("rb2501", THOST_FTDC_D_Buy, 3510, 9), -1);
}

TEST_F(GatewaysAgainstSimFront, WrongPasswordReachesTheLoginHandlersAsAnError) {
    // Both sides connect and log in from their handlers as usual, but with the wrong password.
    // Each answer is expected with ErrorID 3.
    trade_.password = "not-it";
    md_.password = "not-it";
    ConnectTrade();
    ConnectMd();
    EXPECT_TRUE(trade_.log.WaitFor("login 3 1 1"));
    EXPECT_TRUE(md_.log.WaitFor("login 3 1 1"));
    // The front counts no trade login.
    EXPECT_EQ(front_.Counts().tradeLoggedIn, 0);
}

TEST_F(GatewaysAgainstSimFront, QuolinkTicksReachTheHandlerBesideATradeSession) {
    ConnectTrade();
    ConnectMd();
    ASSERT_TRUE(trade_.log.WaitFor("login 0 1 1"));
    ASSERT_TRUE(md_.log.WaitFor("login 0 1 1"));

    // One code is subscribed; its answer logs the contract, ErrorID 0 and the last flag.
    ASSERT_EQ(Subscribe("rb2501", true), 0);
    ASSERT_TRUE(md_.log.WaitFor("sub rb2501 0 1"));
    // The tick interval is an hour, so this SetPrice is what sends the tick.
    ASSERT_TRUE(front_.SetPrice({"rb2501", 3600, {}, {}}));
    ASSERT_TRUE(md_.log.WaitFor("tick rb2501 3600"));
    // Read after the tick entry appears, which MdTick adds only after storing the price.
    EXPECT_EQ(md_.lastTickPrice.load(), 3600);

    // The trade session is untouched by the market-data one of the same names.
    ASSERT_EQ(PlaceOrder("rb2501", THOST_FTDC_D_Sell, 3590, 5), 0);
    // The sell at 3590 fills at 3599 through the trade session, while the market-data session,
    // bound from the other library, runs beside it.
    ASSERT_TRUE(trade_.log.WaitFor("rtn trade rb2501 1@3599"));

    // rb2501 is unsubscribed and 000300 subscribed before both are priced.
    ASSERT_EQ(Subscribe("rb2501", false), 0);
    ASSERT_TRUE(md_.log.WaitFor("unsub rb2501 0 1"));
    ASSERT_EQ(Subscribe("000300", true), 0);
    ASSERT_TRUE(md_.log.WaitFor("sub 000300 0 1"));
    ASSERT_TRUE(front_.SetPrice({"rb2501", 3610, {}, {}}));
    ASSERT_TRUE(front_.SetPrice({"000300", 3550, {}, {}}));
    ASSERT_TRUE(md_.log.WaitFor("tick 000300 3550"));  // sent after the one rb2501 no longer gets
    // Checked only after the 000300 tick has arrived, since that tick is sent after the rb2501
    // price change.
    EXPECT_EQ(md_.log.Count("tick rb2501 3610"), 0);
}

TEST_F(GatewaysAgainstSimFront, SecondDllInitReplacesTheSession) {
    ConnectTrade();
    ASSERT_TRUE(trade_.log.WaitFor("login 0 1 1"));
    // A second DllInit without DllRelease is expected to connect and log in again, giving a second
    // "login 0 1 1".
    ordlink_.DllInit();
    ASSERT_TRUE(trade_.log.WaitFor("login 0 1 1", 2));
    // The front reports no event when the old connection closes, so its count is polled until it
    // is back to one.
    EXPECT_TRUE(Eventually([&] { return front_.Counts().tradeConnections == 1; }));
    // TradeConnected ran once for each session.
    EXPECT_EQ(trade_.log.Count("connected"), 2);
}

}  // namespace
}  // namespace lingchuan::gateway::testing
