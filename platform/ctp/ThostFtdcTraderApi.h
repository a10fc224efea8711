// The CTP trader API: the callback interface a client derives from
// (CThostFtdcTraderSpi) and the API object it drives (CThostFtdcTraderApi).
//
// Requests return 0 when the request was handed to the front, -1 when there is
// no connection to the front, -2 and -3 when the API refuses to queue it.
// Every callback runs on the API object's own thread.
#ifndef THOST_FTDC_TRADER_API_H
#define THOST_FTDC_TRADER_API_H

#include "ThostFtdcUserApiStruct.h"

// The empty default callbacks keep their parameter names as documentation.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif

#if defined(_WIN32)
// On Windows the class is exported from the DLL that defines it. Elsewhere, default visibility
// keeps its symbols, such as the static CreateFtdcTraderApi, visible even when the library is
// built with hidden visibility.
#define TRADER_API_EXPORT __declspec(dllexport)
#else
// Only CThostFtdcTraderApi carries this mark; the spi class needs none, since all its bodies are
// inline in this header.
#define TRADER_API_EXPORT __attribute__((visibility("default")))
#endif

// The client derives from this class and passes it to RegisterSpi. Every callback has an empty
// body, so a subclass overrides only the ones it needs and the rest do nothing; ordlink's
// CTraderSpi is such a subclass. Callbacks come in three shapes: OnRsp* carry a result field, the
// response info, a request id and a last flag; OnRtn* carry a single field; OnErrRtn* carry a
// field and the response info but no request id.
class CThostFtdcTraderSpi {
public:
    // The connection to the front is up (also after every automatic reconnection).
    virtual void OnFrontConnected() {}
    // The connection is lost; the API reconnects by itself. nReason:
    // 0x1001 read failed, 0x1002 write failed, 0x2001 heartbeat timed out,
    // 0x2002 heartbeat could not be sent, 0x2003 a malformed message arrived.
    virtual void OnFrontDisconnected(int nReason) {}
    // Nothing has come from the front for nTimeLapse seconds.
    virtual void OnHeartBeatWarning(int nTimeLapse) {}

    // Answers ReqAuthenticate. Each OnRsp* here pairs with the Req* of the same name on
    // CThostFtdcTraderApi, and its nRequestID is the id that request was sent with.
    virtual void OnRspAuthenticate(CThostFtdcRspAuthenticateField *pRspAuthenticateField,
                                   CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Answers ReqUserLogin. Hosts send the login from their OnFrontConnected handler, and
    // OnFrontConnected comes again after each reconnection, so a handler that logs in there runs
    // again each time.
    virtual void OnRspUserLogin(CThostFtdcRspUserLoginField *pRspUserLogin,
                                CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // The result field has the same type, CThostFtdcUserLogoutField, that ReqUserLogout took.
    virtual void OnRspUserLogout(CThostFtdcUserLogoutField *pUserLogout,
                                 CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Both password updates answer with the same field type their request took, as OnRspUserLogout
    // does.
    virtual void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField *pUserPasswordUpdate,
                                         CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspTradingAccountPasswordUpdate(
        CThostFtdcTradingAccountPasswordUpdateField *pTradingAccountPasswordUpdate,
        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Answers ReqOrderInsert with the CThostFtdcInputOrderField type the request sent, the same
    // type OnErrRtnOrderInsert takes. The order itself has a different type, CThostFtdcOrderField,
    // which appears in OnRtnOrder and OnRspQryOrder.
    virtual void OnRspOrderInsert(CThostFtdcInputOrderField *pInputOrder,
                                  CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Parked orders have their own insert, action and removal requests, each answered by the
    // OnRsp* of the same name with the request's own field type.
    virtual void OnRspParkedOrderInsert(CThostFtdcParkedOrderField *pParkedOrder,
                                        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspParkedOrderAction(CThostFtdcParkedOrderActionField *pParkedOrderAction,
                                        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Answers ReqOrderAction with its CThostFtdcInputOrderActionField. OnErrRtnOrderAction takes a
    // different type, CThostFtdcOrderActionField, so code that handles both cannot share one field
    // parameter.
    virtual void OnRspOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction,
                                  CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Unlike the OnRspQry* answers below, this answer's field has the request's own type,
    // CThostFtdcQueryMaxOrderVolumeField.
    virtual void OnRspQueryMaxOrderVolume(CThostFtdcQueryMaxOrderVolumeField *pQueryMaxOrderVolume,
                                          CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Answers ReqSettlementInfoConfirm with the request's own field type; the query of earlier
    // confirmations is the separate OnRspQrySettlementInfoConfirm.
    virtual void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *pSettlementInfoConfirm,
                                            CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspRemoveParkedOrder(CThostFtdcRemoveParkedOrderField *pRemoveParkedOrder,
                                        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspRemoveParkedOrderAction(
        CThostFtdcRemoveParkedOrderActionField *pRemoveParkedOrderAction,
        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Query answers take the record type, not the query type: ReqQryOrder sends a
    // CThostFtdcQryOrderField and each answer carries a CThostFtdcOrderField. A query matching
    // several records may come back as several calls sharing nRequestID, with bIsLast true only on
    // the final one.
    virtual void OnRspQryOrder(CThostFtdcOrderField *pOrder, CThostFtdcRspInfoField *pRspInfo,
                               int nRequestID, bool bIsLast) {}
    virtual void OnRspQryTrade(CThostFtdcTradeField *pTrade, CThostFtdcRspInfoField *pRspInfo,
                               int nRequestID, bool bIsLast) {}
    // ReqQryInvestorPosition and ReqQryTradingAccount are among the nine requests ordlink exports;
    // their answers arrive here and in OnRspQryTradingAccount.
    virtual void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField *pInvestorPosition,
                                          CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryTradingAccount(CThostFtdcTradingAccountField *pTradingAccount,
                                        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryInvestor(CThostFtdcInvestorField *pInvestor, CThostFtdcRspInfoField *pRspInfo,
                                  int nRequestID, bool bIsLast) {}
    virtual void OnRspQryTradingCode(CThostFtdcTradingCodeField *pTradingCode,
                                     CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField *pInstrumentMarginRate,
                                              CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                                              bool bIsLast) {}
    virtual void OnRspQryInstrumentCommissionRate(
        CThostFtdcInstrumentCommissionRateField *pInstrumentCommissionRate,
        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryExchange(CThostFtdcExchangeField *pExchange, CThostFtdcRspInfoField *pRspInfo,
                                  int nRequestID, bool bIsLast) {}
    // Answers ReqQryInstrument, also one of ordlink's exported requests. Like every query answer,
    // it takes the record type, CThostFtdcInstrumentField.
    virtual void OnRspQryInstrument(CThostFtdcInstrumentField *pInstrument,
                                    CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField *pDepthMarketData,
                                         CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField *pSettlementInfo,
                                        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryTransferBank(CThostFtdcTransferBankField *pTransferBank,
                                      CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryInvestorPositionDetail(
        CThostFtdcInvestorPositionDetailField *pInvestorPositionDetail, CThostFtdcRspInfoField *pRspInfo,
        int nRequestID, bool bIsLast) {}
    virtual void OnRspQryNotice(CThostFtdcNoticeField *pNotice, CThostFtdcRspInfoField *pRspInfo,
                                int nRequestID, bool bIsLast) {}
    virtual void OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *pSettlementInfoConfirm,
                                               CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                                               bool bIsLast) {}
    virtual void OnRspQryInvestorPositionCombineDetail(
        CThostFtdcInvestorPositionCombineDetailField *pInvestorPositionCombineDetail,
        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryCFMMCTradingAccountKey(
        CThostFtdcCFMMCTradingAccountKeyField *pCFMMCTradingAccountKey, CThostFtdcRspInfoField *pRspInfo,
        int nRequestID, bool bIsLast) {}
    virtual void OnRspQryEWarrantOffset(CThostFtdcEWarrantOffsetField *pEWarrantOffset,
                                        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryTransferSerial(CThostFtdcTransferSerialField *pTransferSerial,
                                        CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryAccountregister(CThostFtdcAccountregisterField *pAccountregister,
                                         CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Carries no result field, only the response info, the request id and the last flag, so a
    // handler can tie it to a request by nRequestID alone.
    virtual void OnRspError(CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // OnRtn* calls carry no request id and no last flag, so nothing in the call ties them to a
    // particular request; any matching has to use the field's own contents.
    virtual void OnRtnOrder(CThostFtdcOrderField *pOrder) {}
    virtual void OnRtnTrade(CThostFtdcTradeField *pTrade) {}
    // Takes the same CThostFtdcInputOrderField as ReqOrderInsert and OnRspOrderInsert, but with no
    // request id, so it cannot be matched by nRequestID.
    virtual void OnErrRtnOrderInsert(CThostFtdcInputOrderField *pInputOrder,
                                     CThostFtdcRspInfoField *pRspInfo) {}
    virtual void OnErrRtnOrderAction(CThostFtdcOrderActionField *pOrderAction,
                                     CThostFtdcRspInfoField *pRspInfo) {}
    virtual void OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField *pInstrumentStatus) {}
    virtual void OnRtnTradingNotice(CThostFtdcTradingNoticeInfoField *pTradingNoticeInfo) {}
    virtual void OnRtnErrorConditionalOrder(CThostFtdcErrorConditionalOrderField *pErrorConditionalOrder) {}
    // These three follow the query pattern: each answers the ReqQry* of the same name with the
    // record type, not the query type.
    virtual void OnRspQryContractBank(CThostFtdcContractBankField *pContractBank,
                                      CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryParkedOrder(CThostFtdcParkedOrderField *pParkedOrder,
                                     CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryParkedOrderAction(CThostFtdcParkedOrderActionField *pParkedOrderAction,
                                           CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryTradingNotice(CThostFtdcTradingNoticeField *pTradingNotice,
                                       CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryBrokerTradingParams(CThostFtdcBrokerTradingParamsField *pBrokerTradingParams,
                                             CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspQryBrokerTradingAlgos(CThostFtdcBrokerTradingAlgosField *pBrokerTradingAlgos,
                                            CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // The two transfer notices share CThostFtdcRspTransferField, so only the callback's name tells
    // the direction.
    virtual void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField *pRspTransfer) {}
    virtual void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField *pRspTransfer) {}
    virtual void OnRtnQueryBankBalanceByFuture(CThostFtdcNotifyQueryAccountField *pNotifyQueryAccount) {}
    // The failure notices take the request's own CThostFtdcReqTransferField plus the response
    // info, but no request id.
    virtual void OnErrRtnBankToFutureByFuture(CThostFtdcReqTransferField *pReqTransfer,
                                              CThostFtdcRspInfoField *pRspInfo) {}
    virtual void OnErrRtnFutureToBankByFuture(CThostFtdcReqTransferField *pReqTransfer,
                                              CThostFtdcRspInfoField *pRspInfo) {}
    virtual void OnErrRtnQueryBankBalanceByFuture(CThostFtdcReqQueryAccountField *pReqQueryAccount,
                                                  CThostFtdcRspInfoField *pRspInfo) {}
    // The direct answers to the transfer requests also take CThostFtdcReqTransferField, while the
    // OnRtn* notices above take CThostFtdcRspTransferField.
    virtual void OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField *pReqTransfer,
                                               CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    virtual void OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField *pReqTransfer,
                                               CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) {}
    // Answers ReqQueryBankAccountMoneyByFuture. The notice that carries
    // CThostFtdcNotifyQueryAccountField is OnRtnQueryBankBalanceByFuture, which has a different
    // name.
    virtual void OnRspQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField *pReqQueryAccount,
                                                    CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                                                    bool bIsLast) {}

    // Public and virtual, so an spi can be destroyed through a base-class pointer.
    virtual ~CThostFtdcTraderSpi() = default;
};

// Abstract: the only way shown to get an object is the static CreateFtdcTraderApi, and the
// protected destructor stops a client from deleting one, so an object ends only through Release.
// ordlink's tests swap this factory for a fake through a scoped factory seam. When the factory
// gives null, ordlink keeps no API object and its requests return -1.
class TRADER_API_EXPORT CThostFtdcTraderApi {
public:
    // Makes an API object. pszFlowPath names the folder of the flow files (unused here).
    static CThostFtdcTraderApi *CreateFtdcTraderApi(const char *pszFlowPath = "");
    // Static, so it can be called before any object exists.
    static const char *GetApiVersion();

    // Stops the API thread and deletes the object.
    virtual void Release() = 0;
    // Starts the API thread, which connects to the registered front; returns at once.
    virtual void Init() = 0;
    // Waits until the API thread has ended.
    virtual int Join() = 0;
    // The trading day of the current login, "" before one.
    virtual const char *GetTradingDay() = 0;
    // Adds a front address, "tcp://host:port"; the text is copied.
    virtual void RegisterFront(char *pszFrontAddress) = 0;
    // Takes a non-const char* like RegisterFront, so a caller holding a const string must copy it
    // to writable storage first.
    virtual void RegisterNameServer(char *pszNsAddress) = 0;
    // Takes a raw pointer. ordlink calls RegisterSpi first, then the two topic subscriptions,
    // RegisterFront and Init, in the order its life-cycle tests record. The fake keeps the pointer
    // to call back from its own thread.
    virtual void RegisterSpi(CThostFtdcTraderSpi *pSpi) = 0;
    // Both subscriptions take a THOST_TE_RESUME_TYPE. ordlink passes each the mode its host last
    // set, or 0 when none was set, and a new mode takes effect only at the next DllInit, on a new
    // API object.
    virtual void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;
    virtual void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;

    // Every request takes a non-const pointer to its field and the caller's nRequestID, returns at
    // once with a code as described above, and any answer comes later on the API's thread through
    // the OnRsp* of the same name. ordlink's exports pass a null field through unchanged, so a
    // null here is for the API to handle.
    virtual int ReqAuthenticate(CThostFtdcReqAuthenticateField *pReqAuthenticateField, int nRequestID) = 0;
    // A host may send this from OnFrontConnected before DllInit has returned; ordlink then routes
    // it to the object being started, not to none.
    virtual int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID) = 0;
    virtual int ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID) = 0;
    virtual int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField *pUserPasswordUpdate,
                                      int nRequestID) = 0;
    virtual int ReqTradingAccountPasswordUpdate(
        CThostFtdcTradingAccountPasswordUpdateField *pTradingAccountPasswordUpdate, int nRequestID) = 0;
    // With ReqOrderAction, this is one of the two order-changing requests among ordlink's nine
    // exports; the others authenticate, log in or out, or query.
    virtual int ReqOrderInsert(CThostFtdcInputOrderField *pInputOrder, int nRequestID) = 0;
    virtual int ReqParkedOrderInsert(CThostFtdcParkedOrderField *pParkedOrder, int nRequestID) = 0;
    virtual int ReqParkedOrderAction(CThostFtdcParkedOrderActionField *pParkedOrderAction, int nRequestID) = 0;
    virtual int ReqOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, int nRequestID) = 0;
    virtual int ReqQueryMaxOrderVolume(CThostFtdcQueryMaxOrderVolumeField *pQueryMaxOrderVolume,
                                       int nRequestID) = 0;
    virtual int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *pSettlementInfoConfirm,
                                         int nRequestID) = 0;
    virtual int ReqRemoveParkedOrder(CThostFtdcRemoveParkedOrderField *pRemoveParkedOrder, int nRequestID) = 0;
    virtual int ReqRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField *pRemoveParkedOrderAction,
                                           int nRequestID) = 0;
    // Each ReqQry* sends a filter of type CThostFtdcQry*Field, and the matching records come back
    // through the OnRspQry* of the same name with the record type.
    virtual int ReqQryOrder(CThostFtdcQryOrderField *pQryOrder, int nRequestID) = 0;
    virtual int ReqQryTrade(CThostFtdcQryTradeField *pQryTrade, int nRequestID) = 0;
    virtual int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *pQryInvestorPosition,
                                       int nRequestID) = 0;
    virtual int ReqQryTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) = 0;
    virtual int ReqQryInvestor(CThostFtdcQryInvestorField *pQryInvestor, int nRequestID) = 0;
    virtual int ReqQryTradingCode(CThostFtdcQryTradingCodeField *pQryTradingCode, int nRequestID) = 0;
    virtual int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField *pQryInstrumentMarginRate,
                                           int nRequestID) = 0;
    virtual int ReqQryInstrumentCommissionRate(
        CThostFtdcQryInstrumentCommissionRateField *pQryInstrumentCommissionRate, int nRequestID) = 0;
    virtual int ReqQryExchange(CThostFtdcQryExchangeField *pQryExchange, int nRequestID) = 0;
    virtual int ReqQryInstrument(CThostFtdcQryInstrumentField *pQryInstrument, int nRequestID) = 0;
    virtual int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField *pQryDepthMarketData,
                                      int nRequestID) = 0;
    virtual int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField *pQrySettlementInfo, int nRequestID) = 0;
    virtual int ReqQryTransferBank(CThostFtdcQryTransferBankField *pQryTransferBank, int nRequestID) = 0;
    virtual int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField *pQryInvestorPositionDetail,
                                             int nRequestID) = 0;
    virtual int ReqQryNotice(CThostFtdcQryNoticeField *pQryNotice, int nRequestID) = 0;
    virtual int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField *pQrySettlementInfoConfirm,
                                            int nRequestID) = 0;
    virtual int ReqQryInvestorPositionCombineDetail(
        CThostFtdcQryInvestorPositionCombineDetailField *pQryInvestorPositionCombineDetail, int nRequestID) = 0;
    virtual int ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField *pQryCFMMCTradingAccountKey,
                                             int nRequestID) = 0;
    virtual int ReqQryEWarrantOffset(CThostFtdcQryEWarrantOffsetField *pQryEWarrantOffset, int nRequestID) = 0;
    virtual int ReqQryTransferSerial(CThostFtdcQryTransferSerialField *pQryTransferSerial, int nRequestID) = 0;
    virtual int ReqQryAccountregister(CThostFtdcQryAccountregisterField *pQryAccountregister,
                                      int nRequestID) = 0;
    virtual int ReqQryContractBank(CThostFtdcQryContractBankField *pQryContractBank, int nRequestID) = 0;
    virtual int ReqQryParkedOrder(CThostFtdcQryParkedOrderField *pQryParkedOrder, int nRequestID) = 0;
    virtual int ReqQryParkedOrderAction(CThostFtdcQryParkedOrderActionField *pQryParkedOrderAction,
                                        int nRequestID) = 0;
    virtual int ReqQryTradingNotice(CThostFtdcQryTradingNoticeField *pQryTradingNotice, int nRequestID) = 0;
    virtual int ReqQryBrokerTradingParams(CThostFtdcQryBrokerTradingParamsField *pQryBrokerTradingParams,
                                          int nRequestID) = 0;
    virtual int ReqQryBrokerTradingAlgos(CThostFtdcQryBrokerTradingAlgosField *pQryBrokerTradingAlgos,
                                         int nRequestID) = 0;
    // Both transfer directions send the same CThostFtdcReqTransferField, so the direction is
    // chosen only by which method is called.
    virtual int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField *pReqTransfer, int nRequestID) = 0;
    virtual int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField *pReqTransfer, int nRequestID) = 0;
    virtual int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField *pReqQueryAccount,
                                                 int nRequestID) = 0;

protected:
    // Protected, so `delete api` does not compile outside a derived class, which leaves Release as
    // the way to end an object. A test fake derived from this class can still be destroyed by its
    // own code.
    virtual ~CThostFtdcTraderApi() = default;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#endif  // THOST_FTDC_TRADER_API_H
