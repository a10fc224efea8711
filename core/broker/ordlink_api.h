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
#include "gateway/ordlink.h"

namespace lingchuan {

namespace ordlink {
// The handler types of the gateway's own header, by callback name.
using OnFrontConnected = OrdlinkOnFrontConnectedHandler;
using OnFrontDisconnected = OrdlinkOnFrontDisconnectedHandler;
using OnHeartBeatWarning = OrdlinkOnHeartBeatWarningHandler;
using OnRspAuthenticate = OrdlinkOnRspAuthenticateHandler;
using OnRspUserLogin = OrdlinkOnRspUserLoginHandler;
using OnRspUserLogout = OrdlinkOnRspUserLogoutHandler;
using OnRspError = OrdlinkOnRspErrorHandler;
using OnRspOrderInsert = OrdlinkOnRspOrderInsertHandler;
using OnRtnOrder = OrdlinkOnRtnOrderHandler;
using OnRtnTrade = OrdlinkOnRtnTradeHandler;
using OnErrRtnOrderInsert = OrdlinkOnErrRtnOrderInsertHandler;
using OnErrRtnOrderAction = OrdlinkOnErrRtnOrderActionHandler;
using OnRspQryOrder = OrdlinkOnRspQryOrderHandler;
using OnRspOrderAction = OrdlinkOnRspOrderActionHandler;
using OnRspQryInstrument = OrdlinkOnRspQryInstrumentHandler;
using OnRspQryTradingAccount = OrdlinkOnRspQryTradingAccountHandler;
using OnRspQryInvestorPosition = OrdlinkOnRspQryInvestorPositionHandler;
using OnRspQrySettlementInfoConfirm = OrdlinkOnRspQrySettlementInfoConfirmHandler;
}  // namespace ordlink

struct OrdlinkApi {
    // Set-up.
    decltype(&::DllInit) DllInit = nullptr;
    decltype(&::DllRelease) DllRelease = nullptr;
    decltype(&::RegisterFront) RegisterFront = nullptr;
    decltype(&::SubscribePrivateTopic) SubscribePrivateTopic = nullptr;
    decltype(&::SubscribePublicTopic) SubscribePublicTopic = nullptr;
    // Requests: 0 sent, negative not sent.
    decltype(&::ReqUserLogin) ReqUserLogin = nullptr;
    decltype(&::ReqOrderInsert) ReqOrderInsert = nullptr;
    decltype(&::ReqQryTradingAccount) ReqQryTradingAccount = nullptr;
    decltype(&::ReqQryInvestorPosition) ReqQryInvestorPosition = nullptr;
    // The 18 handler setters, in the order the client registers them.
    decltype(&::CallbackOnFrontConnected) CallbackOnFrontConnected = nullptr;
    decltype(&::CallbackOnFrontDisconnected) CallbackOnFrontDisconnected = nullptr;
    decltype(&::CallbackOnHeartBeatWarning) CallbackOnHeartBeatWarning = nullptr;
    decltype(&::CallbackOnRspAuthenticate) CallbackOnRspAuthenticate = nullptr;
    decltype(&::CallbackOnRspUserLogin) CallbackOnRspUserLogin = nullptr;
    decltype(&::CallbackOnRspUserLogout) CallbackOnRspUserLogout = nullptr;
    decltype(&::CallbackOnRspError) CallbackOnRspError = nullptr;
    decltype(&::CallbackOnRspOrderInsert) CallbackOnRspOrderInsert = nullptr;
    decltype(&::CallbackOnRtnOrder) CallbackOnRtnOrder = nullptr;
    decltype(&::CallbackOnRtnTrade) CallbackOnRtnTrade = nullptr;
    decltype(&::CallbackOnErrRtnOrderInsert) CallbackOnErrRtnOrderInsert = nullptr;
    decltype(&::CallbackOnErrRtnOrderAction) CallbackOnErrRtnOrderAction = nullptr;
    decltype(&::CallbackOnRspQryOrder) CallbackOnRspQryOrder = nullptr;
    decltype(&::CallbackOnRspOrderAction) CallbackOnRspOrderAction = nullptr;
    decltype(&::CallbackOnRspQryInstrument) CallbackOnRspQryInstrument = nullptr;
    decltype(&::CallbackOnRspQryTradingAccount) CallbackOnRspQryTradingAccount = nullptr;
    decltype(&::CallbackOnRspQryInvestorPosition) CallbackOnRspQryInvestorPosition = nullptr;
    decltype(&::CallbackOnRspQrySettlementInfoConfirm) CallbackOnRspQrySettlementInfoConfirm = nullptr;

    // True when every entry is filled.
    bool Complete() const;
};

}  // namespace lingchuan
