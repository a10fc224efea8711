// The static creators of the two API classes: the test seam's factory when one
// is installed, else the networked API object.
#include "ThostFtdcMdApi.h"
#include "ThostFtdcTraderApi.h"
#include "platform/ctp/ctp_api_factory.h"
#include "platform/ctp/net_md_api.h"
#include "platform/ctp/net_trader_api.h"

namespace {
constexpr const char *kApiVersion = "lingchuan-ctp 1.0";
}

CThostFtdcTraderApi *CThostFtdcTraderApi::CreateFtdcTraderApi(const char *pszFlowPath) {
    if (auto factory = lingchuan::ctp::GetTraderApiFactory()) {
        return factory(pszFlowPath ? pszFlowPath : "");
    }
    return new lingchuan::ctp::NetTraderApi();
}

const char *CThostFtdcTraderApi::GetApiVersion() { return kApiVersion; }

CThostFtdcMdApi *CThostFtdcMdApi::CreateFtdcMdApi(const char *pszFlowPath, const bool bIsUsingUdp,
                                                  const bool bIsMulticast) {
    if (auto factory = lingchuan::ctp::GetMdApiFactory()) {
        return factory(pszFlowPath ? pszFlowPath : "", bIsUsingUdp, bIsMulticast);
    }
    return new lingchuan::ctp::NetMdApi();
}

const char *CThostFtdcMdApi::GetApiVersion() { return kApiVersion; }
