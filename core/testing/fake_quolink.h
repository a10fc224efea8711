#pragma once
// A fake quolink gateway for the market-data client's tests: its table
// records every call (with copies of the login requests and the contract
// codes) and keeps the handlers the client registered, so a test can play
// the API thread and call them. One fake is active at a time: the table's
// functions reach the newest one.
#include <mutex>
#include <string>
#include <vector>

#include "core/broker/quolink_api.h"

namespace lingchuan::testing {

class FakeQuolink {
public:
    FakeQuolink();
    ~FakeQuolink();
    FakeQuolink(const FakeQuolink&) = delete;
    FakeQuolink& operator=(const FakeQuolink&) = delete;

    // The table to give the client.
    QuolinkApi Api() const;

    // What every request returns (0 sent, -1 no connection).
    void SetRequestResult(int result);

    struct Handlers {
        quolink::OnFrontConnected OnFrontConnected = nullptr;
        quolink::OnFrontDisconnected OnFrontDisconnected = nullptr;
        quolink::OnHeartBeatWarning OnHeartBeatWarning = nullptr;
        quolink::OnRspUserLogin OnRspUserLogin = nullptr;
        quolink::OnRspUserLogout OnRspUserLogout = nullptr;
        quolink::OnRspError OnRspError = nullptr;
        quolink::OnRspSubMarketData OnRspSubMarketData = nullptr;
        quolink::OnRspUnSubMarketData OnRspUnSubMarketData = nullptr;
        quolink::OnRtnDepthMarketData OnRtnDepthMarketData = nullptr;
    };
    Handlers handlers() const;

    // Every call in order: the function's name, with the address for
    // "RegisterFront(...)", the request id for "ReqUserLogin(1)", and the
    // codes and count for "SubscribeMarketData(cu1109,1)" and
    // "UnSubscribeMarketData(cu1109,1)".
    std::vector<std::string> calls() const;
    void ClearCalls();
    std::vector<CThostFtdcReqUserLoginField> logins() const;

    // Used by the table's functions.
    static FakeQuolink& Active();
    void Record(std::string call);
    int RequestResult() const;
    void Keep(const CThostFtdcReqUserLoginField& login);
    template <class Handler>
    void SetHandler(Handler Handlers::*slot, Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.*slot = handler;
    }

private:
    FakeQuolink* previous_;
    mutable std::mutex mutex_;
    int requestResult_ = 0;
    Handlers handlers_;
    std::vector<std::string> calls_;
    std::vector<CThostFtdcReqUserLoginField> logins_;
};

}  // namespace lingchuan::testing
