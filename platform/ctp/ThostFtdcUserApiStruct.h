// Field structures of the CTP trader and market-data API, at their published
// layouts (natural alignment, no packing). The sizes that peers depend on are
// pinned at the end of this file.
#ifndef THOST_FTDC_USER_API_STRUCT_H
#define THOST_FTDC_USER_API_STRUCT_H

#include "ThostFtdcUserApiDataType.h"

// ---- session ---------------------------------------------------------------

struct CThostFtdcRspInfoField {
    // An int at offset 0. The 81-byte ErrorMsg takes offsets 4 to 84, and int alignment adds 3
    // padding bytes to reach the asserted 88.
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

// Built only of char arrays, so it has byte alignment and no padding: 9+11+16+41+11+11+11+21+41+16
// = 188. Adding or resizing any member changes that sum and fails the static_assert below.
struct CThostFtdcReqUserLoginField {
    TThostFtdcDateType TradingDay;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcPasswordType Password;
    TThostFtdcProductInfoType UserProductInfo;
    TThostFtdcProductInfoType InterfaceProductInfo;
    TThostFtdcProtocolInfoType ProtocolInfo;
    TThostFtdcMacAddressType MacAddress;
    TThostFtdcPasswordType OneTimePassword;
    TThostFtdcIPAddressType ClientIPAddress;
};

// Five char arrays fill 86 bytes. Two padding bytes put FrontID at 88 and SessionID at 92,
// MaxOrderRef takes 96 to 108, and the four 9-byte times end at 145. Int alignment rounds the size
// to 148.
struct CThostFtdcRspUserLoginField {
    TThostFtdcDateType TradingDay;
    TThostFtdcTimeType LoginTime;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcSystemNameType SystemName;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    // Text of OrderRef width, not a number. Making a later OrderRef from it means parsing,
    // incrementing and writing back into 13 bytes; a 13-digit value leaves no NUL.
    TThostFtdcOrderRefType MaxOrderRef;
    TThostFtdcTimeType SHFETime;
    TThostFtdcTimeType DCETime;
    TThostFtdcTimeType CZCETime;
    TThostFtdcTimeType FFEXTime;
};

// Two char arrays, 11 + 16 = 27 bytes with no padding, the asserted size.
struct CThostFtdcUserLogoutField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
};

// All chars: 11+16+11+17 = 55 bytes.
struct CThostFtdcReqAuthenticateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcProductInfoType UserProductInfo;
    TThostFtdcAuthCodeType AuthCode;
};

// Repeats the request's first three members at the same offsets (0, 11 and 27) without AuthCode,
// 38 bytes in all.
struct CThostFtdcRspAuthenticateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcProductInfoType UserProductInfo;
};

// All chars: 11+16+41+41 = 109 bytes, with the passwords at 27 and 68.
struct CThostFtdcUserPasswordUpdateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcPasswordType OldPassword;
    TThostFtdcPasswordType NewPassword;
};

// Differs from the user form only in its second member. AccountIDType is 13 bytes where UserIDType
// is 16, so the passwords sit at 24 and 65 and the size is 106.
struct CThostFtdcTradingAccountPasswordUpdateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType OldPassword;
    TThostFtdcPasswordType NewPassword;
};

// ---- orders ----------------------------------------------------------------

struct CThostFtdcInputOrderField {
    // The members through RequestID recur in the same order and types at the start of
    // CThostFtdcOrderField, CThostFtdcParkedOrderField and CThostFtdcErrorConditionalOrderField,
    // so each sits at the same offset in all four.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    // These two one-byte codes sit at offsets 84 and 85.
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    // Five bytes at 86 to 90, with CombHedgeFlag at 91 to 95.
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    // The chars before it total 11+13+31+13+16+1+1+5+5 = 96, a multiple of 8, so this double takes
    // 96 to 103 with no padding.
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    TThostFtdcTimeConditionType TimeCondition;
    TThostFtdcDateType GTDDate;
    TThostFtdcVolumeConditionType VolumeCondition;
    // TimeCondition at 108, GTDDate at 109 to 117 and VolumeCondition at 118 end at 119, so one
    // padding byte puts this int at 120.
    TThostFtdcVolumeType MinVolume;
    TThostFtdcContingentConditionType ContingentCondition;
    // ContingentCondition at 124 ends at 125, so three padding bytes align this double to 128.
    TThostFtdcPriceType StopPrice;
    TThostFtdcForceCloseReasonType ForceCloseReason;
    // A BoolType int: after ForceCloseReason at 136, three padding bytes place it at 140.
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    // BusinessUnit spans 144 to 164, and three padding bytes place this int at 168.
    TThostFtdcRequestIDType RequestID;
    TThostFtdcBoolType UserForceClose;
    // Ends at 180. The struct takes the 8-byte alignment of its doubles, so 4 trailing bytes give
    // the asserted 184; the total holds only where double aligns to 8 inside structs.
    TThostFtdcBoolType IsSwapOrder;
};

// Holds every input-order member through RequestID at the same offsets, 0 to 171. It then puts
// OrderLocalID at 172 where the input struct has UserForceClose, and UserForceClose and
// IsSwapOrder come much later. One memcpy between the two is therefore only sound for those first
// 172 bytes.
struct CThostFtdcOrderField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    TThostFtdcTimeConditionType TimeCondition;
    TThostFtdcDateType GTDDate;
    TThostFtdcVolumeConditionType VolumeCondition;
    TThostFtdcVolumeType MinVolume;
    TThostFtdcContingentConditionType ContingentCondition;
    TThostFtdcPriceType StopPrice;
    TThostFtdcForceCloseReasonType ForceCloseReason;
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcInstallIDType InstallID;
    // Submit status and OrderStatus are separate one-byte fields with separate code sets.
    TThostFtdcOrderSubmitStatusType OrderSubmitStatus;
    TThostFtdcSequenceNoType NotifySequence;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcOrderSourceType OrderSource;
    TThostFtdcOrderStatusType OrderStatus;
    TThostFtdcOrderTypeType OrderType;
    TThostFtdcVolumeType VolumeTraded;
    TThostFtdcVolumeType VolumeTotal;
    TThostFtdcDateType InsertDate;
    TThostFtdcTimeType InsertTime;
    TThostFtdcTimeType ActiveTime;
    TThostFtdcTimeType SuspendTime;
    TThostFtdcTimeType UpdateTime;
    TThostFtdcTimeType CancelTime;
    TThostFtdcTraderIDType ActiveTraderID;
    TThostFtdcParticipantIDType ClearingPartID;
    TThostFtdcSequenceNoType SequenceNo;
    // FrontID and SessionID, with OrderRef, are also members of CThostFtdcInputOrderActionField,
    // as are ExchangeID and OrderSysID, so those can be filled from a received order.
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcProductInfoType UserProductInfo;
    // 80 bytes of GBK text, NUL-terminated only when shorter.
    TThostFtdcErrorMsgType StatusMsg;
    TThostFtdcBoolType UserForceClose;
    TThostFtdcUserIDType ActiveUserID;
    TThostFtdcSequenceNoType BrokerOrderSeq;
    TThostFtdcOrderSysIDType RelativeOrderSysID;
    TThostFtdcVolumeType ZCETotalTradedVolume;
    TThostFtdcBoolType IsSwapOrder;
};

// OrderActionRef sits at 24 and, after 3 padding bytes, RequestID at 44. FrontID is at 48,
// SessionID at 52, ExchangeID at 56 to 64 and OrderSysID at 65 to 85, with ActionFlag at 86. One
// padding byte puts LimitPrice at 88, then VolumeChange at 96, UserID at 100 to 115 and
// InstrumentID at 116 to 146. Rounding to 8 gives 152 bytes.
struct CThostFtdcInputOrderActionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    // An int, while the OrderRef next to it is text.
    TThostFtdcOrderActionRefType OrderActionRef;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    // Takes the action codes, which define only '0' and '3'.
    TThostFtdcActionFlagType ActionFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeChange;
    TThostFtdcUserIDType UserID;
    TThostFtdcInstrumentIDType InstrumentID;
};

// Shares the first twelve members, BrokerID through VolumeChange, with the input action at offsets
// 0 to 99. ActionDate then stands where the input has UserID, and UserID and InstrumentID move
// toward the end.
struct CThostFtdcOrderActionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcOrderActionRefType OrderActionRef;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcActionFlagType ActionFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeChange;
    TThostFtdcDateType ActionDate;
    TThostFtdcTimeType ActionTime;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcOrderLocalIDType ActionLocalID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcBusinessUnitType BusinessUnit;
    // Uses the lowercase action-status codes 'a' to 'c'.
    TThostFtdcOrderActionStatusType OrderActionStatus;
    TThostFtdcUserIDType UserID;
    TThostFtdcErrorMsgType StatusMsg;
    TThostFtdcInstrumentIDType InstrumentID;
};

// All 192 bytes before Price are chars, so the double lands at 192 with no padding.
struct CThostFtdcTradeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcTradeIDType TradeID;
    TThostFtdcDirectionType Direction;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcTradingRoleType TradingRole;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    // A single offset code and a single hedge code, where orders carry five-byte arrays; one
    // element of an order's array, not the array, fits here.
    TThostFtdcOffsetFlagType OffsetFlag;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcPriceType Price;
    TThostFtdcVolumeType Volume;
    TThostFtdcDateType TradeDate;
    TThostFtdcTimeType TradeTime;
    TThostFtdcTradeTypeType TradeType;
    TThostFtdcPriceSourceType PriceSource;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcParticipantIDType ClearingPartID;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcSequenceNoType SequenceNo;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcSequenceNoType BrokerOrderSeq;
    // Two codes, '0' and '1'.
    TThostFtdcTradeSourceType TradeSource;
};

// Shares twenty-two members with the input order, through UserForceClose at offsets 0 to 175, then
// adds ExchangeID at 176.
struct CThostFtdcParkedOrderField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    TThostFtdcTimeConditionType TimeCondition;
    TThostFtdcDateType GTDDate;
    TThostFtdcVolumeConditionType VolumeCondition;
    TThostFtdcVolumeType MinVolume;
    TThostFtdcContingentConditionType ContingentCondition;
    TThostFtdcPriceType StopPrice;
    TThostFtdcForceCloseReasonType ForceCloseReason;
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcBoolType UserForceClose;
    TThostFtdcExchangeIDType ExchangeID;
    // A 13-byte text identifier, like ParkedOrderActionID.
    TThostFtdcParkedOrderIDType ParkedOrderID;
    TThostFtdcUserTypeType UserType;
    // Takes the parked-status codes; the record carries its own ErrorID and ErrorMsg.
    TThostFtdcParkedOrderStatusType Status;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
    TThostFtdcBoolType IsSwapOrder;
};

// Shares all fourteen input-action members, through InstrumentID at 116 to 146, then adds
// ParkedOrderActionID at 147.
struct CThostFtdcParkedOrderActionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcOrderActionRefType OrderActionRef;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcActionFlagType ActionFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeChange;
    TThostFtdcUserIDType UserID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcParkedOrderActionIDType ParkedOrderActionID;
    TThostFtdcUserTypeType UserType;
    TThostFtdcParkedOrderStatusType Status;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

// All chars: 11+13+13 = 37 bytes.
struct CThostFtdcRemoveParkedOrderField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcParkedOrderIDType ParkedOrderID;
};

// The same shape with the action identifier, also 37 bytes.
struct CThostFtdcRemoveParkedOrderActionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcParkedOrderActionIDType ParkedOrderActionID;
};

// 55 bytes of text and three one-byte codes end at 58; two padding bytes put MaxVolume at 60, for
// a size of 64.
struct CThostFtdcQueryMaxOrderVolumeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcDirectionType Direction;
    TThostFtdcOffsetFlagType OffsetFlag;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcVolumeType MaxVolume;
};

// All chars: 11+13+9+9 = 42 bytes.
struct CThostFtdcSettlementInfoConfirmField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcDateType ConfirmDate;
    TThostFtdcTimeType ConfirmTime;
};

// Matches the order struct through ZCETotalTradedVolume, then inserts ErrorID and ErrorMsg before
// IsSwapOrder, so IsSwapOrder sits at a different offset in the two.
struct CThostFtdcErrorConditionalOrderField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    TThostFtdcTimeConditionType TimeCondition;
    TThostFtdcDateType GTDDate;
    TThostFtdcVolumeConditionType VolumeCondition;
    TThostFtdcVolumeType MinVolume;
    TThostFtdcContingentConditionType ContingentCondition;
    TThostFtdcPriceType StopPrice;
    TThostFtdcForceCloseReasonType ForceCloseReason;
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcOrderSubmitStatusType OrderSubmitStatus;
    TThostFtdcSequenceNoType NotifySequence;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcOrderSourceType OrderSource;
    TThostFtdcOrderStatusType OrderStatus;
    TThostFtdcOrderTypeType OrderType;
    TThostFtdcVolumeType VolumeTraded;
    TThostFtdcVolumeType VolumeTotal;
    TThostFtdcDateType InsertDate;
    TThostFtdcTimeType InsertTime;
    TThostFtdcTimeType ActiveTime;
    TThostFtdcTimeType SuspendTime;
    TThostFtdcTimeType UpdateTime;
    TThostFtdcTimeType CancelTime;
    TThostFtdcTraderIDType ActiveTraderID;
    TThostFtdcParticipantIDType ClearingPartID;
    TThostFtdcSequenceNoType SequenceNo;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcProductInfoType UserProductInfo;
    TThostFtdcErrorMsgType StatusMsg;
    TThostFtdcBoolType UserForceClose;
    TThostFtdcUserIDType ActiveUserID;
    TThostFtdcSequenceNoType BrokerOrderSeq;
    TThostFtdcOrderSysIDType RelativeOrderSysID;
    TThostFtdcVolumeType ZCETotalTradedVolume;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
    TThostFtdcBoolType IsSwapOrder;
};

// ---- queries ---------------------------------------------------------------

struct CThostFtdcQryOrderField {
    // Every member is a char array, so the size is a plain sum: 11+13+31+9+21+9+9 = 103.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcTimeType InsertTimeStart;
    TThostFtdcTimeType InsertTimeEnd;
};

// TradeID replaces OrderSysID at the same 21-byte width, so this struct is also 103 bytes.
struct CThostFtdcQryTradeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcTradeIDType TradeID;
    TThostFtdcTimeType TradeTimeStart;
    TThostFtdcTimeType TradeTimeEnd;
};

// 11+13+31 = 55 bytes, the asserted size.
struct CThostFtdcQryInvestorPositionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
};

// 11+13 = 24 bytes, the asserted size. The investor, settlement-confirm, account-key,
// trading-notice and trading-params queries have the same two members and layout.
struct CThostFtdcQryTradingAccountField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

struct CThostFtdcQryInvestorField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

// 11+13+9+11 = 44 bytes of text, then one client-type code, 45 in all.
struct CThostFtdcQryTradingCodeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcClientIDTypeType ClientIDType;
};

// The 55 bytes of text put HedgeFlag at 55, for a size of 56.
struct CThostFtdcQryInstrumentMarginRateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcHedgeFlagType HedgeFlag;
};

struct CThostFtdcQryInstrumentCommissionRateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
};

// A single 9-byte text, so the struct is 9 bytes.
struct CThostFtdcQryExchangeField {
    TThostFtdcExchangeIDType ExchangeID;
};

struct CThostFtdcQryInstrumentField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    // Declared with the instrument width rather than ProductIDType; both are 31 bytes, so the
    // layout is 9+31+9+31 = 80 either way.
    TThostFtdcInstrumentIDType ProductID;
};

// 31 bytes, the same layout as CThostFtdcSpecificInstrumentField.
struct CThostFtdcQryDepthMarketDataField {
    TThostFtdcInstrumentIDType InstrumentID;
};

struct CThostFtdcQrySettlementInfoField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcDateType TradingDay;
};

// 4+5 = 9 bytes.
struct CThostFtdcQryTransferBankField {
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBrchID;
};

// The same three members and 55-byte layout as the position query.
struct CThostFtdcQryInvestorPositionDetailField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
};

struct CThostFtdcQryNoticeField {
    TThostFtdcBrokerIDType BrokerID;
};

struct CThostFtdcQrySettlementInfoConfirmField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

struct CThostFtdcQryInvestorPositionCombineDetailField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType CombInstrumentID;
};

struct CThostFtdcQryCFMMCTradingAccountKeyField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

struct CThostFtdcQryEWarrantOffsetField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentIDType InstrumentID;
};

// 11+13+4 = 28 bytes.
struct CThostFtdcQryTransferSerialField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcBankIDType BankID;
};

// The same members and 28-byte layout as the transfer-serial query.
struct CThostFtdcQryAccountregisterField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcBankIDType BankID;
};

// 11+4+5 = 20 bytes.
struct CThostFtdcQryContractBankField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBrchID;
};

// 11+13+31+9 = 64 bytes, the same layout as the parked-action query below.
struct CThostFtdcQryParkedOrderField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
};

struct CThostFtdcQryParkedOrderActionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
};

struct CThostFtdcQryTradingNoticeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

struct CThostFtdcQryBrokerTradingParamsField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

// 11+9+31 = 51 bytes.
struct CThostFtdcQryBrokerTradingAlgosField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentIDType InstrumentID;
};

// ---- query answers ---------------------------------------------------------

struct CThostFtdcTradingAccountField {
    // The 24 bytes of text are a multiple of 8, so the 21 doubles that follow take 24 to 191 with
    // no padding. TradingDay ends at 201 and three padding bytes put SettlementID at 204. The last
    // six doubles run from 208 to 255, for a size of 256.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountIDType AccountID;
    // Money is double, so totals built from these members carry binary rounding.
    TThostFtdcMoneyType PreMortgage;
    TThostFtdcMoneyType PreCredit;
    TThostFtdcMoneyType PreDeposit;
    TThostFtdcMoneyType PreBalance;
    TThostFtdcMoneyType PreMargin;
    TThostFtdcMoneyType InterestBase;
    TThostFtdcMoneyType Interest;
    TThostFtdcMoneyType Deposit;
    TThostFtdcMoneyType Withdraw;
    TThostFtdcMoneyType FrozenMargin;
    TThostFtdcMoneyType FrozenCash;
    TThostFtdcMoneyType FrozenCommission;
    TThostFtdcMoneyType CurrMargin;
    TThostFtdcMoneyType CashIn;
    TThostFtdcMoneyType Commission;
    TThostFtdcMoneyType CloseProfit;
    TThostFtdcMoneyType PositionProfit;
    TThostFtdcMoneyType Balance;
    TThostFtdcMoneyType Available;
    TThostFtdcMoneyType WithdrawQuota;
    TThostFtdcMoneyType Reserve;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcMoneyType Credit;
    TThostFtdcMoneyType Mortgage;
    TThostFtdcMoneyType ExchangeMargin;
    TThostFtdcMoneyType DeliveryMargin;
    TThostFtdcMoneyType ExchangeDeliveryMargin;
    TThostFtdcMoneyType ReserveBalance;
};

// 55 bytes of text plus three codes reach 58, and two padding bytes put YdPosition at 60. The four
// ints end at 76, so four padding bytes put LongFrozenAmount at 80.
struct CThostFtdcInvestorPositionField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcPosiDirectionType PosiDirection;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcPositionDateType PositionDate;
    TThostFtdcVolumeType YdPosition;
    TThostFtdcVolumeType Position;
    TThostFtdcVolumeType LongFrozen;
    TThostFtdcVolumeType ShortFrozen;
    TThostFtdcMoneyType LongFrozenAmount;
    TThostFtdcMoneyType ShortFrozenAmount;
    TThostFtdcVolumeType OpenVolume;
    TThostFtdcVolumeType CloseVolume;
    TThostFtdcMoneyType OpenAmount;
    TThostFtdcMoneyType CloseAmount;
    TThostFtdcMoneyType PositionCost;
    TThostFtdcMoneyType PreMargin;
    TThostFtdcMoneyType UseMargin;
    TThostFtdcMoneyType FrozenMargin;
    TThostFtdcMoneyType FrozenCash;
    TThostFtdcMoneyType FrozenCommission;
    TThostFtdcMoneyType CashIn;
    TThostFtdcMoneyType Commission;
    TThostFtdcMoneyType CloseProfit;
    TThostFtdcMoneyType PositionProfit;
    TThostFtdcPriceType PreSettlementPrice;
    TThostFtdcPriceType SettlementPrice;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcMoneyType OpenCost;
    TThostFtdcMoneyType ExchangeMargin;
    TThostFtdcVolumeType CombPosition;
    TThostFtdcVolumeType CombLongFrozen;
    TThostFtdcVolumeType CombShortFrozen;
    TThostFtdcMoneyType CloseProfitByDate;
    TThostFtdcMoneyType CloseProfitByTrade;
    TThostFtdcVolumeType TodayPosition;
    TThostFtdcRatioType MarginRateByMoney;
    TThostFtdcRatioType MarginRateByVolume;
};

// InvestorGroupID, CommModelID and MarginModelID use the 13-byte investor width. IsActive sits at
// 172 after two padding bytes, and the struct ends at 394, rounded to 396.
struct CThostFtdcInvestorField {
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorGroupID;
    TThostFtdcPartyNameType InvestorName;
    TThostFtdcIdCardTypeType IdentifiedCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcBoolType IsActive;
    TThostFtdcTelephoneType Telephone;
    TThostFtdcAddressType Address;
    TThostFtdcDateType OpenDate;
    TThostFtdcMobileType Mobile;
    TThostFtdcInvestorIDType CommModelID;
    TThostFtdcInvestorIDType MarginModelID;
};

// 13+11+9+11 = 44 bytes of text put IsActive at 44 and ClientIDType at 48, for a size of 52.
struct CThostFtdcTradingCodeField {
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcBoolType IsActive;
    TThostFtdcClientIDTypeType ClientIDType;
};

// Text and codes end at 57, so seven padding bytes align the first double to 64. The four ratios
// run to 95, IsRelative sits at 96, and the size is 104.
struct CThostFtdcInstrumentMarginRateField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcInvestorRangeType InvestorRange;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcRatioType LongMarginRatioByMoney;
    // The by-volume members are typed Money and the by-money members Ratio; both are double, so
    // the layout is unaffected.
    TThostFtdcMoneyType LongMarginRatioByVolume;
    TThostFtdcRatioType ShortMarginRatioByMoney;
    TThostFtdcMoneyType ShortMarginRatioByVolume;
    TThostFtdcBoolType IsRelative;
};

// The 56 bytes of text and code are a multiple of 8, so the six doubles take 56 to 103 and the
// size is 104.
struct CThostFtdcInstrumentCommissionRateField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcInvestorRangeType InvestorRange;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcRatioType OpenRatioByMoney;
    TThostFtdcRatioType OpenRatioByVolume;
    TThostFtdcRatioType CloseRatioByMoney;
    TThostFtdcRatioType CloseRatioByVolume;
    TThostFtdcRatioType CloseTodayRatioByMoney;
    TThostFtdcRatioType CloseTodayRatioByVolume;
};

// 9+61+1 = 71 bytes.
struct CThostFtdcExchangeField {
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeNameType ExchangeName;
    TThostFtdcExchangePropertyType ExchangeProperty;
};

struct CThostFtdcInstrumentField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentNameType InstrumentName;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcInstrumentIDType ProductID;
    TThostFtdcProductClassType ProductClass;
    TThostFtdcYearType DeliveryYear;
    TThostFtdcMonthType DeliveryMonth;
    TThostFtdcVolumeType MaxMarketOrderVolume;
    TThostFtdcVolumeType MinMarketOrderVolume;
    TThostFtdcVolumeType MaxLimitOrderVolume;
    TThostFtdcVolumeType MinLimitOrderVolume;
    // An int multiplier, while PriceTick is a double.
    TThostFtdcVolumeMultipleType VolumeMultiple;
    // Testing whether a price lies on this grid by division or fmod meets binary rounding, since a
    // value such as 0.1 is not exact.
    TThostFtdcPriceType PriceTick;
    TThostFtdcDateType CreateDate;
    TThostFtdcDateType OpenDate;
    TThostFtdcDateType ExpireDate;
    TThostFtdcDateType StartDelivDate;
    TThostFtdcDateType EndDelivDate;
    TThostFtdcInstLifePhaseType InstLifePhase;
    TThostFtdcBoolType IsTrading;
    TThostFtdcPositionTypeType PositionType;
    TThostFtdcPositionDateTypeType PositionDateType;
    TThostFtdcRatioType LongMarginRatio;
    TThostFtdcRatioType ShortMarginRatio;
    TThostFtdcMaxMarginSideAlgorithmType MaxMarginSideAlgorithm;
};

// TradingDay takes 0 to 8, three padding bytes put SettlementID at 12, and the text runs to 39.
// SequenceNo sits at 40 and Content at 44 to 544, for a size of 548.
struct CThostFtdcSettlementInfoField {
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcSequenceNoType SequenceNo;
    // Text cut at a byte count can split a two-byte GBK character, so pieces of text are joined as
    // bytes before decoding.
    TThostFtdcContentType Content;
};

// 4+5+101 = 110 bytes, then IsActive at 112 after two padding bytes, 116 in all.
struct CThostFtdcTransferBankField {
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBrchID;
    TThostFtdcBankNameType BankName;
    TThostFtdcBoolType IsActive;
};

struct CThostFtdcInvestorPositionDetailField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcDirectionType Direction;
    TThostFtdcDateType OpenDate;
    TThostFtdcTradeIDType TradeID;
    TThostFtdcVolumeType Volume;
    TThostFtdcPriceType OpenPrice;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcTradeTypeType TradeType;
    TThostFtdcInstrumentIDType CombInstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcMoneyType CloseProfitByDate;
    TThostFtdcMoneyType CloseProfitByTrade;
    TThostFtdcMoneyType PositionProfitByDate;
    TThostFtdcMoneyType PositionProfitByTrade;
    TThostFtdcMoneyType Margin;
    TThostFtdcMoneyType ExchMargin;
    TThostFtdcRatioType MarginRateByMoney;
    TThostFtdcRatioType MarginRateByVolume;
    TThostFtdcPriceType LastSettlementPrice;
    TThostFtdcPriceType SettlementPrice;
    TThostFtdcVolumeType CloseVolume;
    TThostFtdcMoneyType CloseAmount;
};

// All chars: 11+501+3 = 515 bytes.
struct CThostFtdcNoticeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcContentType Content;
    TThostFtdcSequenceLabelType SequenceLabel;
};

struct CThostFtdcInvestorPositionCombineDetailField {
    TThostFtdcDateType TradingDay;
    TThostFtdcDateType OpenDate;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcTradeIDType ComTradeID;
    TThostFtdcTradeIDType TradeID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcDirectionType Direction;
    TThostFtdcVolumeType TotalAmt;
    TThostFtdcMoneyType Margin;
    TThostFtdcMoneyType ExchMargin;
    TThostFtdcRatioType MarginRateByMoney;
    TThostFtdcRatioType MarginRateByVolume;
    TThostFtdcLegIDType LegID;
    TThostFtdcLegMultipleType LegMultiple;
    TThostFtdcInstrumentIDType CombInstrumentID;
    TThostFtdcTradeGroupIDType TradeGroupID;
};

// 35 bytes of text, KeyID at 36 after one padding byte, and CurrentKey at 40 to 60, rounded to 64.
struct CThostFtdcCFMMCTradingAccountKeyField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcSequenceNoType KeyID;
    TThostFtdcCFMMCKeyType CurrentKey;
};

// The text ends at 73, Direction sits at 73 and HedgeFlag at 74, and one padding byte puts Volume
// at 76, for a size of 80.
struct CThostFtdcEWarrantOffsetField {
    TThostFtdcDateType TradingDay;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcDirectionType Direction;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcVolumeType Volume;
};

// PlateSerial is an int at offset 0, ahead of the text fields.
struct CThostFtdcTransferSerialField {
    TThostFtdcPlateSerialType PlateSerial;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcDateType TradingDay;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcFutureAccTypeType FutureAccType;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCurrencyIDType CurrencyID;
    // The amount and the two fees are doubles, with the same rounding caveat as the account money
    // fields.
    TThostFtdcTradeAmountType TradeAmount;
    TThostFtdcCustFeeType CustFee;
    TThostFtdcFutureFeeType BrokerFee;
    TThostFtdcAvailabilityFlagType AvailabilityFlag;
    TThostFtdcOperatorCodeType OperatorCode;
    TThostFtdcBankAccountType BankNewAccount;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

struct CThostFtdcAccountregisterField {
    TThostFtdcTradeDateType TradeDay;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcOpenOrDestroyType OpenOrDestroy;
    TThostFtdcTradeDateType RegDate;
    TThostFtdcTradeDateType OutDate;
    // TID is an int placed after the char fields, so it aligns to a multiple of 4.
    TThostFtdcTIDType TID;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccTypeType BankAccType;
};

// All chars: 11+4+5+101 = 121 bytes.
struct CThostFtdcContractBankField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBrchID;
    TThostFtdcBankNameType BankName;
};

// The text and range code end at 25, so one padding byte puts SequenceSeries at 26. UserID and
// SendTime end at 53 and SequenceNo sits at 56; FieldContent ends at 561, rounded to 564.
struct CThostFtdcTradingNoticeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorRangeType InvestorRange;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcSequenceSeriesType SequenceSeries;
    TThostFtdcUserIDType UserID;
    TThostFtdcTimeType SendTime;
    TThostFtdcSequenceNoType SequenceNo;
    TThostFtdcContentType FieldContent;
};

// All one-byte: 11+13+3 = 27 bytes.
struct CThostFtdcBrokerTradingParamsField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcMarginPriceTypeType MarginPriceType;
    TThostFtdcAlgorithmType Algorithm;
    TThostFtdcIncludeCloseProfitType AvailIncludeCloseProfit;
};

// All one-byte: 11+9+31+3 = 54 bytes.
struct CThostFtdcBrokerTradingAlgosField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcHandlePositionAlgoIDType HandlePositionAlgoID;
    TThostFtdcFindMarginRateAlgoIDType FindMarginRateAlgoID;
    TThostFtdcHandleTradingAccountAlgoIDType HandleTradingAccountAlgoID;
};

// ---- returns ---------------------------------------------------------------

struct CThostFtdcInstrumentStatusField {
    // The text ends at 80, where InstrumentStatus sits. TradingSegmentSN is at 84 after padding,
    // EnterTime at 88 to 96 and EnterReason at 97, for a size of 100.
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcSettlementGroupIDType SettlementGroupID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcInstrumentStatusType InstrumentStatus;
    TThostFtdcTradingSegmentSNType TradingSegmentSN;
    TThostFtdcTimeType EnterTime;
    TThostFtdcInstStatusEnterReasonType EnterReason;
};

// The same members as CThostFtdcTradingNoticeField minus InvestorRange and UserID, but in another
// order: SequenceSeries at 534 and SequenceNo at 536, for a size of 540. Copying between the two
// goes member by member.
struct CThostFtdcTradingNoticeInfoField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcTimeType SendTime;
    TThostFtdcContentType FieldContent;
    TThostFtdcSequenceSeriesType SequenceSeries;
    TThostFtdcSequenceNoType SequenceNo;
};

// ---- bank and futures transfers --------------------------------------------

struct CThostFtdcReqTransferField {
    // CThostFtdcRspTransferField repeats every member here in the same order, through
    // TransferStatus, and only appends ErrorID and ErrorMsg.
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcDateType TradingDay;
    TThostFtdcPlateSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    // InstallID comes before FutureSerial here. The query-account structs put FutureSerial first,
    // so copying between them by position swaps the two ints.
    TThostFtdcInstallIDType InstallID;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    // Doubles, like the fee members that follow.
    TThostFtdcTradeAmountType TradeAmount;
    TThostFtdcTradeAmountType FutureFetchAmount;
    TThostFtdcFeePayFlagType FeePayFlag;
    TThostFtdcCustFeeType CustFee;
    TThostFtdcFutureFeeType BrokerFee;
    TThostFtdcAddInfoType Message;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
    TThostFtdcTransferStatusType TransferStatus;
};

// Identical to the transfer request up to TransferStatus, then ErrorID and ErrorMsg.
struct CThostFtdcRspTransferField {
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcDateType TradingDay;
    TThostFtdcPlateSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcTradeAmountType TradeAmount;
    TThostFtdcTradeAmountType FutureFetchAmount;
    TThostFtdcFeePayFlagType FeePayFlag;
    TThostFtdcCustFeeType CustFee;
    TThostFtdcFutureFeeType BrokerFee;
    TThostFtdcAddInfoType Message;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
    TThostFtdcTransferStatusType TransferStatus;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

// Matches the transfer request through Password, then swaps FutureSerial and InstallID. After
// CurrencyID it has Digest where the transfer has the amount, fee and Message members, so the
// offsets diverge from there.
struct CThostFtdcReqQueryAccountField {
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcDateType TradingDay;
    TThostFtdcPlateSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
};

// The members of the query-account request in the same order, followed by BankUseAmount,
// BankFetchAmount, ErrorID and ErrorMsg.
struct CThostFtdcNotifyQueryAccountField {
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcDateType TradingDay;
    TThostFtdcPlateSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
    TThostFtdcTradeAmountType BankUseAmount;
    TThostFtdcTradeAmountType BankFetchAmount;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

// ---- market data -----------------------------------------------------------

struct CThostFtdcSpecificInstrumentField {
    // One 31-byte text, the asserted size.
    TThostFtdcInstrumentIDType InstrumentID;
};

// 80 bytes of text put LastPrice at 80. Seven doubles end at 136, Volume takes 136 to 139, and
// four padding bytes align Turnover to 144. The doubles continue to 207, UpdateTime ends at 217
// and UpdateMillisec sits at 220, so the book starts at 224.
struct CThostFtdcDepthMarketDataField {
    TThostFtdcDateType TradingDay;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcPriceType LastPrice;
    TThostFtdcPriceType PreSettlementPrice;
    TThostFtdcPriceType PreClosePrice;
    TThostFtdcLargeVolumeType PreOpenInterest;
    TThostFtdcPriceType OpenPrice;
    TThostFtdcPriceType HighestPrice;
    TThostFtdcPriceType LowestPrice;
    // An int, while OpenInterest and PreOpenInterest are doubles.
    TThostFtdcVolumeType Volume;
    TThostFtdcMoneyType Turnover;
    TThostFtdcLargeVolumeType OpenInterest;
    TThostFtdcPriceType ClosePrice;
    TThostFtdcPriceType SettlementPrice;
    TThostFtdcPriceType UpperLimitPrice;
    TThostFtdcPriceType LowerLimitPrice;
    TThostFtdcRatioType PreDelta;
    TThostFtdcRatioType CurrDelta;
    TThostFtdcTimeType UpdateTime;
    // A separate int beside UpdateTime, so sub-second ordering needs both members.
    TThostFtdcMillisecType UpdateMillisec;
    // Each price and volume pair takes 16 bytes: an 8-byte price, a 4-byte volume and 4 padding
    // bytes. The ten pairs run from 224 to 383. They are separate named members, not an array, so
    // the language does not define stepping a pointer from one level to the next.
    TThostFtdcPriceType BidPrice1;
    TThostFtdcVolumeType BidVolume1;
    TThostFtdcPriceType AskPrice1;
    TThostFtdcVolumeType AskVolume1;
    TThostFtdcPriceType BidPrice2;
    TThostFtdcVolumeType BidVolume2;
    TThostFtdcPriceType AskPrice2;
    TThostFtdcVolumeType AskVolume2;
    TThostFtdcPriceType BidPrice3;
    TThostFtdcVolumeType BidVolume3;
    TThostFtdcPriceType AskPrice3;
    TThostFtdcVolumeType AskVolume3;
    TThostFtdcPriceType BidPrice4;
    TThostFtdcVolumeType BidVolume4;
    TThostFtdcPriceType AskPrice4;
    TThostFtdcVolumeType AskVolume4;
    TThostFtdcPriceType BidPrice5;
    TThostFtdcVolumeType BidVolume5;
    TThostFtdcPriceType AskPrice5;
    TThostFtdcVolumeType AskVolume5;
    TThostFtdcPriceType AveragePrice;
    // AveragePrice at 384 and ActionDay at 392 to 400 end the struct at 401, and 8-byte alignment
    // rounds it to 408.
    TThostFtdcDateType ActionDay;
};

// The sizes that the other side of every boundary relies on.
#ifdef __cplusplus
static_assert(sizeof(CThostFtdcReqUserLoginField) == 188, "user login request layout");
// These checks exist only in C++ builds, so a C compiler does not verify the sizes. 184 follows
// from the trace at IsSwapOrder: padding at 119, 125 to 127, 137 to 139, 165 to 167 and 180 to
// 183.
static_assert(sizeof(CThostFtdcInputOrderField) == 184, "input order layout");
// 11 + 13 = 24 with no padding.
static_assert(sizeof(CThostFtdcQryTradingAccountField) == 24, "trading account query layout");
// 11 + 13 + 31 = 55 with no padding.
static_assert(sizeof(CThostFtdcQryInvestorPositionField) == 55, "investor position query layout");
// 4 + 81 = 85, rounded up to int alignment as 88.
static_assert(sizeof(CThostFtdcRspInfoField) == 88, "response info layout");
// A single 31-byte char array.
static_assert(sizeof(CThostFtdcSpecificInstrumentField) == 31, "specific instrument layout");
// 11 + 16 = 27 with no padding.
static_assert(sizeof(CThostFtdcUserLogoutField) == 27, "user logout layout");
#endif

#endif  // THOST_FTDC_USER_API_STRUCT_H
