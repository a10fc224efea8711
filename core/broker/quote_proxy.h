#pragma once
// The quote proxy: every "what is the price of X" of the desk goes here. It
// answers from the quote cache, subscribes a contract through the
// market-data client on the first request that finds no quote, and keeps per
// contract the subscriber keys that asked for it (a task id, "100000" for
// the dialogs' price boxes, "" for immediate orders). When the last key of a
// contract is released it unsubscribes the contract and drops its quote.
//
// Thread safety: every operation runs under the proxy's lock; the cache's
// lock is taken inside it, never the other way round. GetPriceWait is for
// the main thread only (its wait runs the message pump).
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/broker/quote_cache.h"
#include "core/broker/quote_record.h"

namespace lingchuan {

class MarketDataClient;
class TOrdlinkClient;

class TCTPProxy {
public:
    // The subscriber key of every dialog's price box.
    static constexpr std::string_view kDialogKey = "100000";
    // How long GetPriceWait waits for a first tick.
    static constexpr int kPriceWaitMs = 2000;

    explicit TCTPProxy(QuoteCache& cache = GetQuoteCache());
    ~TCTPProxy();
    TCTPProxy(const TCTPProxy&) = delete;
    TCTPProxy& operator=(const TCTPProxy&) = delete;

    // The clients of the current connect (not owned; either may be null).
    // The proxy also asks `md` to let it subscribe its contracts again after
    // a re-login.
    void SetClients(MarketDataClient* md, TOrdlinkClient* trade);

    // The contract's newest quote, or none. None while the market-data client
    // is not logged in (nothing is subscribed then): a price from before an
    // outage is never answered. Found: the key becomes a
    // subscriber too, and "price:" with the last price is logged. Not found:
    // the key becomes a subscriber, and the contract is subscribed when it
    // had no subscriber yet.
    QuoteSnapshot RequestPrice(std::string_view key, std::string_view code);
    // RequestPrice under the empty key; when that finds nothing, waits
    // kPriceWaitMs with messages running and returns Quote(code).
    QuoteSnapshot GetPriceWait(std::string_view code);
    // The contract's quote from the cache; none while the market-data client
    // is not logged in (the cache then holds no fresh price: the client
    // empties it when its front goes down), and none for a contract nobody
    // holds (a tick that came in after its unsubscribe is stale: it is
    // dropped).
    QuoteSnapshot Quote(std::string_view code);
    // Removes the key from the contract's subscribers; when it was the last
    // one, unsubscribes the contract and drops its quote. Nothing happens for
    // an empty code, before the clients are set, or for a key that is not a
    // subscriber of the contract.
    void ReleasePrice(std::string_view key, std::string_view code);

    bool IsSubscriber(std::string_view code, std::string_view key) const;
    // Appends the key to the contract's list (each key at most once),
    // creating the contract's entry when it has none.
    void AddSubscriber(std::string_view code, std::string_view key);
    // Removes the key; the contract's entry goes with its last key.
    void RemoveSubscriber(std::string_view code, std::string_view key);

    // The contracts held, each as first asked for, in no particular order.
    std::vector<std::string> SubscribedCodes() const;
    // The keys of a contract, in the order they asked.
    std::vector<std::string> Subscribers(std::string_view code) const;

    // Subscribes every held contract again (the front forgot them).
    void Resubscribe();

    // The market-data client's login session (MarketDataClient::LoginSession);
    // 0 without a client. Equal non-zero readings before and after a wait
    // mean that market data stayed logged in through it.
    std::uint64_t MarketDataSession() const;

private:
    // A contract's keys in the order they asked, each at most once, found
    // without a walk over them (a contract may have many tasks).
    class Keys {
    public:
        Keys() = default;
        Keys(const Keys&) = delete;
        Keys& operator=(const Keys&) = delete;
        bool Contains(std::string_view key) const { return places_.contains(key); }
        void Add(std::string_view key);
        void Remove(std::string_view key);
        bool Empty() const { return order_.empty(); }
        std::vector<std::string> InOrder() const { return {order_.begin(), order_.end()}; }

    private:
        std::list<std::string> order_;
        std::unordered_map<std::string_view, std::list<std::string>::iterator> places_;  // views into order_
    };
    struct Entry {
        std::string code;  // as first asked for
        Keys keys;
    };
    using EntryMap = std::unordered_map<std::string, Entry>;  // folded code -> entry

    QuoteSnapshot CachedLocked(std::string_view code, EntryMap::iterator entry);
    // The market-data client is logged in.
    bool MarketDataUpLocked() const;
    bool IsSubscriberLocked(std::string_view code, std::string_view key) const;
    void AddSubscriberLocked(std::string_view code, std::string_view key);
    void RemoveSubscriberLocked(std::string_view code, std::string_view key);

    QuoteCache& cache_;
    mutable std::mutex mutex_;
    MarketDataClient* md_ = nullptr;
    TOrdlinkClient* trade_ = nullptr;
    EntryMap subscribers_;
};

}  // namespace lingchuan
