#pragma once
// The inside of SimFront: one thread polls the listeners and the connections,
// runs the market's ticks and heartbeats, and answers requests from the books.
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ctp/socket_util.h"
#include "platform/ctp/wire_bodies.h"
#include "platform/simfront/broker_ledger.h"
#include "platform/simfront/instrument_table.h"
#include "platform/simfront/market.h"
#include "platform/simfront/peer_connection.h"
#include "platform/simfront/sim_front.h"

namespace lingchuan::simfront {

class FrontServer {
public:
    explicit FrontServer(SimFrontOptions options);
    ~FrontServer();

    void Start();
    void Stop();

    std::uint16_t tradePort() const { return tradePort_; }
    std::uint16_t mdPort() const { return mdPort_; }
    std::uint16_t controlPort() const { return controlPort_; }

    // Runs `work` on the server's thread and waits for it (at once when the
    // thread is not running).
    template <class Work>
    auto Call(Work work) -> decltype(work()) {
        using Result = decltype(work());
        if (!running_ || std::this_thread::get_id() == thread_.get_id()) return work();
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        auto result = task->get_future();
        Post([task] { (*task)(); });
        return result.get();
    }

    // Control operations; on the server's thread.
    bool SetPrice(const PriceStep &step);
    int Drop(FrontPort port);
    void SetHeartbeats(FrontPort port, bool on);
    void RefuseNextOrder(int errorId, const std::string &messageUtf8);
    void SetOrderObserver(std::function<void(const ReceivedOrder &)> observer) { orderObserver_ = std::move(observer); }
    std::vector<ReceivedOrder> ReceivedOrders() const;
    void Tick();
    FrontCounts Counts() const;
    std::string Execute(std::string_view command);

private:
    using WallClock = std::chrono::system_clock;
    using SteadyClock = std::chrono::steady_clock;

    void Post(std::function<void()> work);
    void Loop();
    void RunPosted();
    void Accept(int listener, PeerKind kind);
    void ReadFrom(Peer &peer);
    void SendHeartbeats();

    // Trade port
    bool OnTradeFrame(Peer &peer, const ctp::wire::Frame &frame);
    void OnTradeLogin(Peer &peer, const ctp::wire::RequestBody<CThostFtdcReqUserLoginField> &request);
    void OnOrderInsert(Peer &peer, const ctp::wire::RequestBody<CThostFtdcInputOrderField> &request);
    void OnOrderAction(Peer &peer, const ctp::wire::RequestBody<CThostFtdcInputOrderActionField> &request);
    void Publish(const std::vector<PrivateEvent> &events);

    // Market-data port
    bool OnMdFrame(Peer &peer, const ctp::wire::Frame &frame);
    // The contract's snapshot to its subscribers, or to `only` alone.
    void SendTick(const Instrument &instrument, Peer *only = nullptr);

    // Both ports
    // Checks the login and makes the answer; false (the answer holding only
    // broker and user) when the login is refused.
    bool Login(Peer &peer, const CThostFtdcReqUserLoginField &request, CThostFtdcRspUserLoginField &answer);
    void OnControlBytes(Peer &peer, const char *data, std::size_t size);

    template <class Field>
    void Answer(Peer &peer, ctp::wire::MessageType type, int requestId, const Field *field,
                const CThostFtdcRspInfoField *info, bool isLast);
    // One answer per record, the last flagged; no records: one answer without one.
    template <class Field>
    void AnswerList(Peer &peer, ctp::wire::MessageType type, int requestId, const std::vector<Field> &records);
    void AnswerError(Peer &peer, int requestId, const CThostFtdcRspInfoField &info);

    std::vector<std::string> ContractsInPlay() const;

    SimFrontOptions options_;
    InstrumentTable instruments_;
    Market market_;
    BrokerLedger ledger_;
    std::string tradingDay_;

    ctp::UniqueFd tradeListener_;
    ctp::UniqueFd mdListener_;
    ctp::UniqueFd controlListener_;
    std::uint16_t tradePort_ = 0;
    std::uint16_t mdPort_ = 0;
    std::uint16_t controlPort_ = 0;
    std::vector<std::unique_ptr<Peer>> peers_;

    ctp::WakeEvent wake_;
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};

    SteadyClock::time_point startedAt_;
    SteadyClock::time_point nextTick_;
    SteadyClock::time_point nextHeartbeat_;
    bool tradeHeartbeats_ = true;
    bool mdHeartbeats_ = true;
    int nextSessionId_ = 1;

    std::optional<CThostFtdcRspInfoField> refuseNext_;

    struct ReceivedEntry {
        ReceivedOrder order;
        std::string orderSysId;  // of an accepted order
        AccountKey account;
    };
    std::vector<ReceivedEntry> received_;
    std::function<void(const ReceivedOrder &)> orderObserver_;

    // The private flow of each account, as frames, for resumed subscriptions.
    std::map<AccountKey, std::vector<std::string>> privateFlows_;
};

template <class Field>
void FrontServer::Answer(Peer &peer, ctp::wire::MessageType type, int requestId, const Field *field,
                         const CThostFtdcRspInfoField *info, bool isLast) {
    auto body = ctp::wire::ZeroedBody<ctp::wire::ResponseBody<Field>>();
    body.requestId = requestId;
    body.isLast = isLast ? 1 : 0;
    if (field) {
        body.hasField = 1;
        std::memcpy(static_cast<void *>(&body.field), field, sizeof(Field));
    }
    if (info) {
        body.hasRspInfo = 1;
        body.rspInfo = *info;
    }
    peer.Write(ctp::wire::EncodeBody(type, body));
}

template <class Field>
void FrontServer::AnswerList(Peer &peer, ctp::wire::MessageType type, int requestId, const std::vector<Field> &records) {
    if (records.empty()) {
        Answer<Field>(peer, type, requestId, nullptr, nullptr, true);
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        Answer(peer, type, requestId, &records[i], nullptr, i + 1 == records.size());
    }
}

}  // namespace lingchuan::simfront
