#pragma once
// The message types of the wire protocol and the fixed body length of each.
#include <cstdint>

namespace lingchuan::ctp::wire {

// Which port a message travels on.
enum class Channel : std::uint8_t { kTrade = 1, kMarketData = 2, kBoth = 3 };
// Which side receives it.
enum class Side : std::uint8_t { kFront = 1, kClient = 2, kBoth = 3 };

enum class MessageType : std::uint16_t {
    // both ways, both ports
    kHeartbeat = 1,
    kTopics = 2,  // client: resume types of the private and public flows
    // trade requests (client to front)
    kReqAuthenticate = 10,
    kReqUserLogin = 11,
    kReqUserLogout = 12,
    kReqOrderInsert = 13,
    kReqOrderAction = 14,
    kReqQryOrder = 15,
    kReqQryTrade = 16,
    kReqQryInstrument = 17,
    kReqQryTradingAccount = 18,
    kReqQryInvestorPosition = 19,
    kReqSettlementInfoConfirm = 20,
    kReqQrySettlementInfoConfirm = 21,
    kReqUnsupported = 29,  // a request the front does not serve; answered with an error
    // trade answers and returns (front to client)
    kRspAuthenticate = 40,
    kRspUserLogin = 41,
    kRspUserLogout = 42,
    kRspOrderInsert = 43,
    kRspOrderAction = 44,
    kRspQryOrder = 45,
    kRspQryTrade = 46,
    kRspQryInstrument = 47,
    kRspQryTradingAccount = 48,
    kRspQryInvestorPosition = 49,
    kRspSettlementInfoConfirm = 50,
    kRspQrySettlementInfoConfirm = 51,
    kRspError = 52,
    kRtnOrder = 60,
    kRtnTrade = 61,
    kErrRtnOrderInsert = 62,
    kErrRtnOrderAction = 63,
    // market data
    kReqSubscribeMarketData = 100,
    kReqUnSubscribeMarketData = 101,
    kRspSubMarketData = 110,
    kRspUnSubMarketData = 111,
    kRtnDepthMarketData = 112,
};

struct MessageSpec {
    MessageType type;
    const char *name;
    std::uint32_t bodySize;
    Channel channel;
    Side receiver;
};

// The shape of a type number, or null when there is no such type.
const MessageSpec *FindMessageSpec(std::uint16_t type);
// Its name for diagnostics ("?" when unknown).
const char *MessageName(MessageType type);

}  // namespace lingchuan::ctp::wire
