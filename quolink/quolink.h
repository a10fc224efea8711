#pragma once
// quolink: the market-data gateway library. It puts the CTP market-data API
// behind plain C functions with undecorated names and handler setters, in the
// style of ordlink (gateway/ordlink.h).
//
// A host registers its handlers, records the front address and calls DllInit,
// which makes and starts the API object and returns at once. The handlers run
// on the API's own thread, after every automatic reconnection too; the records
// they are given are the API's, valid only during the call. After a lost
// connection the front has forgotten the login and the subscriptions.
//
// quolink and ordlink export some of the same names (DllInit, RegisterFront,
// ReqUserLogin, six setters): a host that uses both binds each library's
// functions through its own dlopen handle (RTLD_LOCAL) and dlsym.
#include "ThostFtdcUserApiStruct.h"
#include "gateway/gateway_export.h"
#include "quolink/quolink_callbacks.h"

// The handler types: QuolinkOnFrontConnectedHandler, QuolinkOnRtnDepthMarketDataHandler, ...
#define QUOLINK_DECLARE_HANDLER_TYPE(Name, Shape, Field) \
    typedef void(*Quolink##Name##Handler) LC_HANDLER_PARAMS_##Shape(Field);
QUOLINK_CALLBACKS(QUOLINK_DECLARE_HANDLER_TYPE)
#undef QUOLINK_DECLARE_HANDLER_TYPE

extern "C" {

// Recorded for the next DllInit (the address, "tcp://host:port", is copied).
LINGCHUAN_GATEWAY_EXPORT void RegisterFront(const char *pszFrontAddress);
// Releases the API object of an earlier DllInit, then makes a new one, registers
// the spi and the recorded front and starts it; returns at once (1).
LINGCHUAN_GATEWAY_EXPORT int DllInit(void);
// Stops and releases the API object (1); without one it does nothing.
LINGCHUAN_GATEWAY_EXPORT int DllRelease(void);

// Requests: the API object's request of the same name with the same arguments,
// its result returned unchanged (0 sent; negative: not sent). -1 when there is
// no API object. The subscriptions name nCount contract codes.
LINGCHUAN_GATEWAY_EXPORT int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID);
LINGCHUAN_GATEWAY_EXPORT int SubscribeMarketData(char *ppInstrumentID[], int nCount);
LINGCHUAN_GATEWAY_EXPORT int UnSubscribeMarketData(char *ppInstrumentID[], int nCount);

// The nine handler setters: CallbackOnFrontConnected(QuolinkOnFrontConnectedHandler), ...
// Each replaces its slot (null empties it); the new handler is used from the
// next callback on.
#define QUOLINK_DECLARE_SETTER(Name, Shape, Field) \
    LINGCHUAN_GATEWAY_EXPORT void Callback##Name(Quolink##Name##Handler handler);
QUOLINK_CALLBACKS(QUOLINK_DECLARE_SETTER)
#undef QUOLINK_DECLARE_SETTER

}  // extern "C"
