#pragma once
// A trigger context for rule tests: records what a rule asked for (fire,
// expire, complete) and applies to the task what the engine would, so a
// series of passes can run; orders go out unless told otherwise.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/engine/trigger_context.h"

namespace lingchuan::testing {

struct RuleEvent {
    enum Kind { kFire, kExpire, kComplete };
    Kind kind = kFire;
    OrderSide side = OrderSide::kBuy;
    float price = 0;
    int volume = 0;
    std::string code;
    bool complete = false;
    bool recordPrice = false;
    bool beep = false;
};

class RecordingTriggerContext : public TriggerContext {
public:
    bool Fire(const TQelDataPtr& task, FireOrder order) override;
    void Expire(const TQelDataPtr& task) override;
    void Complete(const TQelDataPtr& task) override;
    float LastPrice(const std::string& code) override;
    bool HasRecentAlert(const std::string& name) override;
    void LogOnce(const std::string& taskId, std::string_view message) override;

    // Takes the events recorded since the last call.
    std::vector<RuleEvent> TakeEvents();

    bool ordersGoOut = true;
    std::map<std::string, float> lastPrices;
    std::set<std::string> alertNames;
    std::vector<std::string> logLines;

private:
    std::vector<RuleEvent> events_;
    std::set<std::pair<std::string, std::string>> logged_;
};

}  // namespace lingchuan::testing
