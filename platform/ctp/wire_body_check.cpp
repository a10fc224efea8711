/*
 * Maps each message type to the body structure its receivers decode and reports whether a frame's
 * body has exactly that structure's size and passes that structure's Valid overload. Check
 * zero-fills a body of the chosen type and runs DecodeValid, which first compares the length and
 * then checks flag and reserved bytes. CheckBody keeps no state and takes frames already cut from
 * the stream by FrameDecoder. It does not look at channel or side, which the decoder has already
 * checked.
 */
#include "platform/ctp/wire_body_check.h"

#include "platform/ctp/wire_bodies.h"

namespace lingchuan::ctp::wire {
namespace {

// The body is zeroed before decoding so the local always holds defined bytes; DecodeBody returns
// false before copying when the length differs. Only the boolean is used, and the decoded value is
// dropped. ZeroedBody's static_assert also rejects any body type that is not trivially copyable.
template <class Body>
bool Check(const Frame &frame) {
    auto body = ZeroedBody<Body>();
    return DecodeValid(frame, body);
}

}  // namespace

// Each case must name the same structure that the code reading that type decodes. For example, a
// kReqUserLogin frame passes only with sizeof(RequestBody<CThostFtdcReqUserLoginField>) bytes;
// because the Valid overload for requests always returns true, any content of that length passes.
bool CheckBody(const Frame &frame) {
    switch (frame.type) {
    case MessageType::kHeartbeat:
        // A heartbeat has no body structure, so only an empty body passes, and no length
        // comparison is made.
        return frame.body.empty();
    case MessageType::kTopics:
        return Check<TopicsBody>(frame);
    case MessageType::kReqAuthenticate:
        return Check<RequestBody<CThostFtdcReqAuthenticateField>>(frame);
    case MessageType::kReqUserLogin:
        return Check<RequestBody<CThostFtdcReqUserLoginField>>(frame);
    case MessageType::kReqUserLogout:
        return Check<RequestBody<CThostFtdcUserLogoutField>>(frame);
    case MessageType::kReqOrderInsert:
        return Check<RequestBody<CThostFtdcInputOrderField>>(frame);
    case MessageType::kReqOrderAction:
        return Check<RequestBody<CThostFtdcInputOrderActionField>>(frame);
    case MessageType::kReqQryOrder:
        return Check<RequestBody<CThostFtdcQryOrderField>>(frame);
    case MessageType::kReqQryTrade:
        return Check<RequestBody<CThostFtdcQryTradeField>>(frame);
    case MessageType::kReqQryInstrument:
        return Check<RequestBody<CThostFtdcQryInstrumentField>>(frame);
    case MessageType::kReqQryTradingAccount:
        return Check<RequestBody<CThostFtdcQryTradingAccountField>>(frame);
    case MessageType::kReqQryInvestorPosition:
        return Check<RequestBody<CThostFtdcQryInvestorPositionField>>(frame);
    case MessageType::kReqSettlementInfoConfirm:
        return Check<RequestBody<CThostFtdcSettlementInfoConfirmField>>(frame);
    case MessageType::kReqQrySettlementInfoConfirm:
        return Check<RequestBody<CThostFtdcQrySettlementInfoConfirmField>>(frame);
    case MessageType::kReqUnsupported:
        return Check<UnsupportedRequestBody>(frame);
    case MessageType::kRspAuthenticate:
        return Check<ResponseBody<CThostFtdcRspAuthenticateField>>(frame);
    case MessageType::kRspUserLogin:
        return Check<ResponseBody<CThostFtdcRspUserLoginField>>(frame);
    case MessageType::kRspUserLogout:
        return Check<ResponseBody<CThostFtdcUserLogoutField>>(frame);
    case MessageType::kRspOrderInsert:
        return Check<ResponseBody<CThostFtdcInputOrderField>>(frame);
    case MessageType::kRspOrderAction:
        return Check<ResponseBody<CThostFtdcInputOrderActionField>>(frame);
    case MessageType::kRspQryOrder:
        return Check<ResponseBody<CThostFtdcOrderField>>(frame);
    case MessageType::kRspQryTrade:
        return Check<ResponseBody<CThostFtdcTradeField>>(frame);
    case MessageType::kRspQryInstrument:
        return Check<ResponseBody<CThostFtdcInstrumentField>>(frame);
    case MessageType::kRspQryTradingAccount:
        return Check<ResponseBody<CThostFtdcTradingAccountField>>(frame);
    case MessageType::kRspQryInvestorPosition:
        return Check<ResponseBody<CThostFtdcInvestorPositionField>>(frame);
    // Both settlement-confirm answers carry the same field structure, so they share one check.
    case MessageType::kRspSettlementInfoConfirm:
    case MessageType::kRspQrySettlementInfoConfirm:
        return Check<ResponseBody<CThostFtdcSettlementInfoConfirmField>>(frame);
    case MessageType::kRspError:
        return Check<ErrorResponseBody>(frame);
    // Returns travel as the bare field structure with no envelope, and their Valid overloads
    // accept any bytes, so only the length is checked.
    case MessageType::kRtnOrder:
        return Check<CThostFtdcOrderField>(frame);
    case MessageType::kRtnTrade:
        return Check<CThostFtdcTradeField>(frame);
    case MessageType::kErrRtnOrderInsert:
        return Check<ErrorReturnBody<CThostFtdcInputOrderField>>(frame);
    case MessageType::kErrRtnOrderAction:
        return Check<ErrorReturnBody<CThostFtdcOrderActionField>>(frame);
    // Subscriptions travel as one frame per contract; each frame needs a 0 or 1 isLast byte and
    // three zero reserved bytes.
    case MessageType::kReqSubscribeMarketData:
    case MessageType::kReqUnSubscribeMarketData:
        return Check<SubscriptionBody>(frame);
    // Answers to subscribe and unsubscribe requests share one envelope around the contract
    // structure.
    case MessageType::kRspSubMarketData:
    case MessageType::kRspUnSubMarketData:
        return Check<ResponseBody<CThostFtdcSpecificInstrumentField>>(frame);
    case MessageType::kRtnDepthMarketData:
        return Check<CThostFtdcDepthMarketDataField>(frame);
    }
    // A MessageType value that matches no case, such as a number cast without a table lookup,
    // falls through to false.
    return false;
}

}  // namespace lingchuan::ctp::wire
