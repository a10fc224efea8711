/*
 * Runs a simulated CTP front on one thread. Start binds loopback listeners for trade, market data
 * and, optionally, control. Loop then polls a wake event, the listeners and every peer socket,
 * dispatching reads, flushes and accepts, and on its deadlines steps the market in Tick and sends
 * heartbeats. Other threads reach this state only by posting work through Post and Call, which the
 * loop drains when the wake event fires. Prices move in market_ and orders are matched in ledger_;
 * private events go out through Publish and snapshots go to subscribed market-data peers.
 */
#include "platform/simfront/front_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "platform/simfront/clock_text.h"
#include "platform/simfront/field_text.h"
#include "platform/simfront/loopback_listener.h"
#include "platform/simfront/rsp_info.h"
#include "platform/simfront/simfront_error.h"

namespace lingchuan::simfront {

using ctp::wire::MessageType;

// Starts from the built-in contracts; each extra one replaces the contract with its code or is
// appended, so a later extra with a repeated code wins.
InstrumentTable BuildInstrumentTable(const std::vector<Instrument> &extra) {
    InstrumentTable table = InstrumentTable::BuiltIn();
    for (const Instrument &instrument : extra) table.Put(instrument);
    return table;
}

namespace {

// An empty option means today's date from the system clock; otherwise exactly eight digits, so
// "20240603" passes and "2024-6-3" throws.
std::string TradingDayOf(const SimFrontOptions &options) {
    if (options.tradingDay.empty()) return DateText(std::chrono::system_clock::now());
    if (options.tradingDay.size() != 8 ||
        options.tradingDay.find_first_not_of("0123456789") != std::string::npos) {
        throw SimFrontError("trading day must be yyyymmdd: " + options.tradingDay);
    }
    return options.tradingDay;
}

// Returns the same reference so it can run inside the member initializer list, before options_
// exists; a zero interval would make Loop due on every round.
const SimFrontOptions &Checked(const SimFrontOptions &options) {
    if (options.tickInterval.count() <= 0) throw SimFrontError("tick interval must be above 0");
    if (options.heartbeatInterval.count() <= 0) throw SimFrontError("heartbeat interval must be above 0");
    return options;
}

}  // namespace

// Members are built in declaration order: options_ first, then instruments_ from it, then market_
// and ledger_, which are given instruments_ (and ledger_ also market_).
FrontServer::FrontServer(SimFrontOptions options)
    : options_(std::move(Checked(options))),
      instruments_(BuildInstrumentTable(options_.instruments)),
      market_(instruments_, options_.pricePath, options_.randomSeed),
      ledger_(instruments_, market_, options_.accounts, TradingDayOf(options_)),
      tradingDay_(TradingDayOf(options_)) {}

// Joins the loop thread before any member it uses is destroyed; destroying a still joinable
// std::thread would call std::terminate.
FrontServer::~FrontServer() { Stop(); }

// Listeners are bound before the thread starts, so a requested port 0 already has its real value
// in tradePort_, mdPort_ and controlPort_; a bind failure throws with running_ still false.
void FrontServer::Start() {
    if (running_) return;
    tradeListener_ = ListenLoopback(options_.tradePort, tradePort_);
    mdListener_ = ListenLoopback(options_.mdPort, mdPort_);
    if (options_.controlChannel) controlListener_ = ListenLoopback(options_.controlPort, controlPort_);
    startedAt_ = SteadyClock::now();
    nextTick_ = startedAt_ + options_.tickInterval;
    nextHeartbeat_ = startedAt_ + options_.heartbeatInterval;
    stopping_ = false;
    running_ = true;
    thread_ = std::thread([this] { Loop(); });
}

// Peers and listeners are released only after the join, when no other thread touches them.
void FrontServer::Stop() {
    if (!running_) return;
    stopping_ = true;
    wake_.Signal();
    thread_.join();
    running_ = false;
    peers_.clear();
    tradeListener_.Reset();
    mdListener_.Reset();
    controlListener_.Reset();
}

// The signal comes after the lock is released; the loop swaps the queue out under the same mutex.
void FrontServer::Post(std::function<void()> work) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    wake_.Signal();
}

// Items run with the mutex unlocked, so an item may Post again; that work waits for the next wake.
void FrontServer::RunPosted() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto &item : work) item();
}

// The poll set is rebuilt each round: index 0 is the wake event, 1 to 3 the trade, market-data and
// control listeners, and 4 + i the peer at peers_[i].
void FrontServer::Loop() {
    std::vector<pollfd> fds;
    while (!stopping_) {
        fds.clear();
        fds.push_back({wake_.fd(), POLLIN, 0});
        fds.push_back({tradeListener_.get(), POLLIN, 0});
        fds.push_back({mdListener_.get(), POLLIN, 0});
        fds.push_back({controlListener_.get(), POLLIN, 0});  // -1 without a control channel: ignored by poll
        // Captured before poll because Accept later appends peers that have no poll entry this
        // round.
        const std::size_t peerCount = peers_.size();
        for (const auto &peer : peers_) {
            // POLLOUT is asked for only while output is pending, otherwise a writable socket would
            // wake poll at once on every round.
            const short events = static_cast<short>(POLLIN | (peer->output.empty() ? 0 : POLLOUT));
            fds.push_back({peer->socket.get(), events, 0});
        }

        const auto now = SteadyClock::now();
        const auto due = std::min(nextTick_, nextHeartbeat_);
        // Milliseconds to the nearer deadline plus one, so truncation never wakes just early,
        // clamped to 0..1000: due in 2.4 ms gives 3, overdue gives 0.
        const auto waitMs = std::clamp<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1, 0, 1000);
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(waitMs));
        // On EINTR, ready is -1 and the round goes straight to the deadline checks; any other poll
        // error ends the loop.
        if (ready < 0 && errno != EINTR) break;

        if (ready > 0) {
            // Posted work runs before this round's I/O; peers it closes are skipped below, because
            // removal waits for the end of the round.
            if (fds[0].revents & POLLIN) {
                wake_.Clear();
                RunPosted();
            }
            for (std::size_t i = 0; i < peerCount; ++i) {
                Peer &peer = *peers_[i];
                const short revents = fds[4 + i].revents;
                if (peer.closing || revents == 0) continue;
                // Hang-up and error are handed to ReadFrom, where recv returns 0 or fails and the
                // peer is closed.
                if (revents & (POLLIN | POLLHUP | POLLERR)) ReadFrom(peer);
                if (!peer.closing && (revents & POLLOUT) && !peer.Flush()) peer.Close();
            }
            // Accepting after the peer pass keeps the indices of fds and peers_ aligned.
            if (fds[1].revents & POLLIN) Accept(tradeListener_.get(), PeerKind::kTrade);
            if (fds[2].revents & POLLIN) Accept(mdListener_.get(), PeerKind::kMarketData);
            if (fds[3].revents & POLLIN) Accept(controlListener_.get(), PeerKind::kControl);
        }

        const auto later = SteadyClock::now();
        // Ticks keep a steady cadence, but after a stall they restart from now instead of firing
        // back to back: with a 500 ms interval, a tick due at 1000 ms and reached at 1700 ms sets
        // the next one to 2200 ms.
        if (later >= nextTick_) {
            Tick();
            nextTick_ += options_.tickInterval;
            if (nextTick_ <= later) nextTick_ = later + options_.tickInterval;
        }
        if (later >= nextHeartbeat_) {
            SendHeartbeats();
            nextHeartbeat_ = later + options_.heartbeatInterval;
        }
        // Closed peers leave peers_ only here, so Peer references taken earlier in the round stay
        // valid.
        std::erase_if(peers_, [](const std::unique_ptr<Peer> &peer) { return peer->closing; });
    }
    // Work posted while stopping still runs, so no caller waits forever.
    RunPosted();
}

// The listener is non-blocking, so accept4 is repeated until it fails, which also happens once the
// backlog is empty.
void FrontServer::Accept(int listener, PeerKind kind) {
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        ctp::SetNoDelay(fd);
        peers_.push_back(std::make_unique<Peer>(kind, ctp::UniqueFd(fd)));
    }
}

// Control bytes go raw to OnControlBytes; trade and market-data bytes go through the peer's frame
// decoder.
void FrontServer::ReadFrom(Peer &peer) {
    char buffer[64 * 1024];
    // A bounded amount per round keeps one busy peer from starving the others.
    for (int round = 0; round < 16 && !peer.closing; ++round) {
        const ssize_t received = ::recv(peer.socket.get(), buffer, sizeof buffer, 0);
        // Zero bytes means the other side shut the connection down.
        if (received == 0) {
            peer.Close();
            return;
        }
        if (received < 0) {
            // EINTR costs one of the 16 rounds; EAGAIN or EWOULDBLOCK means the socket is drained
            // for now.
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) peer.Close();
            return;
        }
        if (peer.kind == PeerKind::kControl) {
            OnControlBytes(peer, buffer, static_cast<std::size_t>(received));
            continue;
        }
        peer.decoder->Append(buffer, static_cast<std::size_t>(received));
        ctp::wire::Frame frame;
        // Every complete frame is handled before the next recv; a handler that rejects a frame or
        // closes the peer stops the draining.
        while (!peer.closing) {
            const auto status = peer.decoder->Next(frame);
            if (status == ctp::wire::FrameDecoder::Status::kNeedMore) break;
            if (status == ctp::wire::FrameDecoder::Status::kError) {
                peer.Close();  // a malformed stream ends this connection only
                return;
            }
            if (frame.type == MessageType::kHeartbeat) continue;
            const bool wellFormed =
                peer.kind == PeerKind::kTrade ? OnTradeFrame(peer, frame) : OnMdFrame(peer, frame);
            if (!wellFormed) peer.Close();
        }
    }
}

// One encoded frame is shared by all peers; control peers never get heartbeats, and each port's
// switch is set by SetHeartbeats.
void FrontServer::SendHeartbeats() {
    const std::string heartbeat = ctp::wire::EncodeFrame(MessageType::kHeartbeat, nullptr, 0);
    for (const auto &peer : peers_) {
        const bool on = (peer->kind == PeerKind::kTrade && tradeHeartbeats_) ||
                        (peer->kind == PeerKind::kMarketData && mdHeartbeats_);
        if (on) peer->Write(heartbeat);
    }
}

// An error answer is a single, last response carrying only the response info.
void FrontServer::AnswerError(Peer &peer, int requestId, const CThostFtdcRspInfoField &info) {
    auto body = ctp::wire::ZeroedBody<ctp::wire::ErrorResponseBody>();
    body.requestId = requestId;
    body.isLast = 1;
    body.hasRspInfo = 1;
    body.rspInfo = info;
    peer.Write(ctp::wire::EncodeBody(MessageType::kRspError, body));
}

// Broker and user are put in the answer before the check, so a refusal still echoes them; a second
// login on the same connection is refused.
bool FrontServer::Login(Peer &peer, const CThostFtdcReqUserLoginField &request, CThostFtdcRspUserLoginField &answer) {
    const std::string broker = FieldText(request.BrokerID);
    const std::string user = FieldText(request.UserID);
    answer = CThostFtdcRspUserLoginField{};
    SetField(answer.BrokerID, broker);
    SetField(answer.UserID, user);
    if (peer.loggedIn || !ledger_.CheckLogin(broker, user, FieldText(request.Password))) return false;

    peer.loggedIn = true;
    peer.account = AccountKey{broker, user};
    // Session ids count up from 1 across all successful logins on every connection, under the
    // configured front id.
    peer.session = SessionRef{options_.frontId, nextSessionId_++};
    const auto now = WallClock::now();
    const std::string time = TimeText(now);
    SetField(answer.TradingDay, tradingDay_);
    SetField(answer.LoginTime, time);
    SetField(answer.SystemName, "lingchuan simfront");
    answer.FrontID = peer.session.frontId;
    answer.SessionID = peer.session.sessionId;
    // A configured value wins; otherwise the highest order ref the ledger knows for the account,
    // so 42 is sent as "42".
    SetField(answer.MaxOrderRef,
             options_.maxOrderRef ? *options_.maxOrderRef : std::to_string(ledger_.HighestOrderRef(peer.account)));
    for (auto *exchangeTime : {&answer.SHFETime, &answer.DCETime, &answer.CZCETime, &answer.FFEXTime}) {
        SetField(*exchangeTime, time);
    }
    return true;
}

// The union of every peer's subscriptions and the ledger's active contracts, sorted and without
// duplicates.
std::vector<std::string> FrontServer::ContractsInPlay() const {
    std::set<std::string> codes;
    for (const auto &peer : peers_) codes.insert(peer->subscriptions.begin(), peer->subscriptions.end());
    for (std::string &code : ledger_.ActiveContracts()) codes.insert(std::move(code));
    return {codes.begin(), codes.end()};
}

void FrontServer::Tick() {
    const auto now = WallClock::now();
    // Each contract Step returns is matched at once and its private events are published before
    // any snapshot goes out.
    for (const std::string &code : market_.Step(ContractsInPlay())) Publish(ledger_.Match(code, now));
    std::set<std::string> subscribed;
    for (const auto &peer : peers_) subscribed.insert(peer->subscriptions.begin(), peer->subscriptions.end());
    // Snapshots go for every subscribed contract in the table, whether or not Step moved it;
    // unknown codes are skipped.
    for (const std::string &code : subscribed) {
        if (const Instrument *instrument = instruments_.Find(code)) SendTick(*instrument);
    }
}

void FrontServer::SendTick(const Instrument &instrument, Peer *only) {
    const auto data = market_.Snapshot(instrument, tradingDay_, WallClock::now());
    const std::string frame = ctp::wire::EncodeBody(MessageType::kRtnDepthMarketData, data);
    for (const auto &peer : peers_) {
        if (only && peer.get() != only) continue;
        // Only market-data peers subscribed to the contract receive it, and with `only` set just
        // that peer.
        if (peer->kind == PeerKind::kMarketData && peer->subscriptions.count(instrument.code)) peer->Write(frame);
    }
}

// ---- control operations ----------------------------------------------------

bool FrontServer::SetPrice(const PriceStep &step) {
    const Instrument *instrument = instruments_.Find(step.contract);
    // An unknown contract or a step the market refuses changes nothing and returns false.
    if (!instrument || !market_.Apply(step)) return false;
    // Resting orders are matched at the new price and its snapshot is sent now, without waiting
    // for the next tick.
    Publish(ledger_.Match(step.contract, WallClock::now()));
    SendTick(*instrument);
    return true;
}

int FrontServer::Drop(FrontPort port) {
    int dropped = 0;
    for (const auto &peer : peers_) {
        // kTrade drops only trade peers, kMarketData only market-data peers, any other value both;
        // control peers are never dropped, and peers already closing are not counted.
        const bool match = (peer->kind == PeerKind::kTrade && port != FrontPort::kMarketData) ||
                           (peer->kind == PeerKind::kMarketData && port != FrontPort::kTrade);
        if (match && !peer->closing) {
            peer->Close();
            ++dropped;
        }
    }
    return dropped;
}

void FrontServer::SetHeartbeats(FrontPort port, bool on) {
    if (port != FrontPort::kMarketData) tradeHeartbeats_ = on;
    if (port != FrontPort::kTrade) mdHeartbeats_ = on;
}

void FrontServer::RefuseNextOrder(int errorId, const std::string &messageUtf8) {
    // Only one refusal is held, so a second call replaces the first.
    refuseNext_ = MakeRspInfo(errorId, messageUtf8);
}

std::vector<ReceivedOrder> FrontServer::ReceivedOrders() const {
    std::vector<ReceivedOrder> orders;
    for (const ReceivedEntry &entry : received_) {
        ReceivedOrder order = entry.order;
        // Entries without an order system id keep their recorded outcome; the others read the
        // ledger now: all traded gives "filled", canceled gives "canceled", and any other status,
        // an unknown one included, gives "queued".
        if (!entry.orderSysId.empty()) {
            switch (ledger_.OrderStatus(entry.account, entry.orderSysId).value_or(THOST_FTDC_OST_Unknown)) {
            case THOST_FTDC_OST_AllTraded:
                order.outcome = "filled";
                break;
            case THOST_FTDC_OST_Canceled:
                order.outcome = "canceled";
                break;
            default:
                order.outcome = "queued";
                break;
            }
        }
        orders.push_back(std::move(order));
    }
    return orders;
}

FrontCounts FrontServer::Counts() const {
    FrontCounts counts;
    for (const auto &peer : peers_) {
        // Closing and control peers are left out; subscriptions are summed per connection, so one
        // contract subscribed on two connections counts twice.
        if (peer->closing) continue;
        if (peer->kind == PeerKind::kTrade) {
            ++counts.tradeConnections;
            counts.tradeLoggedIn += peer->loggedIn ? 1 : 0;
        } else if (peer->kind == PeerKind::kMarketData) {
            ++counts.mdConnections;
            counts.mdLoggedIn += peer->loggedIn ? 1 : 0;
            counts.subscriptions += static_cast<int>(peer->subscriptions.size());
        }
    }
    return counts;
}

}  // namespace lingchuan::simfront
