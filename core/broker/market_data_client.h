#pragma once
// What the quote proxy needs of the market-data client: its login state and
// subscribing or unsubscribing one contract. TQuolinkClient implements it;
// tests put a fake in its place.
#include <cstdint>
#include <functional>
#include <string_view>

namespace lingchuan {

class MarketDataClient {
public:
    virtual ~MarketDataClient() = default;

    // 1 logged in; 0 connecting or front down; -1 the last login was refused.
    virtual int LoginState() const = 0;
    // Which login the client is in: 0 while it is not logged in, otherwise
    // a number that no earlier login of any client had (NewLoginSession). A
    // drop sets 0 at once and the next login takes a new number, so two equal
    // non-zero readings mean the client stayed logged in between them.
    virtual std::uint64_t LoginSession() const = 0;
    // Subscribes or unsubscribes the contract (`count` is 1); the gateway's
    // result, which callers may ignore: answers arrive through the handlers.
    virtual int Subscribe(std::string_view code, int count) = 0;
    virtual int Unsubscribe(std::string_view code, int count) = 0;

    // A front forgets its subscriptions with the session. After every
    // re-login but the first the client calls this handler, on its API
    // thread and before it reports itself logged in, so that whoever holds
    // subscriptions can make them again. An empty handler removes it; once
    // this returns, the old handler is no longer running or called.
    virtual void SetResubscribeHandler(std::function<void()> handler) = 0;
};

// A login session number never handed out before in this process (never 0).
// Any thread.
std::uint64_t NewLoginSession();
// The session once the login state has changed from `before` to `after`:
// a change to logged in (1) starts a new one, staying logged in keeps
// `session`, any other state has none.
std::uint64_t SessionAfter(std::uint64_t session, int before, int after);

}  // namespace lingchuan
