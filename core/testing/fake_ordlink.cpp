/*
 * Stands in for the ordlink gateway's function table. Api builds plain function pointers that
 * capture nothing, so each one finds the fake through the process-wide active pointer. Each one
 * records a call string, copies any request structure, returns the set result, or stores a
 * registered handler in its slot. Each new fake pushes itself onto that pointer, and its
 * destructor puts back the one before it. Recorded data sits behind one mutex and is read through
 * copies, so a test can read it while another thread calls in.
 */
#include "core/testing/fake_ordlink.h"

#include <atomic>
#include <cstdlib>
#include <iostream>

namespace lingchuan::testing {
namespace {

// This is null when no fake exists; each constructor swaps itself in and keeps the previous value.
std::atomic<FakeOrdlink*> g_active{nullptr};

using H = FakeOrdlink::Handlers;

// Slot is a pointer to the Handlers member for this callback. The call is recorded as "Callback"
// plus the name before the handler is stored.
template <class Handler, Handler H::*Slot>
void SetterOf(Handler handler, const char* name) {
    FakeOrdlink::Active().Record(name);
    FakeOrdlink::Active().SetHandler(Slot, handler);
}

// The leading + turns the captureless lambda into a plain function pointer the table can hold.
// #Name gives, for OnRtnOrder, "CallbackOnRtnOrder".
#define LC_FAKE_SETTER(Name) \
    +[](ordlink::Name handler) { SetterOf<ordlink::Name, &H::Name>(handler, "Callback" #Name); }

template <class Request>
int RequestOf(Request* request, int id, const char* name) {
    FakeOrdlink& fake = FakeOrdlink::Active();
    fake.Record(std::string(name) + "(" + std::to_string(id) + ")");
    // A null request is still recorded and answered, but nothing is copied.
    if (request != nullptr) fake.Keep(*request);
    // This returns 0 unless the test set another result.
    return fake.RequestResult();
}

}  // namespace

FakeOrdlink::FakeOrdlink() : previous_(g_active.exchange(this)) {}

FakeOrdlink::~FakeOrdlink() { g_active.store(previous_); }

FakeOrdlink& FakeOrdlink::Active() {
    FakeOrdlink* fake = g_active.load();
    // With no fake alive, any table function stops the process here.
    if (fake == nullptr) {
        std::cerr << "FakeOrdlink: a gateway function was called with no fake active\n";
        std::abort();
    }
    return *fake;
}

OrdlinkApi FakeOrdlink::Api() const {
    OrdlinkApi api;
    // DllInit and DllRelease always return 1; the set request result applies only to the Req
    // functions.
    api.DllInit = +[] { Active().Record("DllInit"); return 1; };
    api.DllRelease = +[] { Active().Record("DllRelease"); return 1; };
    api.RegisterFront = +[](const char* address) {
        // A null address is recorded as "RegisterFront(null)".
        Active().Record(std::string("RegisterFront(") + (address ? address : "null") + ")");
    };
    api.SubscribePrivateTopic = +[](int mode) { Active().Record("SubscribePrivateTopic(" + std::to_string(mode) + ")"); };
    api.SubscribePublicTopic = +[](int mode) { Active().Record("SubscribePublicTopic(" + std::to_string(mode) + ")"); };
    api.ReqUserLogin = +[](CThostFtdcReqUserLoginField* r, int id) { return RequestOf(r, id, "ReqUserLogin"); };
    api.ReqOrderInsert = +[](CThostFtdcInputOrderField* r, int id) { return RequestOf(r, id, "ReqOrderInsert"); };
    api.ReqQryTradingAccount = +[](CThostFtdcQryTradingAccountField* r, int id) {
        return RequestOf(r, id, "ReqQryTradingAccount");
    };
    api.ReqQryInvestorPosition = +[](CThostFtdcQryInvestorPositionField* r, int id) {
        return RequestOf(r, id, "ReqQryInvestorPosition");
    };
    api.CallbackOnFrontConnected = LC_FAKE_SETTER(OnFrontConnected);
    api.CallbackOnFrontDisconnected = LC_FAKE_SETTER(OnFrontDisconnected);
    api.CallbackOnHeartBeatWarning = LC_FAKE_SETTER(OnHeartBeatWarning);
    api.CallbackOnRspAuthenticate = LC_FAKE_SETTER(OnRspAuthenticate);
    api.CallbackOnRspUserLogin = LC_FAKE_SETTER(OnRspUserLogin);
    api.CallbackOnRspUserLogout = LC_FAKE_SETTER(OnRspUserLogout);
    api.CallbackOnRspError = LC_FAKE_SETTER(OnRspError);
    api.CallbackOnRspOrderInsert = LC_FAKE_SETTER(OnRspOrderInsert);
    api.CallbackOnRtnOrder = LC_FAKE_SETTER(OnRtnOrder);
    api.CallbackOnRtnTrade = LC_FAKE_SETTER(OnRtnTrade);
    api.CallbackOnErrRtnOrderInsert = LC_FAKE_SETTER(OnErrRtnOrderInsert);
    api.CallbackOnErrRtnOrderAction = LC_FAKE_SETTER(OnErrRtnOrderAction);
    api.CallbackOnRspQryOrder = LC_FAKE_SETTER(OnRspQryOrder);
    api.CallbackOnRspOrderAction = LC_FAKE_SETTER(OnRspOrderAction);
    api.CallbackOnRspQryInstrument = LC_FAKE_SETTER(OnRspQryInstrument);
    api.CallbackOnRspQryTradingAccount = LC_FAKE_SETTER(OnRspQryTradingAccount);
    api.CallbackOnRspQryInvestorPosition = LC_FAKE_SETTER(OnRspQryInvestorPosition);
    api.CallbackOnRspQrySettlementInfoConfirm = LC_FAKE_SETTER(OnRspQrySettlementInfoConfirm);
    return api;
}

#undef LC_FAKE_SETTER

void FakeOrdlink::SetRequestResult(int result) {
    std::lock_guard lock(mutex_);
    requestResult_ = result;
}

int FakeOrdlink::RequestResult() const {
    std::lock_guard lock(mutex_);
    return requestResult_;
}

// This returns a copy, so a test can call a stored handler without holding the lock.
FakeOrdlink::Handlers FakeOrdlink::handlers() const {
    std::lock_guard lock(mutex_);
    return handlers_;
}

void FakeOrdlink::Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> FakeOrdlink::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakeOrdlink::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void FakeOrdlink::Keep(const CThostFtdcReqUserLoginField& login) {
    std::lock_guard lock(mutex_);
    logins_.push_back(login);
}

void FakeOrdlink::Keep(const CThostFtdcInputOrderField& order) {
    std::lock_guard lock(mutex_);
    orders_.push_back(order);
}

void FakeOrdlink::Keep(const CThostFtdcQryTradingAccountField& query) {
    std::lock_guard lock(mutex_);
    accountQueries_.push_back(query);
}

void FakeOrdlink::Keep(const CThostFtdcQryInvestorPositionField& query) {
    std::lock_guard lock(mutex_);
    positionQueries_.push_back(query);
}

std::vector<CThostFtdcReqUserLoginField> FakeOrdlink::logins() const {
    std::lock_guard lock(mutex_);
    return logins_;
}

std::vector<CThostFtdcInputOrderField> FakeOrdlink::orders() const {
    std::lock_guard lock(mutex_);
    return orders_;
}

std::vector<CThostFtdcQryTradingAccountField> FakeOrdlink::accountQueries() const {
    std::lock_guard lock(mutex_);
    return accountQueries_;
}

std::vector<CThostFtdcQryInvestorPositionField> FakeOrdlink::positionQueries() const {
    std::lock_guard lock(mutex_);
    return positionQueries_;
}

}  // namespace lingchuan::testing
