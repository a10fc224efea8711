/*
 * Sends every delay through a replaceable message pump: DelayWithMessages uses the pump set by
 * SetMessagePump, or else one that just sleeps the thread.
 */
#include "core/message_pump.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace lingchuan {

void SleepPump::Wait(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
SleepPump g_sleepPump;
std::atomic<MessagePump*> g_pump{nullptr};
}  // namespace

MessagePump& GetMessagePump() {
    MessagePump* pump = g_pump.load(std::memory_order_acquire);
    return pump ? *pump : g_sleepPump;
}

void SetMessagePump(MessagePump* pump) { g_pump.store(pump, std::memory_order_release); }

void DelayWithMessages(int ms) {
    // Zero or negative delays return without touching any pump.
    if (ms <= 0) return;
    GetMessagePump().Wait(ms);
}

}  // namespace lingchuan
