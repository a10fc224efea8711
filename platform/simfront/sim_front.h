#pragma once
// simfront, the simulated broker front: a trade port and a market-data port
// that our CTP API (or the vendor's, speaking our wire format) connects to, and
// a control channel for tests. Runs on its own thread; tests start it in-process.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/simfront/error_codes.h"
#include "platform/simfront/price_file.h"
#include "platform/simfront/sim_front_options.h"

namespace lingchuan::simfront {

enum class FrontPort { kTrade, kMarketData, kBoth };

// An order request as simfront received it.
struct ReceivedOrder {
    long long sinceStartMs = 0;  // monotonic, since simfront started
    std::string wallTime;        // local "hh:mm:ss.mmm"
    std::string broker;
    std::string investor;
    std::string contract;
    char direction = 0;
    char offset = 0;
    double price = 0;
    int volume = 0;
    std::string orderRef;
    std::string outcome;  // "refused", or the order's status now: "queued", "filled", "canceled"
    int errorId = 0;      // of a refusal
};

struct FrontCounts {
    int tradeConnections = 0;
    int mdConnections = 0;
    int tradeLoggedIn = 0;
    int mdLoggedIn = 0;
    int subscriptions = 0;
};

class FrontServer;

class SimFront {
public:
    // SimFrontError when the options do not hold together.
    explicit SimFront(SimFrontOptions options);
    ~SimFront();
    SimFront(const SimFront &) = delete;
    SimFront &operator=(const SimFront &) = delete;

    // Binds the ports and starts the thread; SimFrontError when a port cannot be bound.
    void Start();
    void Stop();

    std::uint16_t tradePort() const;
    std::uint16_t mdPort() const;
    std::uint16_t controlPort() const;
    std::string tradeFront() const;  // "tcp://127.0.0.1:<trade port>"
    std::string mdFront() const;

    // Control operations: thread-safe; done on simfront's thread before they return.
    // Sets a contract's prices (fills what they cross, sends the tick); false for an unknown contract.
    bool SetPrice(const PriceStep &step);
    // Closes every connection of the port; returns how many.
    int Drop(FrontPort port);
    void SetHeartbeats(FrontPort port, bool on);
    // The next order request is refused with this error.
    void RefuseNextOrder(int errorId, std::string messageUtf8);
    std::vector<ReceivedOrder> ReceivedOrders();
    // Called on simfront's thread with every order request as it arrives,
    // before it is answered (tests that must act at that moment); empty: none.
    void SetOrderObserver(std::function<void(const ReceivedOrder &)> observer);
    // One tick of the market now.
    void Tick();
    FrontCounts Counts();
    // One line of the control channel; returns the answer (lines ending in "\n").
    std::string Execute(std::string_view command);

private:
    std::unique_ptr<FrontServer> server_;
};

}  // namespace lingchuan::simfront
