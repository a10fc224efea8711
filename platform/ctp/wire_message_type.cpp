/*
 * Holds one constant table that pairs each wire message type with its diagnostic name, its fixed
 * body length in bytes, the channel it travels on and the side that receives it. Body lengths come
 * from sizeof of the body structs at compile time, so a changed struct changes its row with it. A
 * static_assert stops the build when any length exceeds kMaxBodySize. FindMessageSpec scans the
 * table by raw type number, and MessageName goes through it with "?" as the fallback.
 */
#include "platform/ctp/wire_message_type.h"

#include <array>

#include "platform/ctp/wire_bodies.h"

namespace lingchuan::ctp::wire {
namespace {

// Short aliases only keep the table rows on few lines; Side::kBoth stays spelled out in the one
// row that uses it.
constexpr Channel kTrade = Channel::kTrade;
constexpr Channel kMd = Channel::kMarketData;
constexpr Channel kAll = Channel::kBoth;
constexpr Side kToFront = Side::kFront;
constexpr Side kToClient = Side::kClient;

// sizeof yields a size_t; the narrowing to the table's 32-bit field is done once here, constexpr
// so that every row stays a constant expression.
template <class Body>
constexpr std::uint32_t SizeOf() {
    return static_cast<std::uint32_t>(sizeof(Body));
}

// FindMessageSpec returns the first row whose type matches, so a second row for the same type
// would never be found, and a type with no row here gets null. Heartbeat's length 0 means it
// carries no body. RtnOrder, RtnTrade and RtnDepthMarketData are sized by the bare field struct
// rather than a RequestBody or ResponseBody wrapper. RspQrySettlementInfoConfirm uses the same
// response body as RspSettlementInfoConfirm, so both have the same length.
constexpr MessageSpec kSpecs[] = {
    {MessageType::kHeartbeat, "Heartbeat", 0, kAll, Side::kBoth},
    {MessageType::kTopics, "Topics", SizeOf<TopicsBody>(), kAll, kToFront},

    {MessageType::kReqAuthenticate, "ReqAuthenticate", SizeOf<RequestBody<CThostFtdcReqAuthenticateField>>(), kTrade,
     kToFront},
    {MessageType::kReqUserLogin, "ReqUserLogin", SizeOf<RequestBody<CThostFtdcReqUserLoginField>>(), kAll, kToFront},
    {MessageType::kReqUserLogout, "ReqUserLogout", SizeOf<RequestBody<CThostFtdcUserLogoutField>>(), kAll, kToFront},
    {MessageType::kReqOrderInsert, "ReqOrderInsert", SizeOf<RequestBody<CThostFtdcInputOrderField>>(), kTrade,
     kToFront},
    {MessageType::kReqOrderAction, "ReqOrderAction", SizeOf<RequestBody<CThostFtdcInputOrderActionField>>(), kTrade,
     kToFront},
    {MessageType::kReqQryOrder, "ReqQryOrder", SizeOf<RequestBody<CThostFtdcQryOrderField>>(), kTrade, kToFront},
    {MessageType::kReqQryTrade, "ReqQryTrade", SizeOf<RequestBody<CThostFtdcQryTradeField>>(), kTrade, kToFront},
    {MessageType::kReqQryInstrument, "ReqQryInstrument", SizeOf<RequestBody<CThostFtdcQryInstrumentField>>(), kTrade,
     kToFront},
    {MessageType::kReqQryTradingAccount, "ReqQryTradingAccount",
     SizeOf<RequestBody<CThostFtdcQryTradingAccountField>>(), kTrade, kToFront},
    {MessageType::kReqQryInvestorPosition, "ReqQryInvestorPosition",
     SizeOf<RequestBody<CThostFtdcQryInvestorPositionField>>(), kTrade, kToFront},
    {MessageType::kReqSettlementInfoConfirm, "ReqSettlementInfoConfirm",
     SizeOf<RequestBody<CThostFtdcSettlementInfoConfirmField>>(), kTrade, kToFront},
    {MessageType::kReqQrySettlementInfoConfirm, "ReqQrySettlementInfoConfirm",
     SizeOf<RequestBody<CThostFtdcQrySettlementInfoConfirmField>>(), kTrade, kToFront},
    {MessageType::kReqUnsupported, "ReqUnsupported", SizeOf<UnsupportedRequestBody>(), kTrade, kToFront},

    {MessageType::kRspAuthenticate, "RspAuthenticate", SizeOf<ResponseBody<CThostFtdcRspAuthenticateField>>(), kTrade,
     kToClient},
    {MessageType::kRspUserLogin, "RspUserLogin", SizeOf<ResponseBody<CThostFtdcRspUserLoginField>>(), kAll,
     kToClient},
    {MessageType::kRspUserLogout, "RspUserLogout", SizeOf<ResponseBody<CThostFtdcUserLogoutField>>(), kAll,
     kToClient},
    {MessageType::kRspOrderInsert, "RspOrderInsert", SizeOf<ResponseBody<CThostFtdcInputOrderField>>(), kTrade,
     kToClient},
    {MessageType::kRspOrderAction, "RspOrderAction", SizeOf<ResponseBody<CThostFtdcInputOrderActionField>>(), kTrade,
     kToClient},
    {MessageType::kRspQryOrder, "RspQryOrder", SizeOf<ResponseBody<CThostFtdcOrderField>>(), kTrade, kToClient},
    {MessageType::kRspQryTrade, "RspQryTrade", SizeOf<ResponseBody<CThostFtdcTradeField>>(), kTrade, kToClient},
    {MessageType::kRspQryInstrument, "RspQryInstrument", SizeOf<ResponseBody<CThostFtdcInstrumentField>>(), kTrade,
     kToClient},
    {MessageType::kRspQryTradingAccount, "RspQryTradingAccount",
     SizeOf<ResponseBody<CThostFtdcTradingAccountField>>(), kTrade, kToClient},
    {MessageType::kRspQryInvestorPosition, "RspQryInvestorPosition",
     SizeOf<ResponseBody<CThostFtdcInvestorPositionField>>(), kTrade, kToClient},
    {MessageType::kRspSettlementInfoConfirm, "RspSettlementInfoConfirm",
     SizeOf<ResponseBody<CThostFtdcSettlementInfoConfirmField>>(), kTrade, kToClient},
    {MessageType::kRspQrySettlementInfoConfirm, "RspQrySettlementInfoConfirm",
     SizeOf<ResponseBody<CThostFtdcSettlementInfoConfirmField>>(), kTrade, kToClient},
    {MessageType::kRspError, "RspError", SizeOf<ErrorResponseBody>(), kAll, kToClient},
    {MessageType::kRtnOrder, "RtnOrder", SizeOf<CThostFtdcOrderField>(), kTrade, kToClient},
    {MessageType::kRtnTrade, "RtnTrade", SizeOf<CThostFtdcTradeField>(), kTrade, kToClient},
    {MessageType::kErrRtnOrderInsert, "ErrRtnOrderInsert", SizeOf<ErrorReturnBody<CThostFtdcInputOrderField>>(),
     kTrade, kToClient},
    {MessageType::kErrRtnOrderAction, "ErrRtnOrderAction", SizeOf<ErrorReturnBody<CThostFtdcOrderActionField>>(),
     kTrade, kToClient},

    {MessageType::kReqSubscribeMarketData, "ReqSubscribeMarketData", SizeOf<SubscriptionBody>(), kMd, kToFront},
    {MessageType::kReqUnSubscribeMarketData, "ReqUnSubscribeMarketData", SizeOf<SubscriptionBody>(), kMd, kToFront},
    {MessageType::kRspSubMarketData, "RspSubMarketData", SizeOf<ResponseBody<CThostFtdcSpecificInstrumentField>>(),
     kMd, kToClient},
    {MessageType::kRspUnSubMarketData, "RspUnSubMarketData",
     SizeOf<ResponseBody<CThostFtdcSpecificInstrumentField>>(), kMd, kToClient},
    {MessageType::kRtnDepthMarketData, "RtnDepthMarketData", SizeOf<CThostFtdcDepthMarketDataField>(), kMd,
     kToClient},
};

// Runs at compile time over the same array, so the length check can never drift from the table;
// the loop covers rows added later without further edits.
constexpr bool AllBodiesFit() {
    for (const auto &shape : kSpecs) {
        if (shape.bodySize > kMaxBodySize) return false;
    }
    return true;
}
// A body struct grown past kMaxBodySize makes AllBodiesFit false and fails the build, not a run.
static_assert(AllBodiesFit(), "every body must fit kMaxBodySize");

}  // namespace

// Takes the raw 16-bit number as read from the wire, so a value with no row, say 3 or 200, finds
// nothing and returns null. The search is linear over the table. The returned pointer refers to
// the static table and stays valid for the whole program.
const MessageSpec *FindMessageSpec(std::uint16_t type) {
    for (const auto &shape : kSpecs) {
        if (static_cast<std::uint16_t>(shape.type) == type) return &shape;
    }
    return nullptr;
}

// Goes through the raw-number lookup, so an enum value cast from an unknown number still gets a
// printable name.
const char *MessageName(MessageType type) {
    const MessageSpec *shape = FindMessageSpec(static_cast<std::uint16_t>(type));
    return shape ? shape->name : "?";
}

}  // namespace lingchuan::ctp::wire
