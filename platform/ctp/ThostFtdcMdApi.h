// The CTP market-data API: the callback interface a client derives from
// (CThostFtdcMdSpi) and the API object it drives (CThostFtdcMdApi).
// Every callback runs on the API object's own thread.
#ifndef THOST_FTDC_MD_API_H
#define THOST_FTDC_MD_API_H

#include "ThostFtdcUserApiStruct.h"

// The empty default callbacks keep their parameter names as documentation.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif

#if defined(_WIN32)
#define MD_API_EXPORT __declspec(dllexport)
#else
#define MD_API_EXPORT __attribute__((visibility("default")))
#endif

class CThostFtdcMdSpi {
public:
    virtual void OnFrontConnected() {}
    // nReason as for the trader API (0x1001, 0x1002, 0x2001, 0x2002, 0x2003).
    virtual void OnFrontDisconnected(int nReason) {}
    virtual void OnHeartBeatWarning(int nTimeLapse) {}
    virtual void OnRspUserLogin(CThostFtdcRspUserLoginField *pRspUserLogin, CThostFtdcRspInfoField *pRspInfo,
                                int nRequestID, bool bIsLast) {}
    virtual void OnRspUserLogout(CThostFtdcUserLogoutField *pUserLogout, CThostFtdcRspInfoField *pRspInfo,
                                 int nRequestID, bool bIsLast) {}
    virtual void OnRspError(CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // One answer per contract of a SubscribeMarketData call, the last flag on the last.
    virtual void OnRspSubMarketData(CThostFtdcSpecificInstrumentField *pSpecificInstrument,
                                    CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField *pSpecificInstrument,
                                      CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField *pDepthMarketData) {}

    virtual ~CThostFtdcMdSpi() = default;
};

class MD_API_EXPORT CThostFtdcMdApi {
public:
    static CThostFtdcMdApi *CreateFtdcMdApi(const char *pszFlowPath = "", const bool bIsUsingUdp = false,
                                            const bool bIsMulticast = false);
    static const char *GetApiVersion();

    virtual void Release() = 0;
    virtual void Init() = 0;
    virtual int Join() = 0;
    virtual const char *GetTradingDay() = 0;
    virtual void RegisterFront(char *pszFrontAddress) = 0;
    virtual void RegisterNameServer(char *pszNsAddress) = 0;
    virtual void RegisterSpi(CThostFtdcMdSpi *pSpi) = 0;
    // Subscribes nCount contracts; ticks arrive through OnRtnDepthMarketData.
    virtual int SubscribeMarketData(char *ppInstrumentID[], int nCount) = 0;
    virtual int UnSubscribeMarketData(char *ppInstrumentID[], int nCount) = 0;
    virtual int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID) = 0;
    virtual int ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID) = 0;

protected:
    virtual ~CThostFtdcMdApi() = default;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#endif  // THOST_FTDC_MD_API_H
