// ordlink's 15 exports other than the setters, and the module state behind them.
#include <atomic>
#include <cstring>
#include <string_view>

#include "ThostFtdcTraderApi.h"
#include "gateway/api_session.h"
#include "gateway/gateway_log.h"
#include "gateway/ordlink.h"
#include "gateway/ordlink_testing.h"
#include "gateway/trader_spi.h"

namespace lingchuan::ordlink {
namespace {

using TraderSession = gateway::ApiSession<CThostFtdcTraderApi, CTraderSpi>;

// Built at load. At unload it releases an API object the host left running,
// so that no API thread outlives the library's code.
TraderSession session;

TraderSession &Session() { return session; }

// Resume modes for the next DllInit, stored by the two Subscribe exports and read only inside
// DllInit's setup step; they are atomic because a host thread may set them while another runs
// DllInit.
std::atomic<int> publicTopicMode{0};
std::atomic<int> privateTopicMode{0};

// Names each step to the library log, whose Log discards the text, so these calls have no visible
// effect.
void Log(std::string_view text) { TheGatewayLog().Log(text); }

}  // namespace

// Counts the Join calls now blocked, as the session reports them; tests reach it by linking the
// objects, since it is not exported.
int WaitingJoinsForTesting() { return Session().WaitingJoins(); }

namespace {

// A contract code as the structure holds it: up to its NUL within its width.
template <std::size_t N>
std::string_view CodeOf(const char (&field)[N]) {
    // strnlen stops at N, so a field filled to its full width without a NUL gives all N characters
    // and nothing beyond: an 8-byte field holding "ab" then NULs gives 2 characters, one holding 8
    // letters gives 8.
    return {field, strnlen(field, N)};
}

}  // namespace
}  // namespace lingchuan::ordlink

using lingchuan::ordlink::Log;
using lingchuan::ordlink::Session;

extern "C" {

int DllInit(void) {
    Log("DllInit");
    // The first step makes the API object, with an empty string as its one argument. The second
    // subscribes both topics, reading the recorded modes at this moment, so a later
    // SubscribeXxxTopic reaches the API only at the next DllInit. DllInit returns 1 once Start
    // returns.
    Session().Start([] { return CThostFtdcTraderApi::CreateFtdcTraderApi(""); },
                    [](CThostFtdcTraderApi &api) {
                        using lingchuan::ordlink::privateTopicMode;
                        using lingchuan::ordlink::publicTopicMode;
                        // The host's int goes unchanged into the API's resume enum, so 2 is passed
                        // as the quick mode's value.
                        api.SubscribePublicTopic(static_cast<THOST_TE_RESUME_TYPE>(publicTopicMode.load()));
                        api.SubscribePrivateTopic(static_cast<THOST_TE_RESUME_TYPE>(privateTopicMode.load()));
                    });
    Log("DllInit end!");
    return 1;
}

int DllRelease(void) {
    Log("DllRelease");
    Session().Release();
    return 1;
}

int Join(void) {
    Log("Join");
    // Until DllRelease (from another thread) has ended the API object that
    // runs now; at once when none runs or from a handler.
    Session().Join();
    // Join returns 1 whether it waited or not.
    return 1;
}

void RegisterFront(const char *pszFrontAddress) {
    Log("RegisterFront");
    Session().SetFront(pszFrontAddress);
}

void SubscribePublicTopic(int nResumeType) {
    Log("SubscribePublicTopic");
    lingchuan::ordlink::publicTopicMode.store(nResumeType);
}

void SubscribePrivateTopic(int nResumeType) {
    Log("SubscribePrivateTopic");
    lingchuan::ordlink::privateTopicMode.store(nResumeType);
}

int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID) {
    Log("ReqUserLogin");
    // Each request hands Call a lambda that captures by reference. Call runs it within this call,
    // so the host's pointer and id stay valid, and returns its result, or -1 without an API
    // object.
    return Session().Call([&](CThostFtdcTraderApi &api) { return api.ReqUserLogin(pReqUserLoginField, nRequestID); });
}

int ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID) {
    Log("ReqUserLogout");
    return Session().Call([&](CThostFtdcTraderApi &api) { return api.ReqUserLogout(pUserLogout, nRequestID); });
}

int ReqAuthenticate(CThostFtdcReqAuthenticateField *pReqAuthenticateField, int nRequestID) {
    Log("ReqAuthenticate");
    return Session().Call(
        [&](CThostFtdcTraderApi &api) { return api.ReqAuthenticate(pReqAuthenticateField, nRequestID); });
}

int ReqOrderInsert(CThostFtdcInputOrderField *pInputOrder, int nRequestID) {
    Log("ReqOrderInsert");
    // The null check guards only the log line; the pointer itself goes to the API as given.
    if (pInputOrder != nullptr) {
        Log(lingchuan::ordlink::CodeOf(pInputOrder->InstrumentID));
    }
    return Session().Call([&](CThostFtdcTraderApi &api) { return api.ReqOrderInsert(pInputOrder, nRequestID); });
}

int ReqOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, int nRequestID) {
    Log("ReqOrderAction");
    if (pInputOrderAction != nullptr) {
        Log(lingchuan::ordlink::CodeOf(pInputOrderAction->InstrumentID));
    }
    return Session().Call(
        [&](CThostFtdcTraderApi &api) { return api.ReqOrderAction(pInputOrderAction, nRequestID); });
}

int ReqQryOrder(CThostFtdcQryOrderField *pQryOrder, int nRequestID) {
    Log("ReqQryOrder");
    return Session().Call([&](CThostFtdcTraderApi &api) { return api.ReqQryOrder(pQryOrder, nRequestID); });
}

int ReqQryInstrument(CThostFtdcQryInstrumentField *pQryInstrument, int nRequestID) {
    Log("ReqQryInstrument");
    return Session().Call(
        [&](CThostFtdcTraderApi &api) { return api.ReqQryInstrument(pQryInstrument, nRequestID); });
}

int ReqQryTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) {
    Log("ReqQryTradingAccount");
    return Session().Call(
        [&](CThostFtdcTraderApi &api) { return api.ReqQryTradingAccount(pQryTradingAccount, nRequestID); });
}

int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *pQryInvestorPosition, int nRequestID) {
    Log("ReqQryInvestorPosition");
    return Session().Call(
        [&](CThostFtdcTraderApi &api) { return api.ReqQryInvestorPosition(pQryInvestorPosition, nRequestID); });
}

}  // extern "C"
