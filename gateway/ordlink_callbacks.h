#pragma once
// The one list of ordlink's callbacks. Each entry generates a handler type
// (OrdlinkXxxHandler), a slot in the handler table, the setter CallbackXxx and,
// where forwarded is 1, the override of CTraderSpi that calls the slot.
//
//   X(name, shape, structure, forwarded)
//
// name       the setter is "Callback" + name; a forwarded entry is also the
//            name of the CThostFtdcTraderSpi callback it stands for
// shape      the argument list (handler_shapes.h)
// structure  the CTP structure of the first argument (void for shapes without one)
// forwarded  1: CTraderSpi hands the callback to the slot; 0: the CTP API's
//            event is dropped and the slot is never read
//
// The order is the order of declaration of the setters. One name carries "On"
// twice (OnOnRspFromBankToFutureByFuture): hosts bind that setter under
// exactly this name.
#include "gateway/handler_shapes.h"

// clang-format off
#define ORDLINK_CALLBACKS(X)                                                                          \
    X(OnFrontConnected,                        NONE,     void,                                      1) \
    X(OnFrontDisconnected,                     INT,      void,                                      1) \
    X(OnHeartBeatWarning,                      INT,      void,                                      1) \
    X(OnRspAuthenticate,                       RSP,      CThostFtdcRspAuthenticateField,            1) \
    X(OnRspUserLogin,                          RSP,      CThostFtdcRspUserLoginField,               1) \
    X(OnRspUserLogout,                         RSP,      CThostFtdcUserLogoutField,                 0) \
    X(OnRspUserPasswordUpdate,                 RSP,      CThostFtdcUserPasswordUpdateField,         0) \
    X(OnRspTradingAccountPasswordUpdate,       RSP,      CThostFtdcTradingAccountPasswordUpdateField, 0) \
    X(OnRspOrderInsert,                        RSP,      CThostFtdcInputOrderField,                 1) \
    X(OnRspParkedOrderInsert,                  RSP,      CThostFtdcParkedOrderField,                0) \
    X(OnRspParkedOrderAction,                  RSP,      CThostFtdcParkedOrderActionField,          0) \
    X(OnRspOrderAction,                        RSP,      CThostFtdcInputOrderActionField,           1) \
    X(OnRspQueryMaxOrderVolume,                RSP,      CThostFtdcQueryMaxOrderVolumeField,        0) \
    X(OnRspSettlementInfoConfirm,              RSP,      CThostFtdcSettlementInfoConfirmField,      1) \
    X(OnRspRemoveParkedOrder,                  RSP,      CThostFtdcRemoveParkedOrderField,          0) \
    X(OnRspRemoveParkedOrderAction,            RSP,      CThostFtdcRemoveParkedOrderActionField,    0) \
    X(OnRspQryOrder,                           RSP,      CThostFtdcOrderField,                      0) \
    X(OnRspQryTrade,                           RSP,      CThostFtdcTradeField,                      0) \
    X(OnRspQryInvestorPosition,                RSP,      CThostFtdcInvestorPositionField,           1) \
    X(OnRspQryTradingAccount,                  RSP,      CThostFtdcTradingAccountField,             1) \
    X(OnRspQryInvestor,                        RSP,      CThostFtdcInvestorField,                   0) \
    X(OnRspQryTradingCode,                     RSP,      CThostFtdcTradingCodeField,                0) \
    X(OnRspQryInstrumentMarginRate,            RSP,      CThostFtdcInstrumentMarginRateField,       0) \
    X(OnRspQryInstrumentCommissionRate,        RSP,      CThostFtdcInstrumentCommissionRateField,   0) \
    X(OnRspQryExchange,                        RSP,      CThostFtdcExchangeField,                   0) \
    X(OnRspQryInstrument,                      RSP,      CThostFtdcInstrumentField,                 1) \
    X(OnRspQryDepthMarketData,                 RSP,      CThostFtdcDepthMarketDataField,            0) \
    X(OnRspQrySettlementInfo,                  RSP,      CThostFtdcSettlementInfoField,             0) \
    X(OnRspQryTransferBank,                    RSP,      CThostFtdcTransferBankField,               0) \
    X(OnRspQryInvestorPositionDetail,          RSP,      CThostFtdcInvestorPositionDetailField,     0) \
    X(OnRspQryNotice,                          RSP,      CThostFtdcNoticeField,                     0) \
    X(OnRspQrySettlementInfoConfirm,           RSP,      CThostFtdcSettlementInfoConfirmField,      0) \
    X(OnRspQryInvestorPositionCombineDetail,   RSP,      CThostFtdcInvestorPositionCombineDetailField, 0) \
    X(OnRspQryCFMMCTradingAccountKey,          RSP,      CThostFtdcCFMMCTradingAccountKeyField,     0) \
    X(OnRspQryEWarrantOffset,                  RSP,      CThostFtdcEWarrantOffsetField,             0) \
    X(OnRspQryTransferSerial,                  RSP,      CThostFtdcTransferSerialField,             0) \
    X(OnRspQryAccountregister,                 RSP,      CThostFtdcAccountregisterField,            0) \
    X(OnRspError,                              RSP_INFO, void,                                      1) \
    X(OnRtnOrder,                              RTN,      CThostFtdcOrderField,                      1) \
    X(OnRtnTrade,                              RTN,      CThostFtdcTradeField,                      1) \
    X(OnErrRtnOrderInsert,                     ERR_RTN,  CThostFtdcInputOrderField,                 0) \
    X(OnErrRtnOrderAction,                     ERR_RTN,  CThostFtdcOrderActionField,                0) \
    X(OnRtnInstrumentStatus,                   RTN,      CThostFtdcInstrumentStatusField,           0) \
    X(OnRtnTradingNotice,                      RTN,      CThostFtdcTradingNoticeInfoField,          0) \
    X(OnRtnErrorConditionalOrder,              RTN,      CThostFtdcErrorConditionalOrderField,      0) \
    X(OnRspQryContractBank,                    RSP,      CThostFtdcContractBankField,               0) \
    X(OnRspQryParkedOrder,                     RSP,      CThostFtdcParkedOrderField,                0) \
    X(OnRspQryParkedOrderAction,               RSP,      CThostFtdcParkedOrderActionField,          0) \
    X(OnRspQryTradingNotice,                   RSP,      CThostFtdcTradingNoticeField,              0) \
    X(OnRspQryBrokerTradingParams,             RSP,      CThostFtdcBrokerTradingParamsField,        0) \
    X(OnRspQryBrokerTradingAlgos,              RSP,      CThostFtdcBrokerTradingAlgosField,         0) \
    X(OnRtnFromBankToFutureByFuture,           RTN,      CThostFtdcRspTransferField,                0) \
    X(OnRtnFromFutureToBankByFuture,           RTN,      CThostFtdcRspTransferField,                0) \
    X(OnRtnQueryBankBalanceByFuture,           RTN,      CThostFtdcNotifyQueryAccountField,         0) \
    X(OnErrRtnBankToFutureByFuture,            ERR_RTN,  CThostFtdcReqTransferField,                0) \
    X(OnErrRtnFutureToBankByFuture,            ERR_RTN,  CThostFtdcReqTransferField,                0) \
    X(OnErrRtnQueryBankBalanceByFuture,        ERR_RTN,  CThostFtdcReqQueryAccountField,            0) \
    X(OnOnRspFromBankToFutureByFuture,         RSP,      CThostFtdcReqTransferField,                0) \
    X(OnRspFromFutureToBankByFuture,           RSP,      CThostFtdcReqTransferField,                0) \
    X(OnRspQueryBankAccountMoneyByFuture,      RSP,      CThostFtdcReqQueryAccountField,            0)
// clang-format on
