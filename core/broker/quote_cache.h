#pragma once
// The process-wide quote cache: the newest snapshot of each contract, by
// contract code (letter case ignored). The market-data client's depth handler
// puts on its API thread; the main thread and the dialogs' quote threads read.
// The cache's own lock is held only for the put, look-up or removal itself;
// the quote proxy takes it inside its own lock, never the other way round.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/broker/quote_record.h"

namespace lingchuan {

class QuoteCache {
public:
    // Makes `quote` the newest snapshot of its contract, replacing the one
    // before. An empty pointer or a quote without a contract code is ignored.
    void Put(QuoteSnapshot quote);
    // The newest snapshot of the code, or empty.
    QuoteSnapshot Find(std::string_view code) const;
    // Drops the snapshot of the code; nothing when there is none.
    void Remove(std::string_view code);
    std::size_t Count() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, QuoteSnapshot> quotes_;  // folded code -> snapshot
};

// The process-wide cache, created on first use and kept until exit.
QuoteCache& GetQuoteCache();

}  // namespace lingchuan
