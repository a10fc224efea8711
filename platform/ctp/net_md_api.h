/*
 * Declares the market-data API object over the shared networked base: subscription, unsubscription
 * and login calls go out through it, frames from the front come back through OnFrame, and
 * OnTransportUp runs each time the connection comes up.
 */
#pragma once
// Our networked CThostFtdcMdApi: talks to the market-data front over TCP.
#include "ThostFtdcMdApi.h"
#include "platform/ctp/net_api_base.h"

namespace lingchuan::ctp {

class NetMdApi final : public NetApiBase<CThostFtdcMdApi, CThostFtdcMdSpi> {
public:
    NetMdApi();

    int SubscribeMarketData(char *ppInstrumentID[], int nCount) override;
    int UnSubscribeMarketData(char *ppInstrumentID[], int nCount) override;
    int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID) override;
    int ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID) override;

private:
    // Private, so callers can neither delete the object nor hold it as a local.
    ~NetMdApi() override = default;

    bool OnFrame(const wire::Frame &frame) override;
    void OnTransportUp() override;
    int SendSubscription(wire::MessageType type, char *ids[], int count);
};

}  // namespace lingchuan::ctp
