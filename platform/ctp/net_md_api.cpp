/*
 * Implements the market-data API on the market-data channel. Login and logout go through the
 * base's SendRequest; subscriptions go out as one frame per instrument. OnFrame routes each
 * incoming frame type to a delivery helper or spi callback. Each new socket first carries a topics
 * frame asking quick resume for both topics.
 */
#include "platform/ctp/net_md_api.h"

#include <cstring>

namespace lingchuan::ctp {

using wire::MessageType;

NetMdApi::NetMdApi() : NetApiBase(wire::Channel::kMarketData) {}

int NetMdApi::SubscribeMarketData(char *ppInstrumentID[], int nCount) {
    return SendSubscription(MessageType::kReqSubscribeMarketData, ppInstrumentID, nCount);
}

int NetMdApi::UnSubscribeMarketData(char *ppInstrumentID[], int nCount) {
    return SendSubscription(MessageType::kReqUnSubscribeMarketData, ppInstrumentID, nCount);
}

int NetMdApi::ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID) {
    return SendRequest(MessageType::kReqUserLogin, pReqUserLoginField, nRequestID);
}

int NetMdApi::ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID) {
    return SendRequest(MessageType::kReqUserLogout, pUserLogout, nRequestID);
}

// One frame per contract, the last flagged, so the front can answer each one
// with the last flag where the caller expects it. Nothing is sent unless every
// entry is usable.
int NetMdApi::SendSubscription(MessageType type, char *ids[], int count) {
    // A null array, or a count of zero or less, returns -1 before anything is sent.
    if (ids == nullptr || count <= 0) return -1;
    for (int i = 0; i < count; ++i) {
        if (ids[i] == nullptr) return -1;
    }
    for (int i = 0; i < count; ++i) {
        auto body = wire::ZeroedBody<wire::SubscriptionBody>();
        // With a count of 3, the frames carry isLast 0, 0, 1.
        body.isLast = i == count - 1 ? 1 : 0;
        // At most size minus one bytes are copied, so the zeroed body keeps a terminating zero;
        // longer ids are cut short.
        const std::size_t length = strnlen(ids[i], sizeof body.instrument.InstrumentID - 1);
        std::memcpy(body.instrument.InstrumentID, ids[i], length);
        // A failed send stops the loop, but frames already written stay sent, so part of the list
        // may be subscribed.
        if (connection_.Send(type, &body, sizeof body) != 0) return -1;
    }
    return 0;
}

void NetMdApi::OnTransportUp() {
    auto body = wire::ZeroedBody<wire::TopicsBody>();
    body.privateResume = THOST_TERT_QUICK;
    body.publicResume = THOST_TERT_QUICK;
    // The result is not checked: a failed write sets writeFailed_, and Serve then ends the
    // connection with kReasonWriteFailed.
    connection_.Send(MessageType::kTopics, &body, sizeof body);
}

bool NetMdApi::OnFrame(const wire::Frame &frame) {
    using Spi = CThostFtdcMdSpi;
    switch (frame.type) {
    case MessageType::kRspUserLogin:
        return DeliverLogin(frame);
    case MessageType::kRspUserLogout:
        return DeliverResponse<CThostFtdcUserLogoutField>(frame, &Spi::OnRspUserLogout);
    case MessageType::kRspError:
        return DeliverError(frame);
    case MessageType::kRspSubMarketData:
        return DeliverResponse<CThostFtdcSpecificInstrumentField>(frame, &Spi::OnRspSubMarketData);
    case MessageType::kRspUnSubMarketData:
        return DeliverResponse<CThostFtdcSpecificInstrumentField>(frame, &Spi::OnRspUnSubMarketData);
    case MessageType::kRtnDepthMarketData: {
        // The frame decodes straight into the field, with no request id or rspInfo around it.
        auto data = wire::ZeroedBody<CThostFtdcDepthMarketDataField>();
        if (!wire::DecodeValid(frame, data)) return false;
        if (Spi *target = spi()) target->OnRtnDepthMarketData(&data);
        return true;
    }
    default:
        // Any other type is treated as malformed and ends the connection.
        return false;
    }
}

}  // namespace lingchuan::ctp
