/*
 * Keeps the recorded calls in one process-wide vector under a mutex; TakeHandlerCalls swaps it for
 * an empty one, so each call is handed out by exactly one take.
 */
#include "gateway/testing/handler_recorder.h"

#include <mutex>
#include <utility>

namespace lingchuan::gateway::testing {
namespace {

std::mutex callsMutex;
std::vector<HandlerCall> calls;

}  // namespace

void RecordHandlerCall(HandlerCall call) {
    std::lock_guard lock(callsMutex);
    calls.push_back(std::move(call));
}

std::vector<HandlerCall> TakeHandlerCalls() {
    std::lock_guard lock(callsMutex);
    return std::exchange(calls, {});
}

}  // namespace lingchuan::gateway::testing
