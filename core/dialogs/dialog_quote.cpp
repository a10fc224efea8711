/*
 * Fetches the quote for a strategy dialog's price box and decides where that fetch runs.
 * InlineQuoteRunner runs it at once on the caller's thread. ThreadQuoteRunner gives each fetch a
 * thread of its own, tracks the threads in a list under mutex_, and posts each result back through
 * postToMain_. A weak_ptr to alive_ lets a runner that is already destroyed drop the late results.
 * The condition variable changed_ wakes waiters both when a worker ends and when the runner stops.
 */
#include "core/dialogs/dialog_quote.h"

#include <chrono>

#include "core/broker/quote_proxy.h"
#include "core/ports/message_pump.h"

namespace lingchuan {

QuoteSnapshot FetchDialogQuote(TCTPProxy& proxy, const std::string& code, const WorkerWait& wait) {
    // The first request subscribes the contract when nothing is cached yet;
    // the wait gives the first tick time to come in.
    if (!proxy.RequestPrice(TCTPProxy::kDialogKey, code)) wait(kDialogQuoteWaitMs);
    QuoteSnapshot quote = proxy.RequestPrice(TCTPProxy::kDialogKey, code);
    // A snapshot of another contract counts as nothing found, so the price box never shows a quote
    // for the wrong contract.
    if (!quote || quote->instrumentId != code) return {};
    return quote;
}

void InlineQuoteRunner::Start(Fetch fetch, Deliver deliver) {
    QuoteSnapshot quote = fetch([](int ms) { DelayWithMessages(ms); });
    if (deliver) deliver(std::move(quote));
}

ThreadQuoteRunner::ThreadQuoteRunner(PostToMain postToMain) : postToMain_(std::move(postToMain)) {}

ThreadQuoteRunner::~ThreadQuoteRunner() {
    // Resetting first makes alive.lock() fail in every closure still queued, so none of them
    // reaches `deliver`.
    alive_.reset();  // results posted from now on are dropped
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Workers take mutex_ when they end, so the threads are moved out here and joined outside
        // the lock; joining while holding it could deadlock.
        workers.swap(workers_);
    }
    // Wakes any worker inside Wait, which returns once stopping_ is set, so the joins below do not
    // sit out the full 2000 ms.
    changed_.notify_all();
    for (Worker& worker : workers)
        if (worker.thread.joinable()) worker.thread.join();
}

void ThreadQuoteRunner::Start(Fetch fetch, Deliver deliver) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    ReapLocked();
    // A std::list keeps `worker` at a fixed address while other workers are added or reaped, and
    // the thread captures it by reference.
    Worker& worker = workers_.emplace_back();
    worker.serial = ++lastSerial_;
    std::weak_ptr<bool> alive = alive_;
    worker.thread = std::thread([this, &worker, fetch = std::move(fetch), deliver = std::move(deliver), alive] {
        QuoteSnapshot quote;
        try {
            quote = fetch([this](int ms) { Wait(ms); });
        } catch (...) {
            // An exception escaping a thread function would call std::terminate.
            quote = {};  // a failed request shows nothing, like one that found nothing
        }
        if (postToMain_ && deliver) {
            postToMain_([alive, deliver, quote] {
                if (alive.lock()) deliver(quote);
            });
        }
        // Marking done is the worker's last step under the lock, so ReapLocked joins only threads
        // that no longer touch the runner.
        std::lock_guard done(mutex_);
        worker.done = true;
        changed_.notify_all();
    });
}

void ThreadQuoteRunner::WaitForLast(int ms) {
    std::unique_lock lock(mutex_);
    const std::uint64_t last = lastSerial_;
    // Gives up after `ms` even if the worker is still running. A worker already reaped, or none
    // started yet, counts as ended.
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
        for (const Worker& worker : workers_)
            if (worker.serial == last && !worker.done) return false;
        return true;
    });
}

int ThreadQuoteRunner::Running() const {
    std::lock_guard lock(mutex_);
    int running = 0;
    for (const Worker& worker : workers_)
        if (!worker.done) ++running;
    return running;
}

void ThreadQuoteRunner::Wait(int ms) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void ThreadQuoteRunner::ReapLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done) {
            // A done worker has left its last lock and is ending.
            if (it->thread.joinable()) it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lingchuan
