/*
 * Maps each supported trader request onto a typed wire message, and each answer frame from the
 * trade front back onto the matching spi callback. When the transport comes up, it first sends a
 * topics body built from the stored resume choices and the private-flow count. Order and trade
 * returns, plain and error, are the only frames in this file that raise that count. A false return
 * from OnFrame marks a frame the object will not accept, and the tests show such a frame drops the
 * connection.
 */
#include "platform/ctp/net_trader_api.h"

namespace lingchuan::ctp {

using wire::MessageType;

// Fixes the base to the trade channel.
NetTraderApi::NetTraderApi() : NetApiBase(wire::Channel::kTrade) {}

// Each supported request is a one-line forward: the message type picks the wire body, and
// SendRequest carries the field and the request id. The tests show -1 both for a null field and
// when no connection is up.
int NetTraderApi::ReqAuthenticate(CThostFtdcReqAuthenticateField *pReqAuthenticateField, int nRequestID) {
    return SendRequest(MessageType::kReqAuthenticate, pReqAuthenticateField, nRequestID);
}

int NetTraderApi::ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLoginField, int nRequestID) {
    return SendRequest(MessageType::kReqUserLogin, pReqUserLoginField, nRequestID);
}

int NetTraderApi::ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID) {
    return SendRequest(MessageType::kReqUserLogout, pUserLogout, nRequestID);
}

int NetTraderApi::ReqOrderInsert(CThostFtdcInputOrderField *pInputOrder, int nRequestID) {
    return SendRequest(MessageType::kReqOrderInsert, pInputOrder, nRequestID);
}

int NetTraderApi::ReqOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, int nRequestID) {
    return SendRequest(MessageType::kReqOrderAction, pInputOrderAction, nRequestID);
}

int NetTraderApi::ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *pSettlementInfoConfirm,
                                           int nRequestID) {
    return SendRequest(MessageType::kReqSettlementInfoConfirm, pSettlementInfoConfirm, nRequestID);
}

int NetTraderApi::ReqQryOrder(CThostFtdcQryOrderField *pQryOrder, int nRequestID) {
    return SendRequest(MessageType::kReqQryOrder, pQryOrder, nRequestID);
}

int NetTraderApi::ReqQryTrade(CThostFtdcQryTradeField *pQryTrade, int nRequestID) {
    return SendRequest(MessageType::kReqQryTrade, pQryTrade, nRequestID);
}

int NetTraderApi::ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *pQryInvestorPosition, int nRequestID) {
    return SendRequest(MessageType::kReqQryInvestorPosition, pQryInvestorPosition, nRequestID);
}

int NetTraderApi::ReqQryTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) {
    return SendRequest(MessageType::kReqQryTradingAccount, pQryTradingAccount, nRequestID);
}

int NetTraderApi::ReqQryInstrument(CThostFtdcQryInstrumentField *pQryInstrument, int nRequestID) {
    return SendRequest(MessageType::kReqQryInstrument, pQryInstrument, nRequestID);
}

int NetTraderApi::ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField *pQrySettlementInfoConfirm,
                                              int nRequestID) {
    return SendRequest(MessageType::kReqQrySettlementInfoConfirm, pQrySettlementInfoConfirm, nRequestID);
}

// Only the request id goes out, in an otherwise zeroed body, so the front cannot tell which
// unsupported call was made. The send's result is returned as it is.
int NetTraderApi::SendUnsupported(int requestId) {
    auto body = wire::ZeroedBody<wire::UnsupportedRequestBody>();
    body.requestId = requestId;
    return connection_.Send(MessageType::kReqUnsupported, &body, sizeof body);
}

// Runs on each new connection, and the tests expect this to be the first frame the front reads.
// The resume choices are read here, so a Subscribe*Topic call made after Init only counts from the
// next reconnect. The result of Send is ignored.
void NetTraderApi::OnTransportUp() {
    auto body = wire::ZeroedBody<wire::TopicsBody>();
    body.privateResume = privateResume_;
    body.publicResume = publicResume_;
    // Cumulative for the life of this object and never reset in this file, so after a reconnect it
    // covers the messages from every earlier connection.
    body.privateReceived = privateReceived_;
    connection_.Send(MessageType::kTopics, &body, sizeof body);
}

// Decodes into a zeroed local and bails out before counting, so a rejected frame never raises
// privateReceived_. The count rises even when no spi is registered, so it tracks what arrived
// rather than what was delivered.
template <class Field, class Method>
bool NetTraderApi::DeliverReturn(const wire::Frame &frame, Method method) {
    auto field = wire::ZeroedBody<Field>();
    if (!wire::DecodeValid(frame, field)) return false;
    ++privateReceived_;
    if (CThostFtdcTraderSpi *target = spi()) (target->*method)(&field);
    return true;
}

// Same as DeliverReturn, but the body pairs the field with a response info, and both go to the
// callback as pointers to this stack copy, valid only during the call.
template <class Field, class Method>
bool NetTraderApi::DeliverErrorReturn(const wire::Frame &frame, Method method) {
    auto body = wire::ZeroedBody<wire::ErrorReturnBody<Field>>();
    if (!wire::DecodeValid(frame, body)) return false;
    ++privateReceived_;
    if (CThostFtdcTraderSpi *target = spi()) (target->*method)(&body.field, &body.rspInfo);
    return true;
}

// Only the frame type chooses the handler. Responses go through the base's DeliverResponse, login
// through DeliverLogin, and the generic error through DeliverError.
bool NetTraderApi::OnFrame(const wire::Frame &frame) {
    using Spi = CThostFtdcTraderSpi;
    switch (frame.type) {
    case MessageType::kRspAuthenticate:
        return DeliverResponse<CThostFtdcRspAuthenticateField>(frame, &Spi::OnRspAuthenticate);
    case MessageType::kRspUserLogin:
        return DeliverLogin(frame);
    case MessageType::kRspUserLogout:
        return DeliverResponse<CThostFtdcUserLogoutField>(frame, &Spi::OnRspUserLogout);
    case MessageType::kRspOrderInsert:
        return DeliverResponse<CThostFtdcInputOrderField>(frame, &Spi::OnRspOrderInsert);
    case MessageType::kRspOrderAction:
        return DeliverResponse<CThostFtdcInputOrderActionField>(frame, &Spi::OnRspOrderAction);
    case MessageType::kRspQryOrder:
        return DeliverResponse<CThostFtdcOrderField>(frame, &Spi::OnRspQryOrder);
    case MessageType::kRspQryTrade:
        return DeliverResponse<CThostFtdcTradeField>(frame, &Spi::OnRspQryTrade);
    case MessageType::kRspQryInstrument:
        return DeliverResponse<CThostFtdcInstrumentField>(frame, &Spi::OnRspQryInstrument);
    case MessageType::kRspQryTradingAccount:
        return DeliverResponse<CThostFtdcTradingAccountField>(frame, &Spi::OnRspQryTradingAccount);
    case MessageType::kRspQryInvestorPosition:
        return DeliverResponse<CThostFtdcInvestorPositionField>(frame, &Spi::OnRspQryInvestorPosition);
    case MessageType::kRspSettlementInfoConfirm:
        return DeliverResponse<CThostFtdcSettlementInfoConfirmField>(frame, &Spi::OnRspSettlementInfoConfirm);
    case MessageType::kRspQrySettlementInfoConfirm:
        // Same field type as the confirm answer above but a different callback, so only the
        // message type tells the two apart.
        return DeliverResponse<CThostFtdcSettlementInfoConfirmField>(frame, &Spi::OnRspQrySettlementInfoConfirm);
    case MessageType::kRspError:
        return DeliverError(frame);
    case MessageType::kRtnOrder:
        return DeliverReturn<CThostFtdcOrderField>(frame, &Spi::OnRtnOrder);
    case MessageType::kRtnTrade:
        return DeliverReturn<CThostFtdcTradeField>(frame, &Spi::OnRtnTrade);
    case MessageType::kErrRtnOrderInsert:
        return DeliverErrorReturn<CThostFtdcInputOrderField>(frame, &Spi::OnErrRtnOrderInsert);
    case MessageType::kErrRtnOrderAction:
        // The callback takes CThostFtdcOrderActionField, not the input-action type that
        // ReqOrderAction sends.
        return DeliverErrorReturn<CThostFtdcOrderActionField>(frame, &Spi::OnErrRtnOrderAction);
    default:
        return false;  // the decoder lets only trade answers through; anything else is a fault
    }
}

}  // namespace lingchuan::ctp
