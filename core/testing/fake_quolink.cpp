/*
 * Builds a gateway function table of capture-less lambdas that reach the newest FakeQuolink
 * through a global atomic pointer, since plain function pointers carry no object. Each fake makes
 * itself active when constructed and restores the one it replaced when destroyed, so fakes nest
 * like a stack. Calling a table function with no fake active aborts. The callback setters store
 * the client's handler in the matching Handlers slot, the requests return the preset result, and
 * every call is appended to one mutex-guarded list.
 */
#include "core/testing/fake_quolink.h"

#include <atomic>
#include <cstdlib>
#include <iostream>

namespace lingchuan::testing {
namespace {

std::atomic<FakeQuolink*> g_active{nullptr};

using H = FakeQuolink::Handlers;

// Slot is a pointer to the Handlers member to fill, fixed at compile time, so each setter becomes
// its own plain function.
template <class Handler, Handler H::*Slot>
void SetterOf(Handler handler, const char* name) {
    FakeQuolink::Active().Record(name);
    FakeQuolink::Active().SetHandler(Slot, handler);
}

// The unary plus turns the lambda into a function pointer; the recorded name is "Callback" plus
// the handler type's name, e.g. "CallbackOnFrontConnected".
#define LC_FAKE_SETTER(Name) \
    +[](quolink::Name handler) { SetterOf<quolink::Name, &H::Name>(handler, "Callback" #Name); }

int Instruments(char* ids[], int count, const char* name) {
    std::string call = std::string(name) + "(";
    // Codes are joined with ';' and the count follows a comma: ids {"cu1109", "al1109"} with count
    // 2 record "SubscribeMarketData(cu1109;al1109,2)". The loop stops at count, at a null array or
    // at a null entry.
    for (int i = 0; i < count && ids != nullptr && ids[i] != nullptr; ++i) {
        if (i > 0) call += ";";
        call += ids[i];
    }
    call += "," + std::to_string(count) + ")";
    FakeQuolink::Active().Record(std::move(call));
    return FakeQuolink::Active().RequestResult();
}

}  // namespace

// exchange installs this fake and returns the one it replaces, which the destructor puts back.
FakeQuolink::FakeQuolink() : previous_(g_active.exchange(this)) {}

FakeQuolink::~FakeQuolink() { g_active.store(previous_); }

FakeQuolink& FakeQuolink::Active() {
    FakeQuolink* fake = g_active.load();
    if (fake == nullptr) {
        std::cerr << "FakeQuolink: a gateway function was called with no fake active\n";
        std::abort();
    }
    return *fake;
}

QuolinkApi FakeQuolink::Api() const {
    QuolinkApi api;
    api.CallbackOnFrontConnected = LC_FAKE_SETTER(OnFrontConnected);
    api.CallbackOnFrontDisconnected = LC_FAKE_SETTER(OnFrontDisconnected);
    api.CallbackOnHeartBeatWarning = LC_FAKE_SETTER(OnHeartBeatWarning);
    api.CallbackOnRspUserLogin = LC_FAKE_SETTER(OnRspUserLogin);
    api.CallbackOnRspUserLogout = LC_FAKE_SETTER(OnRspUserLogout);
    api.CallbackOnRspError = LC_FAKE_SETTER(OnRspError);
    api.CallbackOnRspSubMarketData = LC_FAKE_SETTER(OnRspSubMarketData);
    api.CallbackOnRspUnSubMarketData = LC_FAKE_SETTER(OnRspUnSubMarketData);
    api.CallbackOnRtnDepthMarketData = LC_FAKE_SETTER(OnRtnDepthMarketData);
    api.RegisterFront = +[](const char* address) {
        Active().Record(std::string("RegisterFront(") + (address ? address : "null") + ")");
    };
    // DllInit and DllRelease return 1 whatever SetRequestResult set.
    api.DllInit = +[] { Active().Record("DllInit"); return 1; };
    api.DllRelease = +[] { Active().Record("DllRelease"); return 1; };
    api.ReqUserLogin = +[](CThostFtdcReqUserLoginField* request, int id) {
        FakeQuolink& fake = Active();
        fake.Record("ReqUserLogin(" + std::to_string(id) + ")");
        // A null request is recorded as a call but not kept, so logins() can be shorter than the
        // list of ReqUserLogin calls.
        if (request != nullptr) fake.Keep(*request);
        return fake.RequestResult();
    };
    api.SubscribeMarketData = +[](char* ids[], int count) { return Instruments(ids, count, "SubscribeMarketData"); };
    api.UnSubscribeMarketData = +[](char* ids[], int count) {
        return Instruments(ids, count, "UnSubscribeMarketData");
    };
    return api;
}

#undef LC_FAKE_SETTER

void FakeQuolink::SetRequestResult(int result) {
    std::lock_guard lock(mutex_);
    requestResult_ = result;
}

int FakeQuolink::RequestResult() const {
    std::lock_guard lock(mutex_);
    return requestResult_;
}

FakeQuolink::Handlers FakeQuolink::handlers() const {
    std::lock_guard lock(mutex_);
    return handlers_;
}

void FakeQuolink::Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> FakeQuolink::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakeQuolink::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void FakeQuolink::Keep(const CThostFtdcReqUserLoginField& login) {
    std::lock_guard lock(mutex_);
    logins_.push_back(login);
}

std::vector<CThostFtdcReqUserLoginField> FakeQuolink::logins() const {
    std::lock_guard lock(mutex_);
    return logins_;
}

}  // namespace lingchuan::testing
