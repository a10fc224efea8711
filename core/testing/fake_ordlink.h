#pragma once
// A fake ordlink gateway for the trade client's tests: its table records
// every call (with copies of the request structures) and keeps the handlers
// the client registered, so a test can play the API thread and call them.
// One fake is active at a time: the table's functions reach the newest one.
#include <mutex>
#include <string>
#include <vector>

#include "core/broker/ordlink_api.h"

namespace lingchuan::testing {

class FakeOrdlink {
public:
    FakeOrdlink();
    ~FakeOrdlink();
    FakeOrdlink(const FakeOrdlink&) = delete;
    FakeOrdlink& operator=(const FakeOrdlink&) = delete;

    // The table to give the client.
    OrdlinkApi Api() const;

    // What every request returns (the CTP API's result: 0 sent, -1 no connection).
    void SetRequestResult(int result);

    struct Handlers {
        ordlink::OnFrontConnected OnFrontConnected = nullptr;
        ordlink::OnFrontDisconnected OnFrontDisconnected = nullptr;
        ordlink::OnHeartBeatWarning OnHeartBeatWarning = nullptr;
        ordlink::OnRspAuthenticate OnRspAuthenticate = nullptr;
        ordlink::OnRspUserLogin OnRspUserLogin = nullptr;
        ordlink::OnRspUserLogout OnRspUserLogout = nullptr;
        ordlink::OnRspError OnRspError = nullptr;
        ordlink::OnRspOrderInsert OnRspOrderInsert = nullptr;
        ordlink::OnRtnOrder OnRtnOrder = nullptr;
        ordlink::OnRtnTrade OnRtnTrade = nullptr;
        ordlink::OnErrRtnOrderInsert OnErrRtnOrderInsert = nullptr;
        ordlink::OnErrRtnOrderAction OnErrRtnOrderAction = nullptr;
        ordlink::OnRspQryOrder OnRspQryOrder = nullptr;
        ordlink::OnRspOrderAction OnRspOrderAction = nullptr;
        ordlink::OnRspQryInstrument OnRspQryInstrument = nullptr;
        ordlink::OnRspQryTradingAccount OnRspQryTradingAccount = nullptr;
        ordlink::OnRspQryInvestorPosition OnRspQryInvestorPosition = nullptr;
        ordlink::OnRspQrySettlementInfoConfirm OnRspQrySettlementInfoConfirm = nullptr;
    };
    // The handlers registered so far (null where none was).
    Handlers handlers() const;

    // Every call in order: the function's name, with its arguments for the
    // set-up calls ("SubscribePrivateTopic(2)", "RegisterFront(tcp://...)")
    // and the request id for the requests ("ReqOrderInsert(5)").
    std::vector<std::string> calls() const;
    void ClearCalls();
    std::vector<CThostFtdcReqUserLoginField> logins() const;
    std::vector<CThostFtdcInputOrderField> orders() const;
    std::vector<CThostFtdcQryTradingAccountField> accountQueries() const;
    std::vector<CThostFtdcQryInvestorPositionField> positionQueries() const;

    // Used by the table's functions.
    static FakeOrdlink& Active();
    void Record(std::string call);
    int RequestResult() const;
    void Keep(const CThostFtdcReqUserLoginField& login);
    void Keep(const CThostFtdcInputOrderField& order);
    void Keep(const CThostFtdcQryTradingAccountField& query);
    void Keep(const CThostFtdcQryInvestorPositionField& query);
    template <class Handler>
    void SetHandler(Handler Handlers::*slot, Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.*slot = handler;
    }

private:
    FakeOrdlink* previous_;
    mutable std::mutex mutex_;
    int requestResult_ = 0;
    Handlers handlers_;
    std::vector<std::string> calls_;
    std::vector<CThostFtdcReqUserLoginField> logins_;
    std::vector<CThostFtdcInputOrderField> orders_;
    std::vector<CThostFtdcQryTradingAccountField> accountQueries_;
    std::vector<CThostFtdcQryInvestorPositionField> positionQueries_;
};

}  // namespace lingchuan::testing
