#include "core/broker/quote_cache.h"

#include "core/text/hashed_list.h"

namespace lingchuan {

void QuoteCache::Put(QuoteSnapshot quote) {
    if (!quote || quote->instrumentId.empty()) return;
    std::string key = FoldCase(quote->instrumentId);
    // The replaced snapshot is released outside the lock: when this was its
    // last holder, freeing it need not keep the readers waiting.
    QuoteSnapshot replaced;
    {
        std::lock_guard lock(mutex_);
        QuoteSnapshot& slot = quotes_[std::move(key)];
        replaced = std::move(slot);
        slot = std::move(quote);
    }
}

QuoteSnapshot QuoteCache::Find(std::string_view code) const {
    const std::string key = FoldCase(code);
    std::lock_guard lock(mutex_);
    const auto found = quotes_.find(key);
    return found == quotes_.end() ? QuoteSnapshot() : found->second;
}

void QuoteCache::Remove(std::string_view code) {
    const std::string key = FoldCase(code);
    QuoteSnapshot removed;
    {
        std::lock_guard lock(mutex_);
        const auto found = quotes_.find(key);
        if (found == quotes_.end()) return;
        removed = std::move(found->second);
        quotes_.erase(found);
    }
}

std::size_t QuoteCache::Count() const {
    std::lock_guard lock(mutex_);
    return quotes_.size();
}

void QuoteCache::Clear() {
    std::unordered_map<std::string, QuoteSnapshot> old;
    {
        std::lock_guard lock(mutex_);
        old.swap(quotes_);
    }
}

QuoteCache& GetQuoteCache() {
    // Never destroyed: a market-data thread may still put a tick while the
    // process runs its exit handlers.
    static QuoteCache* const cache = new QuoteCache;
    return *cache;
}

}  // namespace lingchuan
