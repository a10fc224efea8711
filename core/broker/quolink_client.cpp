#include "core/broker/quolink_client.h"

#include "ThostFtdcUserApiStruct.h"
#include "core/broker/ctp_fields.h"
#include "core/broker/quolink_handlers.h"

namespace lingchuan {
namespace {

std::atomic<TQuolinkClient*> g_current{nullptr};
std::atomic<TQuolinkClient::StateHandler> g_stateHandler{nullptr};

// What a request of a released client returns: not sent.
constexpr int kNotSent = -1;

}  // namespace

bool QuolinkApi::Complete() const {
    return CallbackOnFrontConnected && CallbackOnFrontDisconnected && CallbackOnHeartBeatWarning &&
           CallbackOnRspUserLogin && CallbackOnRspUserLogout && CallbackOnRspError && CallbackOnRspSubMarketData &&
           CallbackOnRspUnSubMarketData && CallbackOnRtnDepthMarketData && RegisterFront && DllInit && DllRelease &&
           ReqUserLogin && SubscribeMarketData && UnSubscribeMarketData;
}

TQuolinkClient::TQuolinkClient(const QuolinkApi& api, QuoteCache& cache) : api_(api), cache_(cache) {}

TQuolinkClient::~TQuolinkClient() {
    TQuolinkClient* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

void TQuolinkClient::SetLogin(std::string_view broker, std::string_view investor, std::string_view password) {
    login_.Set(broker, investor, password);
}

void TQuolinkClient::SetFrontAddress(std::string address) { login_.SetFrontAddress(std::move(address)); }

std::string TQuolinkClient::frontAddress() const { return login_.FrontAddress(); }

void TQuolinkClient::SetStatusCallback(TQuolinkClient* client, StateHandler handler) {
    g_current.store(client);
    g_stateHandler.store(handler);
}

TQuolinkClient* TQuolinkClient::Current() { return g_current.load(); }

void TQuolinkClient::ReportState(int state) {
    if (StateHandler handler = g_stateHandler.load()) handler(state);
}

void TQuolinkClient::Connect() {
    released_.store(false);
    StoreState(kLoginNone);
    RegisterQuolinkHandlers(api_);
    // The gateway copies the address before RegisterFront returns.
    const std::string address = frontAddress();
    api_.RegisterFront(address.c_str());
    api_.DllInit();
}

int TQuolinkClient::Login() {
    if (released_.load()) return kNotSent;
    BrokerLoginFields login = login_.Get();
    CThostFtdcReqUserLoginField request = MakeLoginRequest(login);
    const int result = api_.ReqUserLogin(&request, kLoginRequestId);
    WipeBytes(login.password, sizeof login.password);
    WipeBytes(request.Password, sizeof request.Password);
    return result;
}

int TQuolinkClient::SendOne(int (*request)(char* [], int), std::string_view code, int /*count*/) {
    if (released_.load()) return kNotSent;
    TThostFtdcInstrumentIDType id;
    SetField(id, code);
    // The list holds the one code and a null pointer: it goes out with the
    // count 1 whatever the caller passed (every caller passes 1).
    char* ids[2] = {id, nullptr};
    return request(ids, 1);
}

int TQuolinkClient::Subscribe(std::string_view code, int count) {
    return SendOne(api_.SubscribeMarketData, code, count);
}

int TQuolinkClient::Unsubscribe(std::string_view code, int count) {
    return SendOne(api_.UnSubscribeMarketData, code, count);
}

void TQuolinkClient::Release() {
    if (released_.exchange(true)) return;
    StoreState(kLoginNone);
    api_.DllRelease();
    StoreState(kLoginNone);
    cache_.Clear();
}

void TQuolinkClient::StoreState(int state) {
    std::lock_guard lock(stateMutex_);
    loginSession_.store(SessionAfter(loginSession_.load(), loginState_.load(), state));
    loginState_.store(state);
}

void TQuolinkClient::FrontDisconnected() {
    // The state first: from now on nobody is answered from the cache.
    SetLoginState(kLoginNone);
    cache_.Clear();
}

void TQuolinkClient::SetResubscribeHandler(std::function<void()> handler) {
    std::lock_guard lock(resubscribeMutex_);
    resubscribe_ = std::move(handler);
}

void TQuolinkClient::CompleteLogin() {
    if (loggedInBefore_.exchange(true)) {
        // Before the state says "logged in": while it does not, nobody adds a
        // contract, so nothing is subscribed twice.
        std::lock_guard lock(resubscribeMutex_);
        if (resubscribe_) resubscribe_();
    }
    SetLoginState(kStateLoggedIn);
}

}  // namespace lingchuan
