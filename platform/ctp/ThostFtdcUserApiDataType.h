// Data types and constant values of the CTP trader and market-data API.
//
// Our own stand-in, written to the published API (the version whose user login
// request is 188 bytes long and whose input order is 184 bytes long), so that
// code written against the vendor SDK builds unchanged against it. Text types
// are fixed-width char arrays holding GBK text; a field that is filled to its
// full width carries no terminating NUL.
#ifndef THOST_FTDC_USER_API_DATA_TYPE_H
#define THOST_FTDC_USER_API_DATA_TYPE_H

// A plain enum: its three names sit in the enclosing scope and take the values 0, 1 and 2, the
// last two by implicit increment, and each converts silently to int.
enum THOST_TE_RESUME_TYPE {
    THOST_TERT_RESTART = 0,  // the whole flow of the trading day
    THOST_TERT_RESUME,       // what this API object has not yet received
    THOST_TERT_QUICK         // only what is published after the login
};

// ---- identifiers and names -------------------------------------------------
typedef char TThostFtdcTraderIDType[21];
// The array bound is the field's byte width. Up to 12 characters leave room for a NUL, and 13 fill
// it with none, so reads stop at sizeof, as with strnlen(f, sizeof f). As a parameter the type
// decays to char*, so sizeof there yields the pointer size. Arrays cannot be assigned with =, so
// fields are filled with memcpy or a bounded string copy.
typedef char TThostFtdcInvestorIDType[13];
typedef char TThostFtdcBrokerIDType[11];
typedef char TThostFtdcBrokerAbbrType[9];
// GBK stores each Chinese character in two bytes, so the 80 usable bytes hold at most 40 of them.
// Cutting text to a byte count can split a character in half.
typedef char TThostFtdcBrokerNameType[81];
typedef char TThostFtdcExchangeInstIDType[31];
typedef char TThostFtdcOrderRefType[13];
typedef char TThostFtdcParticipantIDType[11];
// 16 bytes: 15 characters plus NUL, or 16 with none.
typedef char TThostFtdcUserIDType[16];
typedef char TThostFtdcPasswordType[41];
typedef char TThostFtdcClientIDType[11];
// The same 31-byte width as ExchangeInstIDType, OldInstrumentIDType and ProductIDType, so text
// moves between these fields without truncation.
typedef char TThostFtdcInstrumentIDType[31];
typedef char TThostFtdcInstrumentNameType[21];
typedef char TThostFtdcSettlementGroupIDType[9];
typedef char TThostFtdcOrderSysIDType[21];
typedef char TThostFtdcExchangeIDType[9];
typedef char TThostFtdcExchangeNameType[61];
typedef char TThostFtdcExchangeAbbrType[9];
typedef char TThostFtdcMarketIDType[31];
typedef char TThostFtdcTradeIDType[21];
typedef char TThostFtdcOrderLocalIDType[13];
typedef char TThostFtdcPartyNameType[81];
typedef char TThostFtdcIdentifiedCardNoType[51];
typedef char TThostFtdcTelephoneType[41];
typedef char TThostFtdcAddressType[101];
typedef char TThostFtdcMobileType[41];
typedef char TThostFtdcAccountIDType[13];
typedef char TThostFtdcBusinessUnitType[21];
typedef char TThostFtdcProductInfoType[11];
typedef char TThostFtdcProtocolInfoType[11];
// A colon-separated MAC text of 17 characters fits with its NUL.
typedef char TThostFtdcMacAddressType[21];
typedef char TThostFtdcIPAddressType[16];
typedef char TThostFtdcAuthCodeType[17];
typedef char TThostFtdcSystemNameType[41];
// The 81-byte width of every status and error message in the structs.
typedef char TThostFtdcErrorMsgType[81];
// The widest text type here: 500 bytes of GBK, at most 250 Chinese characters, with a NUL only
// when shorter.
typedef char TThostFtdcContentType[501];
// Two characters plus NUL.
typedef char TThostFtdcSequenceLabelType[3];
typedef char TThostFtdcCFMMCKeyType[21];
typedef char TThostFtdcParkedOrderIDType[13];
typedef char TThostFtdcParkedOrderActionIDType[13];
// Eight characters plus NUL. TimeType on the next line has the same width, so an eight-character
// date or time keeps its terminator.
typedef char TThostFtdcDateType[9];
typedef char TThostFtdcTimeType[9];
typedef char TThostFtdcOldInstrumentIDType[31];
typedef char TThostFtdcProductIDType[31];

// ---- bank and futures transfers ------------------------------------------
typedef char TThostFtdcTradeCodeType[7];
// Three characters plus NUL, the same width as CurrencyIDType, which fits a three-letter code.
typedef char TThostFtdcBankIDType[4];
typedef char TThostFtdcBankBrchIDType[5];
typedef char TThostFtdcBankNameType[101];
typedef char TThostFtdcFutureBranchIDType[31];
typedef char TThostFtdcTradeDateType[9];
typedef char TThostFtdcTradeTimeType[9];
typedef char TThostFtdcBankSerialType[13];
typedef char TThostFtdcIndividualNameType[51];
typedef char TThostFtdcBankAccountType[41];
typedef char TThostFtdcCurrencyIDType[4];
typedef char TThostFtdcAddInfoType[129];
// 35 characters plus NUL.
typedef char TThostFtdcDigestType[36];
typedef char TThostFtdcDeviceIDType[3];
typedef char TThostFtdcBankCodingForFutureType[33];
typedef char TThostFtdcOperNoType[17];
typedef char TThostFtdcOperatorCodeType[17];
// Serials of this kind are ints, while BankSerialType is char[13], so matching one against the
// other needs a conversion.
typedef int TThostFtdcPlateSerialType;
typedef int TThostFtdcFutureSerialType;
typedef int TThostFtdcTIDType;
// Binary floating point: an amount such as 0.1 is not exact, so sums and comparisons need rounding
// to the currency's smallest unit or a tolerance.
typedef double TThostFtdcTradeAmountType;
typedef double TThostFtdcCustFeeType;
typedef double TThostFtdcFutureFeeType;
// A single char, not an array, holding one code from the macros at the end of this file; it has no
// terminator.
typedef char TThostFtdcLastFragmentType;
typedef char TThostFtdcCustTypeType;
typedef char TThostFtdcBankAccTypeType;
typedef char TThostFtdcFutureAccTypeType;
typedef char TThostFtdcYesNoIndicatorType;
typedef char TThostFtdcFeePayFlagType;
typedef char TThostFtdcPwdFlagType;
typedef char TThostFtdcTransferStatusType;
typedef char TThostFtdcAvailabilityFlagType;
typedef char TThostFtdcOpenOrDestroyType;

// ---- numbers ---------------------------------------------------------------
typedef int TThostFtdcBoolType;
// A signed int, so lot counts past INT_MAX overflow; the double LargeVolumeType carries larger
// counts.
typedef int TThostFtdcVolumeType;
typedef int TThostFtdcFrontIDType;
typedef int TThostFtdcSessionIDType;
typedef int TThostFtdcRequestIDType;
typedef int TThostFtdcOrderActionRefType;
typedef int TThostFtdcInstallIDType;
typedef int TThostFtdcSequenceNoType;
typedef int TThostFtdcSettlementIDType;
typedef int TThostFtdcErrorIDType;
typedef int TThostFtdcYearType;
typedef int TThostFtdcMonthType;
typedef int TThostFtdcVolumeMultipleType;
typedef int TThostFtdcMillisecType;
typedef int TThostFtdcTradingSegmentSNType;
typedef int TThostFtdcLegIDType;
typedef int TThostFtdcLegMultipleType;
typedef int TThostFtdcTradeGroupIDType;
// The only two-byte number here; in a struct it aligns to 2, which can leave one padding byte
// after an odd-length char run.
typedef short TThostFtdcSequenceSeriesType;
// These names are all double, so the compiler does not stop a ratio being stored in a price field.
typedef double TThostFtdcPriceType;
typedef double TThostFtdcMoneyType;
// A double holds whole counts exactly up to 2^53, far past int range.
typedef double TThostFtdcLargeVolumeType;
typedef double TThostFtdcRatioType;
typedef double TThostFtdcUnderlyingMultipleType;

// ---- one-character codes ---------------------------------------------------
typedef char TThostFtdcDirectionType;
// The codes are the characters '0' and '1', not the integers 0 and 1. Comparing a Direction field
// with 0 tests for NUL, which a zero-filled struct holds.
#define THOST_FTDC_D_Buy '0'
#define THOST_FTDC_D_Sell '1'

typedef char TThostFtdcOffsetFlagType;
// The codes run '0' to '6'. The same characters are reused by other sets (Buy is also '0'), so a
// bare char does not tell which set it comes from; only the field's type does.
#define THOST_FTDC_OF_Open '0'
#define THOST_FTDC_OF_Close '1'
#define THOST_FTDC_OF_ForceClose '2'
#define THOST_FTDC_OF_CloseToday '3'
#define THOST_FTDC_OF_CloseYesterday '4'
#define THOST_FTDC_OF_ForceOff '5'
#define THOST_FTDC_OF_LocalForceClose '6'
// Five bytes, one offset code per position. Up to four codes leave a NUL, and == on two such
// arrays compares addresses, so elements are compared one by one.
typedef char TThostFtdcCombOffsetFlagType[5];

typedef char TThostFtdcHedgeFlagType;
// The codes start at '1', so a zero-filled field matches none of them.
#define THOST_FTDC_HF_Speculation '1'
#define THOST_FTDC_HF_Arbitrage '2'
#define THOST_FTDC_HF_Hedge '3'
// Same five-byte layout as the offset-flag array, holding the hedge codes above.
typedef char TThostFtdcCombHedgeFlagType[5];

typedef char TThostFtdcOrderPriceTypeType;
// The codes continue past '9' into 'A' to 'F', so they are not decimal digits: 'A' - '0' gives 17,
// not 10.
#define THOST_FTDC_OPT_AnyPrice '1'
#define THOST_FTDC_OPT_LimitPrice '2'
#define THOST_FTDC_OPT_BestPrice '3'
#define THOST_FTDC_OPT_LastPrice '4'
#define THOST_FTDC_OPT_LastPricePlusOneTicks '5'
#define THOST_FTDC_OPT_LastPricePlusTwoTicks '6'
#define THOST_FTDC_OPT_LastPricePlusThreeTicks '7'
#define THOST_FTDC_OPT_AskPrice1 '8'
#define THOST_FTDC_OPT_AskPrice1PlusOneTicks '9'
#define THOST_FTDC_OPT_AskPrice1PlusTwoTicks 'A'
#define THOST_FTDC_OPT_AskPrice1PlusThreeTicks 'B'
#define THOST_FTDC_OPT_BidPrice1 'C'
#define THOST_FTDC_OPT_BidPrice1PlusOneTicks 'D'
#define THOST_FTDC_OPT_BidPrice1PlusTwoTicks 'E'
#define THOST_FTDC_OPT_BidPrice1PlusThreeTicks 'F'

typedef char TThostFtdcTimeConditionType;
// The codes run '1' to '6' with no '0'.
#define THOST_FTDC_TC_IOC '1'
#define THOST_FTDC_TC_GFS '2'
#define THOST_FTDC_TC_GFD '3'
#define THOST_FTDC_TC_GTD '4'
#define THOST_FTDC_TC_GTC '5'
#define THOST_FTDC_TC_GFA '6'

typedef char TThostFtdcVolumeConditionType;
// Three codes, '1' to '3'.
#define THOST_FTDC_VC_AV '1'
#define THOST_FTDC_VC_MV '2'
#define THOST_FTDC_VC_CV '3'

typedef char TThostFtdcContingentConditionType;
// The codes run '1' to '9', then 'A' to 'F', then 'H'. No code uses 'G', so a range test from 'A'
// to 'H' would accept an unnamed value.
#define THOST_FTDC_CC_Immediately '1'
#define THOST_FTDC_CC_Touch '2'
#define THOST_FTDC_CC_TouchProfit '3'
#define THOST_FTDC_CC_ParkedOrder '4'
#define THOST_FTDC_CC_LastPriceGreaterThanStopPrice '5'
#define THOST_FTDC_CC_LastPriceGreaterEqualStopPrice '6'
#define THOST_FTDC_CC_LastPriceLesserThanStopPrice '7'
#define THOST_FTDC_CC_LastPriceLesserEqualStopPrice '8'
#define THOST_FTDC_CC_AskPriceGreaterThanStopPrice '9'
#define THOST_FTDC_CC_AskPriceGreaterEqualStopPrice 'A'
#define THOST_FTDC_CC_AskPriceLesserThanStopPrice 'B'
#define THOST_FTDC_CC_AskPriceLesserEqualStopPrice 'C'
#define THOST_FTDC_CC_BidPriceGreaterThanStopPrice 'D'
#define THOST_FTDC_CC_BidPriceGreaterEqualStopPrice 'E'
#define THOST_FTDC_CC_BidPriceLesserThanStopPrice 'F'
#define THOST_FTDC_CC_BidPriceLesserEqualStopPrice 'H'

typedef char TThostFtdcForceCloseReasonType;
// NotForceClose is the character '0'; a zero-filled field holds '\0', which is none of these.
#define THOST_FTDC_FCC_NotForceClose '0'
#define THOST_FTDC_FCC_LackDeposit '1'
#define THOST_FTDC_FCC_ClientOverPositionLimit '2'
#define THOST_FTDC_FCC_MemberOverPositionLimit '3'
#define THOST_FTDC_FCC_NotMultiple '4'
#define THOST_FTDC_FCC_Violation '5'
#define THOST_FTDC_FCC_Other '6'
#define THOST_FTDC_FCC_PersonDeliv '7'

typedef char TThostFtdcOrderStatusType;
// '0' to '5' are followed by the lowercase 'a', 'b' and 'c'. A digit test misses the last three,
// and a compare against uppercase letters never matches.
#define THOST_FTDC_OST_AllTraded '0'
#define THOST_FTDC_OST_PartTradedQueueing '1'
#define THOST_FTDC_OST_PartTradedNotQueueing '2'
#define THOST_FTDC_OST_NoTradeQueueing '3'
#define THOST_FTDC_OST_NoTradeNotQueueing '4'
#define THOST_FTDC_OST_Canceled '5'
#define THOST_FTDC_OST_Unknown 'a'
#define THOST_FTDC_OST_NotTouched 'b'
#define THOST_FTDC_OST_Touched 'c'

typedef char TThostFtdcOrderSubmitStatusType;
// Seven codes, '0' to '6'.
#define THOST_FTDC_OSS_InsertSubmitted '0'
#define THOST_FTDC_OSS_CancelSubmitted '1'
#define THOST_FTDC_OSS_ModifySubmitted '2'
#define THOST_FTDC_OSS_Accepted '3'
#define THOST_FTDC_OSS_InsertRejected '4'
#define THOST_FTDC_OSS_CancelRejected '5'
#define THOST_FTDC_OSS_ModifyRejected '6'

typedef char TThostFtdcOrderSourceType;
// Two codes, '0' and '1'.
#define THOST_FTDC_OSRC_Participant '0'
#define THOST_FTDC_OSRC_Administrator '1'

typedef char TThostFtdcOrderTypeType;
// Six codes, '0' to '5'.
#define THOST_FTDC_ORDT_Normal '0'
#define THOST_FTDC_ORDT_DeriveFromQuote '1'
#define THOST_FTDC_ORDT_DeriveFromCombination '2'
#define THOST_FTDC_ORDT_Combination '3'
#define THOST_FTDC_ORDT_ConditionalOrder '4'
#define THOST_FTDC_ORDT_Swap '5'

typedef char TThostFtdcActionFlagType;
// Only '0' and '3' are defined; '1' and '2' have no name.
#define THOST_FTDC_AF_Delete '0'
#define THOST_FTDC_AF_Modify '3'

typedef char TThostFtdcOrderActionStatusType;
// Lowercase 'a' to 'c' again, the same characters as the last three order statuses; only the field
// type keeps the sets apart.
#define THOST_FTDC_OAS_Submitted 'a'
#define THOST_FTDC_OAS_Accepted 'b'
#define THOST_FTDC_OAS_Rejected 'c'

typedef char TThostFtdcPosiDirectionType;
// Starts at '1', like the position-type codes below, whose Net is also '1'.
#define THOST_FTDC_PD_Net '1'
#define THOST_FTDC_PD_Long '2'
#define THOST_FTDC_PD_Short '3'

typedef char TThostFtdcPositionDateType;
// Two codes, '1' and '2'.
#define THOST_FTDC_PSD_Today '1'
#define THOST_FTDC_PSD_History '2'

typedef char TThostFtdcPositionTypeType;
// Two codes, '1' and '2'.
#define THOST_FTDC_PT_Net '1'
#define THOST_FTDC_PT_Gross '2'

typedef char TThostFtdcPositionDateTypeType;
#define THOST_FTDC_PDT_UseHistory '1'
// Two codes, '1' and '2'.
#define THOST_FTDC_PDT_NoUseHistory '2'

typedef char TThostFtdcProductClassType;
// Five codes, '1' to '5'.
#define THOST_FTDC_PC_Futures '1'
#define THOST_FTDC_PC_Options '2'
#define THOST_FTDC_PC_Combination '3'
#define THOST_FTDC_PC_Spot '4'
#define THOST_FTDC_PC_EFP '5'

typedef char TThostFtdcInstLifePhaseType;
// Four codes, '0' to '3'.
#define THOST_FTDC_IP_NotStart '0'
#define THOST_FTDC_IP_Started '1'
#define THOST_FTDC_IP_Pause '2'
#define THOST_FTDC_IP_Expired '3'

typedef char TThostFtdcMaxMarginSideAlgorithmType;
// Here NO is '0' and YES is '1', the reverse of the YNI pair further down.
#define THOST_FTDC_MMSA_NO '0'
#define THOST_FTDC_MMSA_YES '1'

typedef char TThostFtdcTradingRoleType;
// Three codes, '1' to '3'.
#define THOST_FTDC_ER_Broker '1'
#define THOST_FTDC_ER_Host '2'
#define THOST_FTDC_ER_Maker '3'

typedef char TThostFtdcTradeTypeType;
// Five codes, '0' to '4'.
#define THOST_FTDC_TRDT_Common '0'
#define THOST_FTDC_TRDT_OptionsExecution '1'
#define THOST_FTDC_TRDT_OTC '2'
#define THOST_FTDC_TRDT_EFPDerived '3'
#define THOST_FTDC_TRDT_CombinationDerived '4'

typedef char TThostFtdcPriceSourceType;
// Three codes, '0' to '2'.
#define THOST_FTDC_PSRC_LastPrice '0'
#define THOST_FTDC_PSRC_Buy '1'
#define THOST_FTDC_PSRC_Sell '2'

typedef char TThostFtdcTradeSourceType;
// Two codes, '0' and '1'.
#define THOST_FTDC_TSRC_NORMAL '0'
#define THOST_FTDC_TSRC_QUERY '1'

typedef char TThostFtdcInstrumentStatusType;
// Seven codes, '0' to '6'.
#define THOST_FTDC_IS_BeforeTrading '0'
#define THOST_FTDC_IS_NoTrading '1'
#define THOST_FTDC_IS_Continous '2'
#define THOST_FTDC_IS_AuctionOrdering '3'
#define THOST_FTDC_IS_AuctionBalance '4'
#define THOST_FTDC_IS_AuctionMatch '5'
#define THOST_FTDC_IS_Closed '6'

typedef char TThostFtdcInstStatusEnterReasonType;
// Three codes, '1' to '3'.
#define THOST_FTDC_IER_Automatic '1'
#define THOST_FTDC_IER_Manual '2'
#define THOST_FTDC_IER_Fuse '3'

typedef char TThostFtdcExchangePropertyType;
// Two codes, '0' and '1'.
#define THOST_FTDC_EXP_Normal '0'
#define THOST_FTDC_EXP_GenOrderByTrade '1'

typedef char TThostFtdcIdCardTypeType;
// The codes run '0' to '9' and 'A', then jump to the lowercase 'x'.
#define THOST_FTDC_ICT_EID '0'
#define THOST_FTDC_ICT_IDCard '1'
#define THOST_FTDC_ICT_OfficerIDCard '2'
#define THOST_FTDC_ICT_PoliceIDCard '3'
#define THOST_FTDC_ICT_SoldierIDCard '4'
#define THOST_FTDC_ICT_HouseholdRegister '5'
#define THOST_FTDC_ICT_Passport '6'
#define THOST_FTDC_ICT_TaiwanCompatriotIDCard '7'
#define THOST_FTDC_ICT_HomeComingCard '8'
#define THOST_FTDC_ICT_LicenseNo '9'
#define THOST_FTDC_ICT_TaxNo 'A'
#define THOST_FTDC_ICT_OtherCard 'x'

typedef char TThostFtdcInvestorRangeType;
// Three codes, '1' to '3'.
#define THOST_FTDC_IR_All '1'
#define THOST_FTDC_IR_Group '2'
#define THOST_FTDC_IR_Single '3'

typedef char TThostFtdcClientIDTypeType;
// The same characters as the hedge-flag codes: Speculation '1', Arbitrage '2', Hedge '3'.
#define THOST_FTDC_CIDT_Speculation '1'
#define THOST_FTDC_CIDT_Arbitrage '2'
#define THOST_FTDC_CIDT_Hedge '3'

typedef char TThostFtdcUserTypeType;
// Three codes, '0' to '2'.
#define THOST_FTDC_UT_Investor '0'
#define THOST_FTDC_UT_Operator '1'
#define THOST_FTDC_UT_SuperUser '2'

typedef char TThostFtdcParkedOrderStatusType;
// Three codes, '1' to '3'.
#define THOST_FTDC_PAOS_NotSend '1'
#define THOST_FTDC_PAOS_Send '2'
#define THOST_FTDC_PAOS_Deleted '3'

typedef char TThostFtdcMarginPriceTypeType;
// Four codes, '1' to '4'.
#define THOST_FTDC_MPT_PreSettlementPrice '1'
#define THOST_FTDC_MPT_SettlementPrice '2'
#define THOST_FTDC_MPT_AveragePrice '3'
#define THOST_FTDC_MPT_OpenPrice '4'

typedef char TThostFtdcAlgorithmType;
// Four codes, '1' to '4'.
#define THOST_FTDC_AG_All '1'
#define THOST_FTDC_AG_OnlyLost '2'
#define THOST_FTDC_AG_OnlyGain '3'
#define THOST_FTDC_AG_None '4'

typedef char TThostFtdcIncludeCloseProfitType;
// Only '0' and '2' are defined; '1' has no name.
#define THOST_FTDC_ICP_Include '0'
#define THOST_FTDC_ICP_NotInclude '2'

// Three one-byte types that CThostFtdcBrokerTradingAlgosField lays out as three consecutive bytes.
typedef char TThostFtdcHandlePositionAlgoIDType;
typedef char TThostFtdcFindMarginRateAlgoIDType;
typedef char TThostFtdcHandleTradingAccountAlgoIDType;

// The macros from here down stand without a typedef beside them, so the compiler ties them to no
// type and any char field accepts them. Here Yes is '0' and No is '1'.
#define THOST_FTDC_YNI_Yes '0'
#define THOST_FTDC_YNI_No '1'

#define THOST_FTDC_CUSTT_Person '0'
#define THOST_FTDC_CUSTT_Institution '1'

// BAT and FAT use the same three characters under the same names, so their values are
// interchangeable even though the prefixes differ.
#define THOST_FTDC_BAT_BankBook '1'
#define THOST_FTDC_BAT_SavingCard '2'
#define THOST_FTDC_BAT_CreditCard '3'

#define THOST_FTDC_FAT_BankBook '1'
#define THOST_FTDC_FAT_SavingCard '2'
#define THOST_FTDC_FAT_CreditCard '3'

// Yes is '0', as with YNI.
#define THOST_FTDC_LF_Yes '0'
#define THOST_FTDC_LF_No '1'

// Three codes, '0' to '2'.
#define THOST_FTDC_FPF_BEN '0'
#define THOST_FTDC_FPF_OUR '1'
#define THOST_FTDC_FPF_SHA '2'

// Three codes, '0' to '2'.
#define THOST_FTDC_BPWDF_NoCheck '0'
#define THOST_FTDC_BPWDF_BlankCheck '1'
#define THOST_FTDC_BPWDF_EncryptCheck '2'

// Two codes, '0' and '1'.
#define THOST_FTDC_TRFS_Normal '0'
#define THOST_FTDC_TRFS_Repealed '1'

// Three codes, '0' to '2'.
#define THOST_FTDC_AVAF_Invalid '0'
#define THOST_FTDC_AVAF_Valid '1'
#define THOST_FTDC_AVAF_Repeal '2'

// Open is '1' and Destroy is '0', listed in reverse numeric order.
#define THOST_FTDC_OOD_Open '1'
#define THOST_FTDC_OOD_Destroy '0'

#endif  // THOST_FTDC_USER_API_DATA_TYPE_H
