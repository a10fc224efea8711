#pragma once
// ordlink: the trade gateway library. It puts the CTP trader API behind plain
// C functions with undecorated names, so that a host trades without handling
// the API's classes.
//
// A host registers its handlers with the CallbackXxx setters, records the
// topic modes and the front address, and calls DllInit, which makes and starts
// the API object. Requests then go to that object; answers and returns come
// back to the handlers on the API's own thread. The host's structures are read
// only during the call.
//
// On Linux every shared library shares one symbol namespace, and quolink
// exports some of the same names (DllInit, RegisterFront, ReqUserLogin and six
// setters): a host that uses both binds each library's functions through its
// own dlopen handle (RTLD_LOCAL) and dlsym, as a Windows host imports each DLL.
#include "ThostFtdcUserApiStruct.h"
#include "gateway/gateway_export.h"
#include "gateway/ordlink_callbacks.h"

// The handler types: OrdlinkOnFrontConnectedHandler, OrdlinkOnRspUserLoginHandler, ...
#define ORDLINK_DECLARE_HANDLER_TYPE(Name, Shape, Field, Forwarded) \
    typedef void(*Ordlink##Name##Handler) LC_HANDLER_PARAMS_##Shape(Field);
ORDLINK_CALLBACKS(ORDLINK_DECLARE_HANDLER_TYPE)
#undef ORDLINK_DECLARE_HANDLER_TYPE

extern "C" {

// Life cycle. DllInit first releases the API object of an earlier DllInit,
// then makes a new one with a new spi, subscribes the public and the private
// topic with the recorded modes, registers the recorded front and starts the
// API; it returns at once (1). DllRelease stops and releases the API object
// (1). Join waits until the API object running at the call has been released
// (its thread has ended) and returns 1; it holds nothing that DllRelease needs,
// so a DllRelease from another thread ends it. Without an API object, and when
// called from a handler (the API's own thread), Join returns at once; without
// one DllRelease does nothing.
LINGCHUAN_GATEWAY_EXPORT int DllInit(void);
LINGCHUAN_GATEWAY_EXPORT int DllRelease(void);
LINGCHUAN_GATEWAY_EXPORT int Join(void);

// Recorded for the next DllInit; a running API object keeps what it was given.
// The address ("tcp://host:port") is copied. The resume types are 0 (restart),
// 1 (resume) or 2 (quick); 0 until set.
LINGCHUAN_GATEWAY_EXPORT void RegisterFront(const char *pszFrontAddress);
LINGCHUAN_GATEWAY_EXPORT void SubscribePublicTopic(int nResumeType);
LINGCHUAN_GATEWAY_EXPORT void SubscribePrivateTopic(int nResumeType);

// Requests: the API object's request of the same name with the same arguments,
// its result returned unchanged (0 sent; negative: not sent). -1 when there is
// no API object (before the first DllInit, after DllRelease).
LINGCHUAN_GATEWAY_EXPORT int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID);
LINGCHUAN_GATEWAY_EXPORT int ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID);
LINGCHUAN_GATEWAY_EXPORT int ReqAuthenticate(CThostFtdcReqAuthenticateField *pReqAuthenticateField,
                                             int nRequestID);
LINGCHUAN_GATEWAY_EXPORT int ReqOrderInsert(CThostFtdcInputOrderField *pInputOrder, int nRequestID);
LINGCHUAN_GATEWAY_EXPORT int ReqOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, int nRequestID);
LINGCHUAN_GATEWAY_EXPORT int ReqQryOrder(CThostFtdcQryOrderField *pQryOrder, int nRequestID);
LINGCHUAN_GATEWAY_EXPORT int ReqQryInstrument(CThostFtdcQryInstrumentField *pQryInstrument, int nRequestID);
LINGCHUAN_GATEWAY_EXPORT int ReqQryTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount,
                                                  int nRequestID);
LINGCHUAN_GATEWAY_EXPORT int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *pQryInvestorPosition,
                                                    int nRequestID);

// The 60 handler setters: CallbackOnFrontConnected(OrdlinkOnFrontConnectedHandler), ...
// Each replaces its slot (null empties it); the new handler is used from the
// next callback on. Only the slots of forwarded callbacks are ever called.
#define ORDLINK_DECLARE_SETTER(Name, Shape, Field, Forwarded) \
    LINGCHUAN_GATEWAY_EXPORT void Callback##Name(Ordlink##Name##Handler handler);
ORDLINK_CALLBACKS(ORDLINK_DECLARE_SETTER)
#undef ORDLINK_DECLARE_SETTER

}  // extern "C"
