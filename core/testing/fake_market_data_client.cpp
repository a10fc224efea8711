/*
 * Keeps the login state, the session number and the call log under one mutex, and the resubscribe
 * handler under a second one.
 */
#include "core/testing/fake_market_data_client.h"

namespace lingchuan::testing {

int FakeMarketDataClient::LoginState() const {
    std::lock_guard lock(mutex_);
    return loginState_;
}

void FakeMarketDataClient::SetLoginState(int state) {
    std::lock_guard lock(mutex_);
    // The session is worked out from the old number and the old state before the state is
    // replaced, so SessionAfter sees the change itself.
    loginSession_ = SessionAfter(loginSession_, loginState_, state);
    loginState_ = state;
}

std::uint64_t FakeMarketDataClient::LoginSession() const {
    std::lock_guard lock(mutex_);
    return loginSession_;
}

int FakeMarketDataClient::Subscribe(std::string_view code, int count) {
    std::lock_guard lock(mutex_);
    // A count of 1 is left out, giving "Subscribe(cu1109)"; a count of 3 gives
    // "Subscribe(cu1109,3)".
    calls_.push_back("Subscribe(" + std::string(code) + (count == 1 ? "" : "," + std::to_string(count)) + ")");
    return 0;
}

int FakeMarketDataClient::Unsubscribe(std::string_view code, int count) {
    std::lock_guard lock(mutex_);
    calls_.push_back("Unsubscribe(" + std::string(code) + (count == 1 ? "" : "," + std::to_string(count)) + ")");
    return 0;
}

std::vector<std::string> FakeMarketDataClient::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakeMarketDataClient::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void FakeMarketDataClient::SetResubscribeHandler(std::function<void()> handler) {
    std::lock_guard lock(handlerMutex_);
    resubscribe_ = std::move(handler);
}

bool FakeMarketDataClient::HasResubscribeHandler() const {
    std::lock_guard lock(handlerMutex_);
    return static_cast<bool>(resubscribe_);
}

void FakeMarketDataClient::Relogin() {
    {
        std::lock_guard lock(handlerMutex_);
        // The handler runs under handlerMutex_ only, so it can call the recording methods. The
        // login state is still the old one while it runs.
        if (resubscribe_) resubscribe_();
    }
    SetLoginState(1);
}

}  // namespace lingchuan::testing
