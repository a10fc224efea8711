/*
 * Gives every virtual of the trader API an empty body: voids do nothing, ints report success, and
 * the trading day is a zero-length text.
 */
#pragma once
// A base for in-process fakes of the trader API: every call does nothing and
// every request returns 0. A fake overrides what its test looks at. Unlike the
// networked API object, Release does not delete: the test owns the fake.
#include "ThostFtdcTraderApi.h"

namespace lingchuan::ctp {

// Not final, and all members are public overrides, so a fake can replace any single call and keep
// the rest.
class TraderApiStub : public CThostFtdcTraderApi {
public:
    // Public, unlike the networked object's, so a test can keep a fake as a stack local and hand
    // out its address.
    ~TraderApiStub() override = default;

    // A factory may return &fake to code that later calls Release, and the fake is left intact.
    void Release() override {}
    void Init() override {}
    // Always 0, whereas the networked object's Join returns -1 before Init or when called from its
    // own thread.
    int Join() override { return 0; }
    // Returns a pointer to a literal that is never null, so callers can compare or copy it without
    // a check.
    const char *GetTradingDay() override { return ""; }
    void RegisterFront(char *) override {}
    void RegisterNameServer(char *) override {}
    // The spi pointer is dropped, so the stub never calls back. A fake that drives callbacks must
    // keep the pointer itself.
    void RegisterSpi(CThostFtdcTraderSpi *) override {}
    // Resume choices are discarded, so a fake overrides these when a test checks them.
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE) override {}
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE) override {}

    // Returns 0 even for a null field, whereas the networked object returns -1 in that case.
    int ReqAuthenticate(CThostFtdcReqAuthenticateField *, int) override { return 0; }
    int ReqUserLogin(CThostFtdcReqUserLoginField *, int) override { return 0; }
    int ReqUserLogout(CThostFtdcUserLogoutField *, int) override { return 0; }
    // Calls the networked object sends as unsupported also return 0 here, so a fake sees no
    // difference between the two groups.
    int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField *, int) override { return 0; }
    int ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField *, int) override { return 0; }
    int ReqOrderInsert(CThostFtdcInputOrderField *, int) override { return 0; }
    int ReqParkedOrderInsert(CThostFtdcParkedOrderField *, int) override { return 0; }
    int ReqParkedOrderAction(CThostFtdcParkedOrderActionField *, int) override { return 0; }
    int ReqOrderAction(CThostFtdcInputOrderActionField *, int) override { return 0; }
    int ReqQueryMaxOrderVolume(CThostFtdcQueryMaxOrderVolumeField *, int) override { return 0; }
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *, int) override { return 0; }
    int ReqRemoveParkedOrder(CThostFtdcRemoveParkedOrderField *, int) override { return 0; }
    int ReqRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField *, int) override { return 0; }
    int ReqQryOrder(CThostFtdcQryOrderField *, int) override { return 0; }
    int ReqQryTrade(CThostFtdcQryTradeField *, int) override { return 0; }
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *, int) override { return 0; }
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField *, int) override { return 0; }
    int ReqQryInvestor(CThostFtdcQryInvestorField *, int) override { return 0; }
    int ReqQryTradingCode(CThostFtdcQryTradingCodeField *, int) override { return 0; }
    int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField *, int) override { return 0; }
    int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField *, int) override { return 0; }
    int ReqQryExchange(CThostFtdcQryExchangeField *, int) override { return 0; }
    int ReqQryInstrument(CThostFtdcQryInstrumentField *, int) override { return 0; }
    int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField *, int) override { return 0; }
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField *, int) override { return 0; }
    int ReqQryTransferBank(CThostFtdcQryTransferBankField *, int) override { return 0; }
    int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField *, int) override { return 0; }
    int ReqQryNotice(CThostFtdcQryNoticeField *, int) override { return 0; }
    int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField *, int) override { return 0; }
    // Every request body ignores both its arguments. Override it to record the field or the
    // request id.
    int ReqQryInvestorPositionCombineDetail(CThostFtdcQryInvestorPositionCombineDetailField *, int) override { return 0; }
    int ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField *, int) override { return 0; }
    int ReqQryEWarrantOffset(CThostFtdcQryEWarrantOffsetField *, int) override { return 0; }
    int ReqQryTransferSerial(CThostFtdcQryTransferSerialField *, int) override { return 0; }
    int ReqQryAccountregister(CThostFtdcQryAccountregisterField *, int) override { return 0; }
    int ReqQryContractBank(CThostFtdcQryContractBankField *, int) override { return 0; }
    int ReqQryParkedOrder(CThostFtdcQryParkedOrderField *, int) override { return 0; }
    int ReqQryParkedOrderAction(CThostFtdcQryParkedOrderActionField *, int) override { return 0; }
    int ReqQryTradingNotice(CThostFtdcQryTradingNoticeField *, int) override { return 0; }
    int ReqQryBrokerTradingParams(CThostFtdcQryBrokerTradingParamsField *, int) override { return 0; }
    int ReqQryBrokerTradingAlgos(CThostFtdcQryBrokerTradingAlgosField *, int) override { return 0; }
    // Both transfer directions share one field type, so a fake must override each one to tell them
    // apart.
    int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField *, int) override { return 0; }
    int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField *, int) override { return 0; }
    int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField *, int) override { return 0; }
};

}  // namespace lingchuan::ctp
