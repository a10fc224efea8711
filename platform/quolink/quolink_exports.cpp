// quolink's six exports other than the setters, and the API object behind them.
#include "ThostFtdcMdApi.h"
#include "gateway/api_session.h"
#include "platform/quolink/md_spi.h"
#include "quolink/quolink.h"

namespace lingchuan::quolink {
namespace {

using MdSession = gateway::ApiSession<CThostFtdcMdApi, CMdSpi>;

// Built at load. At unload it releases an API object the host left running,
// so that no API thread outlives the library's code.
MdSession session;

}  // namespace
}  // namespace lingchuan::quolink

using lingchuan::quolink::session;

extern "C" {

void RegisterFront(const char *pszFrontAddress) { session.SetFront(pszFrontAddress); }

int DllInit(void) {
    session.Start([] { return CThostFtdcMdApi::CreateFtdcMdApi("", false, false); }, [](CThostFtdcMdApi &) {});
    return 1;
}

int DllRelease(void) {
    session.Release();
    return 1;
}

int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID) {
    return session.Call([&](CThostFtdcMdApi &api) { return api.ReqUserLogin(pReqUserLoginField, nRequestID); });
}

int SubscribeMarketData(char *ppInstrumentID[], int nCount) {
    return session.Call([&](CThostFtdcMdApi &api) { return api.SubscribeMarketData(ppInstrumentID, nCount); });
}

int UnSubscribeMarketData(char *ppInstrumentID[], int nCount) {
    return session.Call([&](CThostFtdcMdApi &api) { return api.UnSubscribeMarketData(ppInstrumentID, nCount); });
}

}  // extern "C"
