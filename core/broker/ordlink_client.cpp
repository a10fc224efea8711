/*
 * Drives the ordlink trade gateway through its function table. Connect registers the handlers,
 * topics and front, then starts the API. Login, PlaceOrder and the two queries build CTP request
 * structs from the stored login and send them; each returns kNotSent once Release has run. The
 * gateway's handlers are plain functions, so the client they report to and the state, account and
 * position callbacks live in process-wide atomics. Setting any callback also makes its client the
 * current one. Order refs come from one process-wide counter.
 */
#include "core/broker/ordlink_client.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/broker/ctp_fields.h"
#include "core/broker/ordlink_handlers.h"

namespace lingchuan {
namespace {

// Kept once per process beside the client: the handlers are plain functions.
std::atomic<int> g_orderRef{0};
// The handlers reach the client through Current; the callback setters store this pointer and the
// destructor clears it.
std::atomic<TOrdlinkClient*> g_current{nullptr};
std::atomic<TOrdlinkClient::StateHandler> g_stateHandler{nullptr};
std::atomic<TOrdlinkClient::AccountHandler> g_accountHandler{nullptr};
std::atomic<TOrdlinkClient::PositionHandler> g_positionHandler{nullptr};

// What a request of a released client returns: not sent.
constexpr int kNotSent = -1;

// Topic resume mode 2: only what is published after the login.
constexpr int kQuickResume = 2;

}  // namespace

// True only when none of the 27 entries is null.
bool OrdlinkApi::Complete() const {
    return DllInit && DllRelease && RegisterFront && SubscribePrivateTopic && SubscribePublicTopic &&
           ReqUserLogin && ReqOrderInsert && ReqQryTradingAccount && ReqQryInvestorPosition &&
           CallbackOnFrontConnected && CallbackOnFrontDisconnected && CallbackOnHeartBeatWarning &&
           CallbackOnRspAuthenticate && CallbackOnRspUserLogin && CallbackOnRspUserLogout && CallbackOnRspError &&
           CallbackOnRspOrderInsert && CallbackOnRtnOrder && CallbackOnRtnTrade && CallbackOnErrRtnOrderInsert &&
           CallbackOnErrRtnOrderAction && CallbackOnRspQryOrder && CallbackOnRspOrderAction &&
           CallbackOnRspQryInstrument && CallbackOnRspQryTradingAccount && CallbackOnRspQryInvestorPosition &&
           CallbackOnRspQrySettlementInfoConfirm;
}

TOrdlinkClient::TOrdlinkClient(const OrdlinkApi& api) : api_(api) {}

TOrdlinkClient::~TOrdlinkClient() {
    // Handlers that come late must not reach a client that is gone.
    TOrdlinkClient* self = this;
    // The pointer is nulled only when it still holds this client, so destroying an older client
    // does not cut off a newer one that has since registered.
    g_current.compare_exchange_strong(self, nullptr);
}

void TOrdlinkClient::SetLogin(std::string_view broker, std::string_view investor, std::string_view password) {
    login_.Set(broker, investor, password);
}

void TOrdlinkClient::SetFrontAddress(std::string address) { login_.SetFrontAddress(std::move(address)); }

std::string TOrdlinkClient::frontAddress() const { return login_.FrontAddress(); }

// Static: the last call to any of the three setters decides which client Current returns.
void TOrdlinkClient::SetStatusCallback(TOrdlinkClient* client, StateHandler handler) {
    g_current.store(client);
    g_stateHandler.store(handler);
}

void TOrdlinkClient::SetAccountCallback(TOrdlinkClient* client, AccountHandler handler) {
    g_current.store(client);
    g_accountHandler.store(handler);
}

void TOrdlinkClient::SetPositionCallback(TOrdlinkClient* client, PositionHandler handler) {
    g_current.store(client);
    g_positionHandler.store(handler);
}

TOrdlinkClient* TOrdlinkClient::Current() { return g_current.load(); }

void TOrdlinkClient::ReportState(int state) {
    // The handler is loaded once into a local, so a concurrent reset to null between the test and
    // the call cannot make it call null.
    if (StateHandler handler = g_stateHandler.load()) handler(state);
}

void TOrdlinkClient::ReportAccount(CThostFtdcTradingAccountField* account) {
    if (AccountHandler handler = g_accountHandler.load()) handler(account);
}

void TOrdlinkClient::ReportPosition(CThostFtdcInvestorPositionField* position) {
    if (PositionHandler handler = g_positionHandler.load()) handler(position);
}

void TOrdlinkClient::Connect() {
    // Clearing the flag lets a client that was released earlier send requests again after it
    // reconnects.
    released_.store(false);
    loginState_.store(kLoginNone);
    // Handlers, topics and front are all set up before DllInit, which is the last step.
    RegisterOrdlinkHandlers(api_);
    api_.SubscribePrivateTopic(kQuickResume);
    api_.SubscribePublicTopic(kQuickResume);
    // The gateway copies the address before RegisterFront returns.
    const std::string address = frontAddress();
    api_.RegisterFront(address.c_str());
    api_.DllInit();
}

int TOrdlinkClient::Login() {
    if (released_.load()) return kNotSent;
    BrokerLoginFields login = login_.Get();
    CThostFtdcReqUserLoginField request = MakeLoginRequest(login);
    // The password exists in two local copies, and both are zeroed after the request is handed
    // over, whatever the result.
    const int result = api_.ReqUserLogin(&request, kLoginRequestId);
    WipeBytes(login.password, sizeof login.password);
    WipeBytes(request.Password, sizeof request.Password);
    return result;
}

int TOrdlinkClient::PlaceOrder(std::string_view code, int volume, float price, char direction, char offsetFlag) {
    if (released_.load()) return kNotSent;
    const BrokerCodes login = login_.Codes();
    CThostFtdcInputOrderField order;
    std::memset(&order, 0, sizeof order);
    std::memcpy(order.BrokerID, login.brokerId, sizeof order.BrokerID);
    std::memcpy(order.InvestorID, login.investorId, sizeof order.InvestorID);
    SetField(order.InstrumentID, code);
    // Each order takes the next number of the shared counter, so refs keep increasing unless
    // SetOrderRef resets the counter.
    NextOrderRef(order.OrderRef);
    std::memcpy(order.UserID, login.userId, sizeof order.UserID);
    order.OrderPriceType = '2';  // limit price
    order.Direction = direction;
    order.CombOffsetFlag[0] = offsetFlag;
    order.CombHedgeFlag[0] = '1';  // speculation
    // The float price is widened to double, so 3456.2f goes out as 3456.19995117188, not 3456.2.
    order.LimitPrice = static_cast<double>(price);
    order.VolumeTotalOriginal = volume;
    order.TimeCondition = '3';  // good for the day
    order.VolumeCondition = '1';  // any volume
    order.MinVolume = 1;
    order.ContingentCondition = '1';  // immediately
    order.StopPrice = 0;
    order.ForceCloseReason = '0';  // not a forced close
    order.IsAutoSuspend = 0;
    order.RequestID = 0;
    order.UserForceClose = 0;
    return api_.ReqOrderInsert(&order, kOrderRequestId);
}

// Only broker and investor are filled; every other query field stays zeroed.
int TOrdlinkClient::QueryAccount() {
    if (released_.load()) return kNotSent;
    const BrokerCodes login = login_.Codes();
    CThostFtdcQryTradingAccountField query;
    std::memset(&query, 0, sizeof query);
    std::memcpy(query.BrokerID, login.brokerId, sizeof query.BrokerID);
    std::memcpy(query.InvestorID, login.investorId, sizeof query.InvestorID);
    return api_.ReqQryTradingAccount(&query, kAccountQueryRequestId);
}

int TOrdlinkClient::QueryPositions() {
    if (released_.load()) return kNotSent;
    const BrokerCodes login = login_.Codes();
    CThostFtdcQryInvestorPositionField query;
    std::memset(&query, 0, sizeof query);
    std::memcpy(query.BrokerID, login.brokerId, sizeof query.BrokerID);
    std::memcpy(query.InvestorID, login.investorId, sizeof query.InvestorID);
    // No contract code: every position.
    return api_.ReqQryInvestorPosition(&query, kPositionQueryRequestId);
}

void TOrdlinkClient::Release() {
    // exchange returns the previous flag, so only the first Release calls DllRelease and later
    // calls return at once.
    if (released_.exchange(true)) return;
    loginState_.store(kLoginNone);
    api_.DllRelease();
    loginState_.store(kLoginNone);
}

void NextOrderRef(TThostFtdcOrderRefType& ref) {
    // After SetOrderRef has stored 41, this yields 42, written as "000000000042".
    const int value = g_orderRef.fetch_add(1) + 1;
    // 12 characters and the NUL: the field is a C string.
    std::snprintf(ref, sizeof ref, "%012d", value);
}

void SetOrderRef(const TThostFtdcOrderRefType& maxOrderRef) {
    // FieldBytes stops at the first NUL within the field.
    std::string_view text = FieldBytes(maxOrderRef);
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Surrounding spaces and control bytes and one leading '+' are dropped, and the rest must
    // parse as a whole int. So " 120 " stores 120, while "12a", an empty field or an out-of-range
    // value stores 1.
    const bool number = !text.empty() && error == std::errc() && end == text.data() + text.size();
    g_orderRef.store(number ? value : 1);
}

}  // namespace lingchuan
