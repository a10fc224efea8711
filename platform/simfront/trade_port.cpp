// The trade port of simfront: logins, orders, cancels and queries.
#include <cstring>

#include "platform/simfront/clock_text.h"
#include "platform/simfront/field_text.h"
#include "platform/simfront/front_server.h"
#include "platform/simfront/rsp_info.h"

namespace lingchuan::simfront {

using ctp::wire::DecodeValid;
using ctp::wire::MessageType;
using ctp::wire::RequestBody;

namespace {

// A query about another account than the session's is answered without records.
template <class Query>
bool AsksForOwnAccount(const Query &query, const AccountKey &account) {
    // An empty broker or investor field matches any value; a filled one must equal the session's.
    const std::string broker = FieldText(query.BrokerID);
    const std::string investor = FieldText(query.InvestorID);
    // Example: broker "" with investor "000001" matches a session of 9999/000001, while investor
    // "000002" yields no records.
    return (broker.empty() || broker == account.broker) && (investor.empty() || investor == account.investor);
}

// Copies the identifying fields of a cancel request into an action record for the error-return
// frame.
CThostFtdcOrderActionField ActionRecord(const CThostFtdcInputOrderActionField &input) {
    CThostFtdcOrderActionField record{};
    std::memcpy(record.BrokerID, input.BrokerID, sizeof record.BrokerID);
    std::memcpy(record.InvestorID, input.InvestorID, sizeof record.InvestorID);
    record.OrderActionRef = input.OrderActionRef;
    std::memcpy(record.OrderRef, input.OrderRef, sizeof record.OrderRef);
    record.RequestID = input.RequestID;
    record.FrontID = input.FrontID;
    record.SessionID = input.SessionID;
    std::memcpy(record.ExchangeID, input.ExchangeID, sizeof record.ExchangeID);
    std::memcpy(record.OrderSysID, input.OrderSysID, sizeof record.OrderSysID);
    record.ActionFlag = input.ActionFlag;
    record.LimitPrice = input.LimitPrice;
    record.VolumeChange = input.VolumeChange;
    std::memcpy(record.UserID, input.UserID, sizeof record.UserID);
    std::memcpy(record.InstrumentID, input.InstrumentID, sizeof record.InstrumentID);
    // Marked rejected because this record is built only for refused cancels.
    record.OrderActionStatus = THOST_FTDC_OAS_Rejected;
    return record;
}

template <class Field>
std::string ErrorReturnFrame(MessageType type, const CThostFtdcRspInfoField &info, const Field &field) {
    // The body starts zeroed so bytes not set from info and field go out as zeros.
    auto body = ctp::wire::ZeroedBody<ctp::wire::ErrorReturnBody<Field>>();
    body.rspInfo = info;
    body.field = field;
    return ctp::wire::EncodeBody(type, body);
}

}  // namespace

// Returns false when a frame fails to decode or has a type this port does not handle; every
// handled request returns true. Session and order requests are dispatched in the first switch and
// queries in the second.
bool FrontServer::OnTradeFrame(Peer &peer, const ctp::wire::Frame &frame) {
    switch (frame.type) {
    case MessageType::kTopics: {
        auto body = ctp::wire::ZeroedBody<ctp::wire::TopicsBody>();
        if (!DecodeValid(frame, body)) return false;
        // The resume mode and received count are kept on the peer for OnTradeLogin's private-flow
        // replay.
        peer.privateResume = body.privateResume;
        peer.privateReceived = body.privateReceived;
        return true;
    }
    case MessageType::kReqAuthenticate: {
        auto request = ctp::wire::ZeroedBody<RequestBody<CThostFtdcReqAuthenticateField>>();
        if (!DecodeValid(frame, request)) return false;
        // Authentication always succeeds, echoing the broker, user and product info.
        CThostFtdcRspAuthenticateField answer{};
        std::memcpy(answer.BrokerID, request.field.BrokerID, sizeof answer.BrokerID);
        std::memcpy(answer.UserID, request.field.UserID, sizeof answer.UserID);
        std::memcpy(answer.UserProductInfo, request.field.UserProductInfo, sizeof answer.UserProductInfo);
        const auto info = MakeRspInfo(kNoError);
        Answer(peer, MessageType::kRspAuthenticate, request.requestId, &answer, &info, true);
        return true;
    }
    case MessageType::kReqUserLogin: {
        auto request = ctp::wire::ZeroedBody<RequestBody<CThostFtdcReqUserLoginField>>();
        if (!DecodeValid(frame, request)) return false;
        OnTradeLogin(peer, request);
        return true;
    }
    case MessageType::kReqUserLogout: {
        auto request = ctp::wire::ZeroedBody<RequestBody<CThostFtdcUserLogoutField>>();
        if (!DecodeValid(frame, request)) return false;
        // The error is chosen from the state before clearing: a logout without a login is answered
        // with kNotLoggedIn, yet the flag is cleared either way.
        const auto info = MakeRspInfo(peer.loggedIn ? kNoError : kNotLoggedIn);
        peer.loggedIn = false;
        Answer(peer, MessageType::kRspUserLogout, request.requestId, &request.field, &info, true);
        return true;
    }
    case MessageType::kReqOrderInsert: {
        auto request = ctp::wire::ZeroedBody<RequestBody<CThostFtdcInputOrderField>>();
        if (!DecodeValid(frame, request)) return false;
        OnOrderInsert(peer, request);
        return true;
    }
    case MessageType::kReqOrderAction: {
        auto request = ctp::wire::ZeroedBody<RequestBody<CThostFtdcInputOrderActionField>>();
        if (!DecodeValid(frame, request)) return false;
        OnOrderAction(peer, request);
        return true;
    }
    case MessageType::kReqUnsupported: {
        auto request = ctp::wire::ZeroedBody<ctp::wire::UnsupportedRequestBody>();
        if (!DecodeValid(frame, request)) return false;
        // Unsupported functions get an error response rather than a dropped frame.
        AnswerError(peer, request.requestId, MakeRspInfo(kUnsupportedFunction));
        return true;
    }
    default:
        break;
    }

    // The queries: all need a login.
    auto query = [&](auto type, MessageType answerType, auto &&answerWith) {
        using Request = RequestBody<std::remove_cvref_t<decltype(type)>>;
        auto request = ctp::wire::ZeroedBody<Request>();
        if (!DecodeValid(frame, request)) return false;
        if (!peer.loggedIn) {
            const auto info = MakeRspInfo(kNotLoggedIn);
            using Record = typename std::remove_cvref_t<decltype(answerWith(request.field))>::value_type;
            // Without a login the answer is one final response with no record and the
            // not-logged-in error.
            Answer<Record>(peer, answerType, request.requestId, nullptr, &info, true);
            return true;
        }
        // The list may be empty; AnswerList receives it as built.
        AnswerList(peer, answerType, request.requestId, answerWith(request.field));
        return true;
    };
    // The lambdas capture this reference, so they read the peer's account as it stands when the
    // query is handled.
    const AccountKey &account = peer.account;
    switch (frame.type) {
    case MessageType::kReqQryTradingAccount:
        return query(CThostFtdcQryTradingAccountField{}, MessageType::kRspQryTradingAccount,
                     [&](const CThostFtdcQryTradingAccountField &q) {
                         std::vector<CThostFtdcTradingAccountField> records;
                         // At most one account record, and only when the query names the session's
                         // own account.
                         if (AsksForOwnAccount(q, account)) records.push_back(ledger_.AccountRecord(account));
                         return records;
                     });
    case MessageType::kReqQryInvestorPosition:
        return query(CThostFtdcQryInvestorPositionField{}, MessageType::kRspQryInvestorPosition,
                     [&](const CThostFtdcQryInvestorPositionField &q) {
                         if (!AsksForOwnAccount(q, account)) return std::vector<CThostFtdcInvestorPositionField>{};
                         return ledger_.PositionRecords(account, FieldText(q.InstrumentID));
                     });
    case MessageType::kReqQryOrder:
        return query(CThostFtdcQryOrderField{}, MessageType::kRspQryOrder, [&](const CThostFtdcQryOrderField &q) {
            if (!AsksForOwnAccount(q, account)) return std::vector<CThostFtdcOrderField>{};
            return ledger_.OrderRecords(account, FieldText(q.InstrumentID));
        });
    case MessageType::kReqQryTrade:
        return query(CThostFtdcQryTradeField{}, MessageType::kRspQryTrade, [&](const CThostFtdcQryTradeField &q) {
            if (!AsksForOwnAccount(q, account)) return std::vector<CThostFtdcTradeField>{};
            return ledger_.TradeRecords(account, FieldText(q.InstrumentID));
        });
    case MessageType::kReqQryInstrument:
        return query(CThostFtdcQryInstrumentField{}, MessageType::kRspQryInstrument,
                     [&](const CThostFtdcQryInstrumentField &q) {
                         std::vector<CThostFtdcInstrumentField> records;
                         const std::string code = FieldText(q.InstrumentID);
                         const std::string exchange = FieldText(q.ExchangeID);
                         // Empty code or exchange filters match everything; exchange "SHFE" with
                         // no code returns every SHFE contract.
                         for (const Instrument &instrument : instruments_.all()) {
                             if (!code.empty() && instrument.code != code) continue;
                             if (!exchange.empty() && instrument.exchange != exchange) continue;
                             records.push_back(InstrumentRecord(instrument));
                         }
                         return records;
                     });
    case MessageType::kReqSettlementInfoConfirm:
        // This request changes the ledger, but it goes through the query path so it gets the same
        // login check and list answer.
        return query(CThostFtdcSettlementInfoConfirmField{}, MessageType::kRspSettlementInfoConfirm,
                     [&](const CThostFtdcSettlementInfoConfirmField &) {
                         CThostFtdcSettlementInfoConfirmField record{};
                         SetField(record.BrokerID, account.broker);
                         SetField(record.InvestorID, account.investor);
                         // The confirmation is stamped with the wall-clock date and time of this
                         // request.
                         const auto now = WallClock::now();
                         SetField(record.ConfirmDate, DateText(now));
                         SetField(record.ConfirmTime, TimeText(now));
                         ledger_.ConfirmSettlement(account, record);
                         return std::vector<CThostFtdcSettlementInfoConfirmField>{record};
                     });
    case MessageType::kReqQrySettlementInfoConfirm:
        return query(CThostFtdcQrySettlementInfoConfirmField{}, MessageType::kRspQrySettlementInfoConfirm,
                     [&](const CThostFtdcQrySettlementInfoConfirmField &) {
                         std::vector<CThostFtdcSettlementInfoConfirmField> records;
                         // No stored confirmation gives an empty answer list.
                         if (auto confirmation = ledger_.SettlementConfirmation(account)) {
                             records.push_back(*confirmation);
                         }
                         return records;
                     });
    default:
        return false;  // the decoder passes only trade requests; anything else is a fault
    }
}

// Answers the login, then replays the account's private flow from the point the topic subscription
// asked for.
void FrontServer::OnTradeLogin(Peer &peer, const RequestBody<CThostFtdcReqUserLoginField> &request) {
    CThostFtdcRspUserLoginField answer;
    // Captured before Login so the refusal code reflects whether the peer was already logged in
    // when the request came.
    const bool duplicate = peer.loggedIn;
    if (!Login(peer, request.field, answer)) {
        const auto info = MakeRspInfo(duplicate ? kDuplicateLogin : kInvalidLogin);
        // A refusal still carries whatever Login left in the answer record.
        Answer(peer, MessageType::kRspUserLogin, request.requestId, &answer, &info, true);
        return;
    }
    const auto info = MakeRspInfo(kNoError);
    Answer(peer, MessageType::kRspUserLogin, request.requestId, &answer, &info, true);

    // The private flow from where the subscription asks for it.
    const auto &flow = privateFlows_[peer.account];
    // The default, as for quick resume, starts at the end and replays nothing. Restart replays all
    // of it. Resume starts at the client's received count, capped at the flow's size: with 5
    // frames and 3 received, frames 3 and 4 are sent; with 9 received, none.
    std::size_t from = flow.size();
    if (peer.privateResume == THOST_TERT_RESTART) from = 0;
    if (peer.privateResume == THOST_TERT_RESUME) {
        from = std::min(flow.size(), static_cast<std::size_t>(peer.privateReceived));
    }
    // Replay follows the login answer, so the client sees its login before any old order or trade
    // returns.
    for (std::size_t i = from; i < flow.size(); ++i) peer.Write(flow[i]);
}

void FrontServer::OnOrderInsert(Peer &peer, const RequestBody<CThostFtdcInputOrderField> &request) {
    const CThostFtdcInputOrderField &input = request.field;
    const auto now = WallClock::now();
    ReceivedEntry entry;
    // Milliseconds since the server started, taken on the steady clock so wall-clock changes do
    // not affect it.
    entry.order.sinceStartMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - startedAt_).count();
    entry.order.wallTime = TimeTextMillis(now);
    entry.order.broker = FieldText(input.BrokerID);
    entry.order.investor = FieldText(input.InvestorID);
    entry.order.contract = FieldText(input.InstrumentID);
    entry.order.direction = input.Direction;
    entry.order.offset = input.CombOffsetFlag[0];
    entry.order.price = input.LimitPrice;
    entry.order.volume = input.VolumeTotalOriginal;
    entry.order.orderRef = FieldText(input.OrderRef);
    entry.account = peer.account;
    // The observer sees every insert, including refused ones and those from peers not logged in.
    if (orderObserver_) orderObserver_(entry.order);

    std::optional<CThostFtdcRspInfoField> refusal;
    LedgerResult result;
    if (!peer.loggedIn) {
        refusal = MakeRspInfo(kNotLoggedIn);
    } else if (refuseNext_) {
        // refuseNext_ is one-shot: the next logged-in insert takes it, the ledger is not called,
        // and the refusal is cleared.
        refusal = *refuseNext_;
        refuseNext_.reset();
    } else {
        result = ledger_.InsertOrder(peer.account, peer.session, input, now);
        if (result.error) refusal = MakeRspInfo(*result.error);
    }

    // A refused order is recorded with its error id and answered twice: a response echoing the
    // input, then an error-return frame.
    if (refusal) {
        entry.order.outcome = "refused";
        entry.order.errorId = refusal->ErrorID;
        received_.push_back(std::move(entry));
        Answer(peer, MessageType::kRspOrderInsert, request.requestId, &input, &*refusal, true);
        peer.Write(ErrorReturnFrame(MessageType::kErrRtnOrderInsert, *refusal, input));
        return;
    }
    for (const PrivateEvent &event : result.events) {
        if (const auto *order = std::get_if<CThostFtdcOrderField>(&event.message)) {
            // The order system id is taken from the order events, the last non-empty one winning;
            // trade events are skipped.
            if (order->OrderSysID[0] != '\0') entry.orderSysId = FieldText(order->OrderSysID);
        }
    }
    // The entry is recorded before the events go out, so received_ is complete when peers see the
    // returns.
    received_.push_back(std::move(entry));
    Publish(result.events);
}

// Cancels follow the same refusal pattern as inserts but do not consult refuseNext_ or the order
// observer.
void FrontServer::OnOrderAction(Peer &peer, const RequestBody<CThostFtdcInputOrderActionField> &request) {
    std::optional<CThostFtdcRspInfoField> refusal;
    LedgerResult result;
    if (!peer.loggedIn) {
        refusal = MakeRspInfo(kNotLoggedIn);
    } else {
        result = ledger_.CancelOrder(peer.account, peer.session, request.field, WallClock::now());
        if (result.error) refusal = MakeRspInfo(*result.error);
    }
    if (refusal) {
        Answer(peer, MessageType::kRspOrderAction, request.requestId, &request.field, &*refusal, true);
        // The refused cancel request is turned into an action record, since the error return
        // carries that record type.
        peer.Write(ErrorReturnFrame(MessageType::kErrRtnOrderAction, *refusal, ActionRecord(request.field)));
        return;
    }
    Publish(result.events);
}

void FrontServer::Publish(const std::vector<PrivateEvent> &events) {
    for (const PrivateEvent &event : events) {
        const std::string frame = std::visit(
            [](const auto &record) {
                using Record = std::remove_cvref_t<decltype(record)>;
                // Order records become order returns; any other variant alternative is sent as a
                // trade return.
                constexpr MessageType type = std::is_same_v<Record, CThostFtdcOrderField> ? MessageType::kRtnOrder
                                                                                          : MessageType::kRtnTrade;
                return ctp::wire::EncodeBody(type, record);
            },
            event.message);
        // Every frame is appended to the account's flow, even with no peer online, so a later
        // login can replay it.
        privateFlows_[event.account].push_back(frame);
        for (const auto &peer : peers_) {
            // Each logged-in trade session of the same account gets the frame, so two sessions of
            // one investor both see it.
            if (peer->kind == PeerKind::kTrade && peer->loggedIn && peer->account == event.account) {
                peer->Write(frame);
            }
        }
    }
}

}  // namespace lingchuan::simfront
