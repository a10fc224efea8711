#pragma once
// The market-data client: the desk's one connection to the broker's CTP
// market-data front, through the quolink gateway. It logs in as soon as the
// front reports itself connected, subscribes and unsubscribes one contract at
// a time for the quote proxy, reports its state to the main window, and
// turns every depth record into the newest quote of its contract in the
// quote cache.
//
// The gateway calls plain functions, so the current client and the main
// window's state handler are kept once per process beside the client (set by
// SetStatusCallback). The handlers run on the gateway's API thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "core/broker/broker_login.h"
#include "core/broker/connection_state.h"
#include "core/broker/market_data_client.h"
#include "core/broker/quolink_api.h"
#include "core/broker/quote_cache.h"

namespace lingchuan {

class TQuolinkClient final : public MarketDataClient {
public:
    using StateHandler = void (*)(int state);

    // Depth records go into `cache` (the process-wide one unless a test
    // gives its own).
    explicit TQuolinkClient(const QuolinkApi& api, QuoteCache& cache = GetQuoteCache());
    ~TQuolinkClient() override;
    TQuolinkClient(const TQuolinkClient&) = delete;
    TQuolinkClient& operator=(const TQuolinkClient&) = delete;

    // Broker code, investor code (the user code) and password, each cut to
    // its field's width less one byte. Safe while the API thread logs in.
    void SetLogin(std::string_view broker, std::string_view investor, std::string_view password);
    // The market-data front address ("tcp://host:port"), used by the next Connect.
    void SetFrontAddress(std::string address);

    // Makes `client` the current market-data client and sets the main
    // window's state handler (9, -9, 1, -1). Called before the first Connect.
    static void SetStatusCallback(TQuolinkClient* client, StateHandler handler);

    // Registers the nine handlers, registers the front and starts the
    // gateway; returns at once.
    void Connect();
    // Sends the user login request (request id 1); the gateway's result.
    int Login();
    // Subscribe or unsubscribe one contract. Every caller passes `count` 1;
    // the request always carries the one code with the count 1 (at least and
    // at most 1), whatever the count.
    int Subscribe(std::string_view code, int count) override;
    int Unsubscribe(std::string_view code, int count) override;
    // Stops and releases the gateway (a reconnect, the close) and drops the
    // cached quotes, which nothing keeps fresh any more. From then on
    // the client does nothing: no request reaches the gateway (each returns
    // -1), a late answer of the gateway's thread leaves the login state at 0,
    // and a second Release does nothing. The next Connect starts it again.
    void Release();
    bool released() const { return released_.load(); }

    // 0 until the first login answer and while the front is down, 1 logged
    // in, -1 login refused. Any thread.
    int loginState() const { return loginState_.load(); }
    int LoginState() const override { return loginState(); }
    std::uint64_t LoginSession() const override { return loginSession_.load(); }
    void SetLoginState(int state) { StoreState(released_.load() ? kLoginNone : state); }

    void SetResubscribeHandler(std::function<void()> handler) override;

    BrokerLoginFields LoginFields() const { return login_.Get(); }
    std::string frontAddress() const;
    QuoteCache& cache() const { return cache_; }

    // For the handlers: the current client (may be null) and the main
    // window's state handler (skipped when not set).
    static TQuolinkClient* Current();
    static void ReportState(int state);
    // A login answer without error: after every login but the first the
    // contracts held are subscribed again, then the state becomes 1.
    void CompleteLogin();
    // The front went down: the state becomes 0 and every cached quote is
    // dropped, so that no price from before the outage is answered after it;
    // the first tick after the re-subscription brings the contract back.
    void FrontDisconnected();

private:
    int SendOne(int (*request)(char* [], int), std::string_view code, int count);
    // Every change of the login state goes here: a login takes a new session
    // number, anything else ends the session.
    void StoreState(int state);

    const QuolinkApi api_;
    QuoteCache& cache_;
    BrokerLogin login_;  // with the front address
    std::mutex stateMutex_;  // one state change at a time
    std::atomic<int> loginState_{0};
    std::atomic<std::uint64_t> loginSession_{0};
    std::atomic<bool> released_{false};
    std::atomic<bool> loggedInBefore_{false};
    std::mutex resubscribeMutex_;  // held while the handler runs
    std::function<void()> resubscribe_;
};

}  // namespace lingchuan
