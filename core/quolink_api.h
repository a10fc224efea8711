#pragma once
// The quolink market-data gateway as the market-data client sees it: a table
// of the 15 functions the desk imports. Production fills it from the quolink
// library (gateway_bindings.h); tests fill it with a fake that records the
// calls and keeps the handlers it was given (core/testing/fake_quolink.h).
//
// Handlers receive the CTP callback's own arguments; the one-byte last flag
// arrives as an int holding 0 or 1. Structure pointers are the gateway's,
// valid only during the call.
#include "ThostFtdcUserApiStruct.h"

namespace lingchuan {

namespace quolink {
using OnFrontConnected = void (*)();
using OnFrontDisconnected = void (*)(int reason);
using OnHeartBeatWarning = void (*)(int timeLapse);
using OnRspUserLogin = void (*)(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField*, int, int);
using OnRspUserLogout = void (*)(CThostFtdcUserLogoutField*, CThostFtdcRspInfoField*, int, int);
using OnRspError = void (*)(CThostFtdcRspInfoField*, int, int);
using OnRspSubMarketData = void (*)(CThostFtdcSpecificInstrumentField*, CThostFtdcRspInfoField*, int, int);
using OnRspUnSubMarketData = void (*)(CThostFtdcSpecificInstrumentField*, CThostFtdcRspInfoField*, int, int);
using OnRtnDepthMarketData = void (*)(CThostFtdcDepthMarketDataField*);
}  // namespace quolink

struct QuolinkApi {
    // The nine handler setters, in the order the client registers them.
    void (*CallbackOnFrontConnected)(quolink::OnFrontConnected) = nullptr;
    void (*CallbackOnFrontDisconnected)(quolink::OnFrontDisconnected) = nullptr;
    void (*CallbackOnHeartBeatWarning)(quolink::OnHeartBeatWarning) = nullptr;
    void (*CallbackOnRspUserLogin)(quolink::OnRspUserLogin) = nullptr;
    void (*CallbackOnRspUserLogout)(quolink::OnRspUserLogout) = nullptr;
    void (*CallbackOnRspError)(quolink::OnRspError) = nullptr;
    void (*CallbackOnRspSubMarketData)(quolink::OnRspSubMarketData) = nullptr;
    void (*CallbackOnRspUnSubMarketData)(quolink::OnRspUnSubMarketData) = nullptr;
    void (*CallbackOnRtnDepthMarketData)(quolink::OnRtnDepthMarketData) = nullptr;
    // Set-up.
    void (*RegisterFront)(const char* address) = nullptr;
    int (*DllInit)() = nullptr;
    int (*DllRelease)() = nullptr;
    // Requests: 0 sent, negative not sent. The contract list holds the codes
    // and then a null pointer.
    int (*ReqUserLogin)(CThostFtdcReqUserLoginField*, int requestId) = nullptr;
    int (*SubscribeMarketData)(char* instrumentIds[], int count) = nullptr;
    int (*UnSubscribeMarketData)(char* instrumentIds[], int count) = nullptr;

    // True when every entry is filled.
    bool Complete() const;
};

}  // namespace lingchuan
