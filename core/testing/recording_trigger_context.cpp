/*
 * Records each rule request as a RuleEvent and changes the task the way the engine would, so a
 * test can run several passes over the same task and check both the events and the task's status.
 */
#include "core/testing/recording_trigger_context.h"

namespace lingchuan::testing {

bool RecordingTriggerContext::Fire(const TQelDataPtr& task, FireOrder order) {
    RuleEvent event;
    event.kind = RuleEvent::kFire;
    event.side = order.side;
    event.price = order.price;
    event.volume = order.volume;
    // An order without a code of its own falls back to the task's code.
    event.code = order.code.empty() ? task->code : order.code;
    event.complete = order.complete;
    event.recordPrice = order.recordPrice;
    event.beep = order.beep;
    events_.push_back(event);
    // The event is recorded before this check, so with ordersGoOut false a refused fire still
    // appears in TakeEvents but leaves the task as it was.
    if (!ordersGoOut) return false;
    if (order.onSent) order.onSent(*task);
    if (order.recordPrice) task->orderPrice = order.price;
    if (order.complete) task->status = kStatusSubmitted;
    return true;
}

void RecordingTriggerContext::Expire(const TQelDataPtr& task) {
    RuleEvent event;
    event.kind = RuleEvent::kExpire;
    events_.push_back(event);
    task->status = kStatusCancelled;
}

void RecordingTriggerContext::Complete(const TQelDataPtr& task) {
    RuleEvent event;
    event.kind = RuleEvent::kComplete;
    events_.push_back(event);
    task->status = kStatusSubmitted;
}

float RecordingTriggerContext::LastPrice(const std::string& code) {
    const auto it = lastPrices.find(code);
    // A code with no set price reads as 0.
    return it == lastPrices.end() ? 0.0f : it->second;
}

bool RecordingTriggerContext::HasRecentAlert(const std::string& name) { return alertNames.count(name) > 0; }

void RecordingTriggerContext::LogOnce(const std::string& taskId, std::string_view message) {
    // The pair of task id and message is remembered, so a message repeated for the same task is
    // logged once, while the same text for another task is logged again.
    if (logged_.emplace(taskId, std::string(message)).second) logLines.emplace_back(message);
}

std::vector<RuleEvent> RecordingTriggerContext::TakeEvents() {
    std::vector<RuleEvent> taken;
    taken.swap(events_);
    return taken;
}

}  // namespace lingchuan::testing
