/*
 * Declares the trader API object on the shared networked base. Supported requests are forwarded as
 * typed messages, and every other request goes out as a bare request id through one helper. The
 * two topic resume choices and a count of private-flow messages are kept in atomics: public
 * setters write them, and the connection-up handler reads them into the first frame. The private
 * destructor stops callers deleting the object or holding it as a local.
 */
#pragma once
// Our networked CThostFtdcTraderApi: talks to the trade front over TCP.
#include <atomic>

#include "ThostFtdcTraderApi.h"
#include "platform/ctp/net_api_base.h"

namespace lingchuan::ctp {

class NetTraderApi final : public NetApiBase<CThostFtdcTraderApi, CThostFtdcTraderSpi> {
public:
    NetTraderApi();

    // Only stores the choice. It reaches the front in the topics body at the next connection, so
    // calling it before Init is what makes the first connection use it.
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override { privateResume_ = nResumeType; }
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) override { publicResume_ = nResumeType; }

    int ReqAuthenticate(CThostFtdcReqAuthenticateField *pReqAuthenticateField, int nRequestID) override;
    int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID) override;
    int ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID) override;
    int ReqOrderInsert(CThostFtdcInputOrderField *pInputOrder, int nRequestID) override;
    int ReqOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, int nRequestID) override;
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *pSettlementInfoConfirm,
                                 int nRequestID) override;
    int ReqQryOrder(CThostFtdcQryOrderField *pQryOrder, int nRequestID) override;
    int ReqQryTrade(CThostFtdcQryTradeField *pQryTrade, int nRequestID) override;
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *pQryInvestorPosition, int nRequestID) override;
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) override;
    int ReqQryInstrument(CThostFtdcQryInstrumentField *pQryInstrument, int nRequestID) override;
    int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField *pQrySettlementInfoConfirm,
                                    int nRequestID) override;

    // Requests the front does not serve: sent as such, answered with OnRspError.
    int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField *p, int id) override { return Unsupported(p, id); }
    // Since SendUnsupported carries only the id, the front matches its reply to the caller by
    // request id alone. For example, ReqQryExchange(&f, 5) and ReqQryNotice(&g, 5) send identical
    // frames.
    int ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField *p, int id) override {
        return Unsupported(p, id);
    }
    int ReqParkedOrderInsert(CThostFtdcParkedOrderField *p, int id) override { return Unsupported(p, id); }
    int ReqParkedOrderAction(CThostFtdcParkedOrderActionField *p, int id) override { return Unsupported(p, id); }
    int ReqQueryMaxOrderVolume(CThostFtdcQueryMaxOrderVolumeField *p, int id) override { return Unsupported(p, id); }
    int ReqRemoveParkedOrder(CThostFtdcRemoveParkedOrderField *p, int id) override { return Unsupported(p, id); }
    int ReqRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField *p, int id) override {
        return Unsupported(p, id);
    }
    int ReqQryInvestor(CThostFtdcQryInvestorField *p, int id) override { return Unsupported(p, id); }
    int ReqQryTradingCode(CThostFtdcQryTradingCodeField *p, int id) override { return Unsupported(p, id); }
    int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField *p, int id) override {
        return Unsupported(p, id);
    }
    int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField *p, int id) override {
        return Unsupported(p, id);
    }
    int ReqQryExchange(CThostFtdcQryExchangeField *p, int id) override { return Unsupported(p, id); }
    int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField *p, int id) override { return Unsupported(p, id); }
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField *p, int id) override { return Unsupported(p, id); }
    int ReqQryTransferBank(CThostFtdcQryTransferBankField *p, int id) override { return Unsupported(p, id); }
    int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField *p, int id) override {
        return Unsupported(p, id);
    }
    int ReqQryNotice(CThostFtdcQryNoticeField *p, int id) override { return Unsupported(p, id); }
    int ReqQryInvestorPositionCombineDetail(CThostFtdcQryInvestorPositionCombineDetailField *p, int id) override {
        return Unsupported(p, id);
    }
    int ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField *p, int id) override {
        return Unsupported(p, id);
    }
    int ReqQryEWarrantOffset(CThostFtdcQryEWarrantOffsetField *p, int id) override { return Unsupported(p, id); }
    int ReqQryTransferSerial(CThostFtdcQryTransferSerialField *p, int id) override { return Unsupported(p, id); }
    int ReqQryAccountregister(CThostFtdcQryAccountregisterField *p, int id) override { return Unsupported(p, id); }
    int ReqQryContractBank(CThostFtdcQryContractBankField *p, int id) override { return Unsupported(p, id); }
    int ReqQryParkedOrder(CThostFtdcQryParkedOrderField *p, int id) override { return Unsupported(p, id); }
    int ReqQryParkedOrderAction(CThostFtdcQryParkedOrderActionField *p, int id) override {
        return Unsupported(p, id);
    }
    int ReqQryTradingNotice(CThostFtdcQryTradingNoticeField *p, int id) override { return Unsupported(p, id); }
    int ReqQryBrokerTradingParams(CThostFtdcQryBrokerTradingParamsField *p, int id) override {
        return Unsupported(p, id);
    }
    int ReqQryBrokerTradingAlgos(CThostFtdcQryBrokerTradingAlgosField *p, int id) override {
        return Unsupported(p, id);
    }
    // Both transfer directions take the same field type and both go the unsupported path.
    int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField *p, int id) override { return Unsupported(p, id); }
    int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField *p, int id) override { return Unsupported(p, id); }
    int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField *p, int id) override {
        return Unsupported(p, id);
    }

private:
    // Private; see the class comment for what this forbids.
    ~NetTraderApi() override = default;

    // Sends the topics frame from the stored atomics each time the transport comes up.
    void OnTransportUp() override;
    bool OnFrame(const wire::Frame &frame) override;
    // Builds the bare request-id body and returns the connection's send result.
    int SendUnsupported(int requestId);
    // A null field gives -1 and sends nothing. Otherwise the field is never read, only the id
    // travels. For example, ReqQryInvestor(nullptr, 7) returns -1, while a non-null field with id
    // 7 sends a body whose requestId is 7.
    template <class Field>
    int Unsupported(const Field *field, int requestId) {
        return field == nullptr ? -1 : SendUnsupported(requestId);
    }
    // Defined only in the .cpp, so it can be instantiated only from code in that file.
    template <class Field, class Method>
    bool DeliverErrorReturn(const wire::Frame &frame, Method method);
    // Same constraint as DeliverErrorReturn: the definition lives in the .cpp.
    template <class Field, class Method>
    bool DeliverReturn(const wire::Frame &frame, Method method);

    // An int holding a THOST_TE_RESUME_TYPE, atomic because the setters and OnTransportUp may run
    // on different threads. The default is restart until a setter is called.
    std::atomic<int> privateResume_{THOST_TERT_RESTART};
    // Same rules as privateResume_, for the public topic.
    std::atomic<int> publicResume_{THOST_TERT_RESTART};
    // Private-flow messages received by this object, for a resumed subscription.
    std::atomic<int> privateReceived_{0};
};

}  // namespace lingchuan::ctp
