#pragma once
// The quote worker of the strategy dialogs' price box. The dialog asks the
// quote proxy for its contract under the dialogs' subscriber key "100000";
// when that first request finds no quote it waits 2000 ms (the request has
// subscribed the contract meanwhile) and asks again, and the second answer
// is the one shown. The dialog shows it only while the contract is still the
// one it is subscribed to: an older worker's answer is dropped.
//
// The asking and waiting run away from the main thread (QuoteWorkerRunner);
// the answer comes back to the main thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/broker/quote_record.h"

namespace lingchuan {

class TCTPProxy;

// How long a worker waits after a first request that found nothing.
inline constexpr int kDialogQuoteWaitMs = 2000;

// A wait of the worker: `ms` milliseconds, cut short when its runner stops.
using WorkerWait = std::function<void(int ms)>;

// The worker's body: two requests with the wait between them when the first
// found nothing. None when the second request finds nothing or a quote of
// another contract.
QuoteSnapshot FetchDialogQuote(TCTPProxy& proxy, const std::string& code, const WorkerWait& wait);

class QuoteWorkerRunner {
public:
    using Fetch = std::function<QuoteSnapshot(const WorkerWait& wait)>;
    using Deliver = std::function<void(QuoteSnapshot quote)>;

    virtual ~QuoteWorkerRunner() = default;
    // Runs `fetch` as a worker, then `deliver` with its result on the main
    // thread. Called on the main thread.
    virtual void Start(Fetch fetch, Deliver deliver) = 0;
    // Waits up to `ms` for the worker started last to end (main thread).
    virtual void WaitForLast(int ms) = 0;
};

// Runs the worker at once on the calling thread, its wait through
// DelayWithMessages: with the tests' fake pump a wait advances the fake clock
// and runs what the test queued for inside it.
class InlineQuoteRunner final : public QuoteWorkerRunner {
public:
    void Start(Fetch fetch, Deliver deliver) override;
    void WaitForLast(int) override {}
};

// Runs every worker on a thread of its own; the result goes to the main
// thread through `postToMain` (the desk posts it to its event loop). The
// destructor stops the waits of the workers still running and joins them,
// so a worker never outlives what it uses: destroy the runner before the
// quote proxy. A result that arrives after the destructor is not delivered.
class ThreadQuoteRunner final : public QuoteWorkerRunner {
public:
    using PostToMain = std::function<void(std::function<void()>)>;

    explicit ThreadQuoteRunner(PostToMain postToMain);
    ~ThreadQuoteRunner() override;
    ThreadQuoteRunner(const ThreadQuoteRunner&) = delete;
    ThreadQuoteRunner& operator=(const ThreadQuoteRunner&) = delete;

    void Start(Fetch fetch, Deliver deliver) override;
    void WaitForLast(int ms) override;
    // Workers not yet ended.
    int Running() const;

private:
    struct Worker {
        std::thread thread;
        bool done = false;
        std::uint64_t serial = 0;
    };
    void Wait(int ms);
    void ReapLocked();

    PostToMain postToMain_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // main thread only
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::uint64_t lastSerial_ = 0;
    std::list<Worker> workers_;
};

}  // namespace lingchuan
