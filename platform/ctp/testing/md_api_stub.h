#pragma once
// A base for in-process fakes of the market-data API: every call does nothing
// and every request returns 0. A fake overrides what its test looks at. Unlike
// the networked API object, Release does not delete: the test owns the fake.
#include "ThostFtdcMdApi.h"

namespace lingchuan::ctp {

class MdApiStub : public CThostFtdcMdApi {
public:
    ~MdApiStub() override = default;

    void Release() override {}
    void Init() override {}
    int Join() override { return 0; }
    const char *GetTradingDay() override { return ""; }
    void RegisterFront(char *) override {}
    void RegisterNameServer(char *) override {}
    void RegisterSpi(CThostFtdcMdSpi *) override {}
    int SubscribeMarketData(char *[], int) override { return 0; }
    int UnSubscribeMarketData(char *[], int) override { return 0; }
    int ReqUserLogin(CThostFtdcReqUserLoginField *, int) override { return 0; }
    int ReqUserLogout(CThostFtdcUserLogoutField *, int) override { return 0; }
};

}  // namespace lingchuan::ctp
