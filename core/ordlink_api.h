#pragma once
// The ordlink trade gateway as the trade client sees it: a table of the 27
// functions the desk imports. Production fills it from the ordlink library
// (gateway_bindings.h); tests fill it with a fake that records the calls and
// keeps the handlers it was given (core/testing/fake_ordlink.h).
//
// Handlers receive the CTP callback's own arguments; the one-byte last flag
// arrives as an int holding 0 or 1. Structure pointers are the gateway's,
// valid only during the call, and may be null.
#include "ThostFtdcUserApiStruct.h"

namespace lingchuan {

namespace ordlink {
using OnFrontConnected = void (*)();
using OnFrontDisconnected = void (*)(int reason);
using OnHeartBeatWarning = void (*)(int timeLapse);
using OnRspAuthenticate = void (*)(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField*, int, int);
using OnRspUserLogin = void (*)(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField*, int, int);
using OnRspUserLogout = void (*)(CThostFtdcUserLogoutField*, CThostFtdcRspInfoField*, int, int);
using OnRspError = void (*)(CThostFtdcRspInfoField*, int, int);
using OnRspOrderInsert = void (*)(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*, int, int);
using OnRtnOrder = void (*)(CThostFtdcOrderField*);
using OnRtnTrade = void (*)(CThostFtdcTradeField*);
using OnErrRtnOrderInsert = void (*)(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*);
using OnErrRtnOrderAction = void (*)(CThostFtdcOrderActionField*, CThostFtdcRspInfoField*);
using OnRspQryOrder = void (*)(CThostFtdcOrderField*, CThostFtdcRspInfoField*, int, int);
using OnRspOrderAction = void (*)(CThostFtdcInputOrderActionField*, CThostFtdcRspInfoField*, int, int);
using OnRspQryInstrument = void (*)(CThostFtdcInstrumentField*, CThostFtdcRspInfoField*, int, int);
using OnRspQryTradingAccount = void (*)(CThostFtdcTradingAccountField*, CThostFtdcRspInfoField*, int, int);
using OnRspQryInvestorPosition = void (*)(CThostFtdcInvestorPositionField*, CThostFtdcRspInfoField*, int, int);
using OnRspQrySettlementInfoConfirm = void (*)(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField*,
                                               int, int);
}  // namespace ordlink

struct OrdlinkApi {
    // Set-up.
    int (*DllInit)() = nullptr;
    int (*DllRelease)() = nullptr;
    void (*RegisterFront)(const char* address) = nullptr;
    void (*SubscribePrivateTopic)(int resumeType) = nullptr;
    void (*SubscribePublicTopic)(int resumeType) = nullptr;
    // Requests: 0 sent, negative not sent.
    int (*ReqUserLogin)(CThostFtdcReqUserLoginField*, int requestId) = nullptr;
    int (*ReqOrderInsert)(CThostFtdcInputOrderField*, int requestId) = nullptr;
    int (*ReqQryTradingAccount)(CThostFtdcQryTradingAccountField*, int requestId) = nullptr;
    int (*ReqQryInvestorPosition)(CThostFtdcQryInvestorPositionField*, int requestId) = nullptr;
    // The 18 handler setters, in the order the client registers them.
    void (*CallbackOnFrontConnected)(ordlink::OnFrontConnected) = nullptr;
    void (*CallbackOnFrontDisconnected)(ordlink::OnFrontDisconnected) = nullptr;
    void (*CallbackOnHeartBeatWarning)(ordlink::OnHeartBeatWarning) = nullptr;
    void (*CallbackOnRspAuthenticate)(ordlink::OnRspAuthenticate) = nullptr;
    void (*CallbackOnRspUserLogin)(ordlink::OnRspUserLogin) = nullptr;
    void (*CallbackOnRspUserLogout)(ordlink::OnRspUserLogout) = nullptr;
    void (*CallbackOnRspError)(ordlink::OnRspError) = nullptr;
    void (*CallbackOnRspOrderInsert)(ordlink::OnRspOrderInsert) = nullptr;
    void (*CallbackOnRtnOrder)(ordlink::OnRtnOrder) = nullptr;
    void (*CallbackOnRtnTrade)(ordlink::OnRtnTrade) = nullptr;
    void (*CallbackOnErrRtnOrderInsert)(ordlink::OnErrRtnOrderInsert) = nullptr;
    void (*CallbackOnErrRtnOrderAction)(ordlink::OnErrRtnOrderAction) = nullptr;
    void (*CallbackOnRspQryOrder)(ordlink::OnRspQryOrder) = nullptr;
    void (*CallbackOnRspOrderAction)(ordlink::OnRspOrderAction) = nullptr;
    void (*CallbackOnRspQryInstrument)(ordlink::OnRspQryInstrument) = nullptr;
    void (*CallbackOnRspQryTradingAccount)(ordlink::OnRspQryTradingAccount) = nullptr;
    void (*CallbackOnRspQryInvestorPosition)(ordlink::OnRspQryInvestorPosition) = nullptr;
    void (*CallbackOnRspQrySettlementInfoConfirm)(ordlink::OnRspQrySettlementInfoConfirm) = nullptr;

    // True when every entry is filled.
    bool Complete() const;
};

}  // namespace lingchuan
