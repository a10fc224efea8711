/*
 * Holds the installed message pump behind an atomic pointer, with a plain sleeping pump as the
 * fallback. It also counts, per thread, how many DelayWithMessages waits are running, so that
 * callbacks queued through AfterOutermostWait run on that same thread once its outermost wait
 * returns.
 */
#include "core/ports/message_pump.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace lingchuan {

void SleepPump::Wait(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
SleepPump g_sleepPump;
// Release on store and acquire on load mean a thread that sees the new pointer also sees the
// pump's setup done before SetMessagePump.
std::atomic<MessagePump*> g_pump{nullptr};
}  // namespace

MessagePump& GetMessagePump() {
    MessagePump* pump = g_pump.load(std::memory_order_acquire);
    return pump ? *pump : g_sleepPump;
}

void SetMessagePump(MessagePump* pump) { g_pump.store(pump, std::memory_order_release); }

namespace {

thread_local int t_waitDepth = 0;
thread_local std::vector<std::function<void()>> t_afterOutermostWait;

// Counts one running wait; the last one out runs what waited for it.
class WaitScope {
public:
    WaitScope() { ++t_waitDepth; }
    ~WaitScope() {
        if (--t_waitDepth != 0) return;
        std::vector<std::function<void()>> callbacks;
        // The queue is swapped out before the loop. A callback then queues into a fresh vector: at
        // depth 0 it runs at once, and a callback that starts its own wait drains that vector
        // itself, never the one being walked.
        callbacks.swap(t_afterOutermostWait);
        for (auto& callback : callbacks) callback();
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
};

}  // namespace

void DelayWithMessages(int ms) {
    if (ms <= 0) return;
    WaitScope scope;
    GetMessagePump().Wait(ms);
}

int WaitDepth() { return t_waitDepth; }

void AfterOutermostWait(std::function<void()> callback) {
    if (!callback) return;
    if (t_waitDepth == 0) {
        callback();
        return;
    }
    t_afterOutermostWait.push_back(std::move(callback));
}

}  // namespace lingchuan
