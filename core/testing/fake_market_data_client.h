#pragma once
// A market-data client for the quote proxy's tests: the test sets its login
// state, and it records every subscribe and unsubscribe. A test plays a
// re-login with Relogin(), which runs the handler the proxy registered.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/broker/market_data_client.h"

namespace lingchuan::testing {

class FakeMarketDataClient final : public MarketDataClient {
public:
    int LoginState() const override;
    // A change to 1 is a new login (a new session number); any other state
    // ends the session.
    void SetLoginState(int state);
    std::uint64_t LoginSession() const override;

    // "Subscribe(cu1109)" and "Unsubscribe(cu1109)", in order.
    int Subscribe(std::string_view code, int count) override;
    int Unsubscribe(std::string_view code, int count) override;
    std::vector<std::string> calls() const;
    void ClearCalls();

    void SetResubscribeHandler(std::function<void()> handler) override;
    bool HasResubscribeHandler() const;
    // A re-login: runs the resubscribe handler, then the state becomes 1.
    void Relogin();

private:
    mutable std::mutex mutex_;
    int loginState_ = 0;
    std::uint64_t loginSession_ = 0;
    std::vector<std::string> calls_;
    mutable std::mutex handlerMutex_;
    std::function<void()> resubscribe_;
};

}  // namespace lingchuan::testing
