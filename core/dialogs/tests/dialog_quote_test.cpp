// The quote worker runners of the strategy dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/dialogs/dialog_quote.h"

namespace lingchuan {
namespace {

// The "main thread" of these tests: what the runner posts waits here.
class PostedQueue {
public:
    void Post(std::function<void()> call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    // Swaps the queue out under the lock and runs the calls outside it, so a call that posts again
    // does not block on the mutex and its new post waits for the next RunAll.
    int RunAll() {
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex_);
            calls.swap(calls_);
        }
        for (auto& call : calls) call();
        // Returns the number of calls run so a test can check that exactly one post arrived.
        return static_cast<int>(calls.size());
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
};

// Only instrumentId is set; the tests compare nothing else.
QuoteSnapshot Quote(const char* code) {
    auto quote = std::make_shared<TQelKLData>();
    quote->instrumentId = code;
    return quote;
}

TEST(ThreadQuoteRunnerTest, TheResultReachesTheMainThreadThroughThePost) {
    PostedQueue main;
    // The runner hands its completion call to this poster instead of running the callback on the
    // worker thread.
    ThreadQuoteRunner runner([&](std::function<void()> call) { main.Post(std::move(call)); });
    QuoteSnapshot delivered;
    bool ranOnWorker = false;
    const auto mainThread = std::this_thread::get_id();
    runner.Start(
        [&](const WorkerWait&) {
            ranOnWorker = std::this_thread::get_id() != mainThread;
            return Quote("cu1209");
        },
        [&](QuoteSnapshot quote) { delivered = std::move(quote); });
    // 60000 ms is only an upper bound for a worker that finishes at once.
    runner.WaitForLast(60'000);  // returns as soon as the worker is done
    EXPECT_EQ(runner.Running(), 0);
    // The callback runs only when the posted call is run, never directly from the worker.
    EXPECT_EQ(delivered, nullptr);  // nothing before the main thread runs its posts
    EXPECT_EQ(main.RunAll(), 1);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->instrumentId, "cu1209");
    EXPECT_TRUE(ranOnWorker);
}

TEST(ThreadQuoteRunnerTest, DestroyingTheRunnerCutsAWaitShortAndDropsTheResult) {
    PostedQueue main;
    bool delivered = false;
    const auto started = std::chrono::steady_clock::now();
    {
        ThreadQuoteRunner runner([&](std::function<void()> call) { main.Post(std::move(call)); });
        runner.Start(
            [](const WorkerWait& wait) {
                // Waits a hundred times the dialog's quote wait; leaving the scope destroys the
                // runner, which must cut this wait short within the 30-second bound.
                wait(kDialogQuoteWaitMs * 100);
                return Quote("cu1209");
            },
            [&](QuoteSnapshot) { delivered = true; });
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    // Runs anything the destroyed runner posted; the callback must still not fire.
    main.RunAll();
    EXPECT_FALSE(delivered);
}

TEST(ThreadQuoteRunnerTest, AFailingRequestDeliversNoQuote) {
    PostedQueue main;
    ThreadQuoteRunner runner([&](std::function<void()> call) { main.Post(std::move(call)); });
    bool called = false;
    // Starts non-null so a null afterwards proves the callback was handed a null quote.
    QuoteSnapshot delivered = Quote("x");
    // The explicit return type is needed because the lambda only throws.
    runner.Start([](const WorkerWait&) -> QuoteSnapshot { throw std::runtime_error("gone"); },
                 [&](QuoteSnapshot quote) {
                     called = true;
                     delivered = std::move(quote);
                 });
    runner.WaitForLast(60'000);
    main.RunAll();
    EXPECT_TRUE(called);
    EXPECT_EQ(delivered, nullptr);
}

}  // namespace
}  // namespace lingchuan
