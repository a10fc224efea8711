#pragma once
// The one list of quolink's callbacks: every callback of the CTP market-data
// spi, each forwarded to the host's handler. Each entry generates a handler
// type (QuolinkXxxHandler), a slot, the setter CallbackXxx and the override of
// CMdSpi that calls the slot.
//
//   X(name, shape, structure)   -- as in gateway/ordlink_callbacks.h
#include "gateway/handler_shapes.h"

// clang-format off
#define QUOLINK_CALLBACKS(X)                                            \
    X(OnFrontConnected,      NONE,     void)                              \
    X(OnFrontDisconnected,   INT,      void)                              \
    X(OnHeartBeatWarning,    INT,      void)                              \
    X(OnRspUserLogin,        RSP,      CThostFtdcRspUserLoginField)       \
    X(OnRspUserLogout,       RSP,      CThostFtdcUserLogoutField)         \
    X(OnRspError,            RSP_INFO, void)                              \
    X(OnRspSubMarketData,    RSP,      CThostFtdcSpecificInstrumentField) \
    X(OnRspUnSubMarketData,  RSP,      CThostFtdcSpecificInstrumentField) \
    X(OnRtnDepthMarketData,  RTN,      CThostFtdcDepthMarketDataField)
// clang-format on
