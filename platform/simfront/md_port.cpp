// The market-data port of simfront: logins and subscriptions.
#include <cstring>

#include "platform/simfront/field_text.h"
#include "platform/simfront/front_server.h"
#include "platform/simfront/rsp_info.h"

namespace lingchuan::simfront {

using ctp::wire::DecodeValid;
using ctp::wire::MessageType;
using ctp::wire::RequestBody;

// Handles one frame from a market-data peer. Returns false when the frame does not decode or its
// type is not one this port serves.
bool FrontServer::OnMdFrame(Peer &peer, const ctp::wire::Frame &frame) {
    switch (frame.type) {
    case MessageType::kTopics: {
        // Topic frames are only validated; nothing is stored or answered.
        auto body = ctp::wire::ZeroedBody<ctp::wire::TopicsBody>();
        return DecodeValid(frame, body);
    }
    case MessageType::kReqUserLogin: {
        auto request = ctp::wire::ZeroedBody<RequestBody<CThostFtdcReqUserLoginField>>();
        if (!DecodeValid(frame, request)) return false;
        CThostFtdcRspUserLoginField answer;
        // Read before Login changes it, so a refused second login on a logged-in peer is reported
        // as a duplicate rather than an invalid login.
        const bool duplicate = peer.loggedIn;
        const bool accepted = Login(peer, request.field, answer);
        const auto info = MakeRspInfo(accepted ? kNoError : duplicate ? kDuplicateLogin : kInvalidLogin);
        Answer(peer, MessageType::kRspUserLogin, request.requestId, &answer, &info, true);
        return true;
    }
    case MessageType::kReqUserLogout: {
        auto request = ctp::wire::ZeroedBody<RequestBody<CThostFtdcUserLogoutField>>();
        if (!DecodeValid(frame, request)) return false;
        // Logout always clears the login and all subscriptions. The answer only tells whether the
        // peer was logged in.
        const auto info = MakeRspInfo(peer.loggedIn ? kNoError : kNotLoggedIn);
        peer.loggedIn = false;
        peer.subscriptions.clear();
        Answer(peer, MessageType::kRspUserLogout, request.requestId, &request.field, &info, true);
        return true;
    }
    case MessageType::kReqSubscribeMarketData: {
        auto request = ctp::wire::ZeroedBody<ctp::wire::SubscriptionBody>();
        if (!DecodeValid(frame, request)) return false;
        const std::string code = FieldText(request.instrument.InstrumentID);
        const Instrument *instrument = instruments_.Find(code);
        // Login is checked before the contract, so an unknown code from a peer that is not logged
        // in reports not-logged-in.
        const ErrorCode &outcome = !peer.loggedIn ? kNotLoggedIn : !instrument ? kInstrumentNotFound : kNoError;
        const auto info = MakeRspInfo(outcome);
        // Each instrument gets its own answer, with request id 0 and the last flag copied from the
        // request.
        Answer(peer, MessageType::kRspSubMarketData, 0, &request.instrument, &info, request.isLast != 0);
        // The snapshot goes out after the answer, so the client sees the subscription confirmed
        // before its first tick.
        if (outcome.id == 0) {
            peer.subscriptions.insert(code);
            SendTick(*instrument, &peer);  // the current snapshot at once, as a front does
        }
        return true;
    }
    case MessageType::kReqUnSubscribeMarketData: {
        auto request = ctp::wire::ZeroedBody<ctp::wire::SubscriptionBody>();
        if (!DecodeValid(frame, request)) return false;
        const auto info = MakeRspInfo(peer.loggedIn ? kNoError : kNotLoggedIn);
        // Erased whether or not the peer is logged in. An unsubscribed code is simply absent.
        peer.subscriptions.erase(FieldText(request.instrument.InstrumentID));
        Answer(peer, MessageType::kRspUnSubMarketData, 0, &request.instrument, &info, request.isLast != 0);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace lingchuan::simfront
