/*
 * Tracks which subscriber keys hold which contracts and answers price requests from the quote
 * cache. The subscriber map is keyed by the case-folded code; each entry keeps the code as first
 * asked for and an ordered set of keys. RequestPrice adds a key and subscribes a contract on its
 * first key, ReleasePrice removes a key and unsubscribes on the last, and Quote only reads.
 * SetClients installs a resubscribe callback on the market-data client so held contracts are
 * subscribed again. The proxy's mutex guards the map and the client pointers. Cache calls are made
 * while it is held, so the proxy lock is always taken before the cache lock.
 */
#include "core/broker/quote_proxy.h"

#include "core/broker/market_data_client.h"
#include "core/files/logger.h"
#include "core/ports/message_pump.h"
#include "core/text/hashed_list.h"
#include "core/text/price_text.h"

namespace lingchuan {

// Only a reference is kept, so the cache must outlive the proxy. By default it is the process-wide
// cache, which is never destroyed.
TCTPProxy::TCTPProxy(QuoteCache& cache) : cache_(cache) {}

TCTPProxy::~TCTPProxy() {
    // The market-data client outlives no proxy in the desk, but a test's may:
    // make sure it never calls back into a proxy that is gone.
    if (md_ != nullptr) md_->SetResubscribeHandler({});
}

// The pointers are swapped under the lock, and the callback is changed after the lock is released.
// Passing the same client again skips the clearing step and only installs a fresh callback that
// captures this proxy.
void TCTPProxy::SetClients(MarketDataClient* md, TOrdlinkClient* trade) {
    MarketDataClient* previous = nullptr;
    {
        std::lock_guard lock(mutex_);
        previous = md_;
        md_ = md;
        trade_ = trade;
    }
    // Outside our lock: the client calls the handler under its own lock, and
    // the handler takes ours.
    if (previous != nullptr && previous != md) previous->SetResubscribeHandler({});
    if (md != nullptr) md->SetResubscribeHandler([this] { Resubscribe(); });
}

// The caller holds the proxy lock, and entry is the subscriber-map lookup of the same folded code.
// A cached quote for a contract with no entry is removed from the cache and reported as none.
QuoteSnapshot TCTPProxy::CachedLocked(std::string_view code, EntryMap::iterator entry) {
    QuoteSnapshot quote = cache_.Find(code);
    if (quote && entry == subscribers_.end()) {
        // A tick that arrived after the contract was unsubscribed: nobody
        // keeps it fresh, so it is no quote.
        cache_.Remove(code);
        quote.reset();
    }
    return quote;
}

// An empty code or a logged-out client returns before anything changes, so no key is recorded
// then. The map lookup happens before AddSubscriberLocked, so end() means this key is the
// contract's first subscriber and triggers the single Subscribe call.
QuoteSnapshot TCTPProxy::RequestPrice(std::string_view key, std::string_view code) {
    if (code.empty()) return {};
    QuoteSnapshot quote;
    {
        std::lock_guard lock(mutex_);
        if (!MarketDataUpLocked()) return {};
        auto entry = subscribers_.find(FoldCase(code));
        quote = CachedLocked(code, entry);
        if (entry == subscribers_.end()) md_->Subscribe(code, 1);
        // Also when a quote was found: otherwise releasing another key could
        // unsubscribe the contract under this one.
        AddSubscriberLocked(code, key);
    }
    // The log line is written after the proxy lock is released.
    if (quote) WriteLog("price:" + FormatMoney(quote->lastPrice));
    return quote;
}

// The first try registers the empty key, so the contract stays subscribed during the wait. The
// second look is a plain Quote that adds nothing and returns none if no tick arrived within
// kPriceWaitMs.
QuoteSnapshot TCTPProxy::GetPriceWait(std::string_view code) {
    if (QuoteSnapshot quote = RequestPrice("", code)) return quote;
    DelayWithMessages(kPriceWaitMs);
    return Quote(code);
}

QuoteSnapshot TCTPProxy::Quote(std::string_view code) {
    if (code.empty()) return {};
    std::lock_guard lock(mutex_);
    if (!MarketDataUpLocked()) return {};
    return CachedLocked(code, subscribers_.find(FoldCase(code)));
}

// Reads the client pointer under the lock so it cannot change while the session number is fetched.
std::uint64_t TCTPProxy::MarketDataSession() const {
    std::lock_guard lock(mutex_);
    return md_ != nullptr ? md_->LoginSession() : 0;
}

// The caller holds the lock. Only login state 1 counts as up, and a null client counts as down.
bool TCTPProxy::MarketDataUpLocked() const { return md_ != nullptr && md_->LoginState() == 1; }

// Nothing is done without a trade client, even when a market-data client is set. The code as first
// asked for is copied before the key is removed, because the removal may erase the entry. For
// example, if "CU1109" was first asked for and "cu1109" is released last, the unsubscribe sends
// "CU1109".
void TCTPProxy::ReleasePrice(std::string_view key, std::string_view code) {
    std::lock_guard lock(mutex_);
    if (code.empty() || trade_ == nullptr || !IsSubscriberLocked(code, key)) return;
    const std::string folded = FoldCase(code);
    const std::string subscribed = subscribers_.at(folded).code;
    RemoveSubscriberLocked(code, key);
    // Other keys still hold the contract, so it stays subscribed and its quote stays cached.
    if (subscribers_.count(folded) != 0) return;
    if (md_ != nullptr) md_->Unsubscribe(subscribed, 1);
    cache_.Remove(code);
}

bool TCTPProxy::IsSubscriber(std::string_view code, std::string_view key) const {
    std::lock_guard lock(mutex_);
    return IsSubscriberLocked(code, key);
}

void TCTPProxy::AddSubscriber(std::string_view code, std::string_view key) {
    std::lock_guard lock(mutex_);
    AddSubscriberLocked(code, key);
}

void TCTPProxy::RemoveSubscriber(std::string_view code, std::string_view key) {
    std::lock_guard lock(mutex_);
    RemoveSubscriberLocked(code, key);
}

bool TCTPProxy::IsSubscriberLocked(std::string_view code, std::string_view key) const {
    const auto entry = subscribers_.find(FoldCase(code));
    return entry != subscribers_.end() && entry->second.keys.Contains(key);
}

// The code is stored only when the entry is created, so later spellings of the same folded code
// never change the text used to subscribe or unsubscribe.
void TCTPProxy::AddSubscriberLocked(std::string_view code, std::string_view key) {
    auto [entry, created] = subscribers_.try_emplace(FoldCase(code));
    if (created) entry->second.code = std::string(code);
    entry->second.keys.Add(key);
}

// Removing an unknown key or contract does nothing. Erasing the entry with its last key is what
// makes ReleasePrice see the contract as free.
void TCTPProxy::RemoveSubscriberLocked(std::string_view code, std::string_view key) {
    const auto entry = subscribers_.find(FoldCase(code));
    if (entry == subscribers_.end()) return;
    entry->second.keys.Remove(key);
    if (entry->second.keys.Empty()) subscribers_.erase(entry);
}

std::vector<std::string> TCTPProxy::SubscribedCodes() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> codes;
    codes.reserve(subscribers_.size());
    // The codes are copied as stored in each entry, in the map's iteration order.
    for (const auto& [folded, entry] : subscribers_) codes.push_back(entry.code);
    return codes;
}

std::vector<std::string> TCTPProxy::Subscribers(std::string_view code) const {
    std::lock_guard lock(mutex_);
    const auto entry = subscribers_.find(FoldCase(code));
    return entry == subscribers_.end() ? std::vector<std::string>() : entry->second.keys.InOrder();
}

// The map key is a view of the string stored in the list node, not of the caller's key, which may
// not outlive the call. List nodes never move, so the view stays valid until that node is erased.
void TCTPProxy::Keys::Add(std::string_view key) {
    if (Contains(key)) return;
    const auto place = order_.emplace(order_.end(), key);
    places_.emplace(*place, place);
}

// The map entry is erased before the list node, because its key is a view into that node's string.
void TCTPProxy::Keys::Remove(std::string_view key) {
    const auto found = places_.find(key);
    if (found == places_.end()) return;
    const auto place = found->second;
    places_.erase(found);
    order_.erase(place);
}

// Runs under the proxy lock and is called by the client while it holds its own lock. This is why
// SetClients changes the callback only after releasing the proxy lock. Each held contract is
// subscribed once, with the code as first asked for.
void TCTPProxy::Resubscribe() {
    std::lock_guard lock(mutex_);
    if (md_ == nullptr) return;
    for (const auto& [folded, entry] : subscribers_) md_->Subscribe(entry.code, 1);
}

}  // namespace lingchuan
