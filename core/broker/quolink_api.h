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
#include "quolink/quolink.h"

namespace lingchuan {

namespace quolink {
// The handler types of the gateway's own header, by callback name.
using OnFrontConnected = QuolinkOnFrontConnectedHandler;
using OnFrontDisconnected = QuolinkOnFrontDisconnectedHandler;
using OnHeartBeatWarning = QuolinkOnHeartBeatWarningHandler;
using OnRspUserLogin = QuolinkOnRspUserLoginHandler;
using OnRspUserLogout = QuolinkOnRspUserLogoutHandler;
using OnRspError = QuolinkOnRspErrorHandler;
using OnRspSubMarketData = QuolinkOnRspSubMarketDataHandler;
using OnRspUnSubMarketData = QuolinkOnRspUnSubMarketDataHandler;
using OnRtnDepthMarketData = QuolinkOnRtnDepthMarketDataHandler;
}  // namespace quolink

struct QuolinkApi {
    // The nine handler setters, in the order the client registers them.
    decltype(&::CallbackOnFrontConnected) CallbackOnFrontConnected = nullptr;
    decltype(&::CallbackOnFrontDisconnected) CallbackOnFrontDisconnected = nullptr;
    decltype(&::CallbackOnHeartBeatWarning) CallbackOnHeartBeatWarning = nullptr;
    decltype(&::CallbackOnRspUserLogin) CallbackOnRspUserLogin = nullptr;
    decltype(&::CallbackOnRspUserLogout) CallbackOnRspUserLogout = nullptr;
    decltype(&::CallbackOnRspError) CallbackOnRspError = nullptr;
    decltype(&::CallbackOnRspSubMarketData) CallbackOnRspSubMarketData = nullptr;
    decltype(&::CallbackOnRspUnSubMarketData) CallbackOnRspUnSubMarketData = nullptr;
    decltype(&::CallbackOnRtnDepthMarketData) CallbackOnRtnDepthMarketData = nullptr;
    // Set-up.
    decltype(&::RegisterFront) RegisterFront = nullptr;
    decltype(&::DllInit) DllInit = nullptr;
    decltype(&::DllRelease) DllRelease = nullptr;
    // Requests: 0 sent, negative not sent. The contract list holds the codes
    // and then a null pointer.
    decltype(&::ReqUserLogin) ReqUserLogin = nullptr;
    decltype(&::SubscribeMarketData) SubscribeMarketData = nullptr;
    decltype(&::UnSubscribeMarketData) UnSubscribeMarketData = nullptr;

    // True when every entry is filled.
    bool Complete() const;
};

}  // namespace lingchuan
