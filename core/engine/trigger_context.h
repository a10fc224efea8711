#pragma once
// What a trigger rule may do besides changing its task's run state: fire the
// task (an order and, usually, its completion), let it expire, complete it
// without an order, and ask for a price, an alert or a log line. The
// transaction engine implements it; rule tests record what a rule asked for.
#include <functional>
#include <string>
#include <string_view>

#include "core/tasks/task_record.h"
#include "core/tasks/trade_side.h"

namespace lingchuan {

// One "buy at P" or "sell at P" of a task.
struct FireOrder {
    OrderSide side = OrderSide::kBuy;
    float price = 0;            // the limit price P
    int volume = 0;             // lots
    std::string code;           // the contract; the task's own code when empty
    bool complete = true;       // status 1 and the move to the submitted grid and store
    bool recordPrice = true;    // orderPrice := P (the stepped kinds keep theirs)
    bool beep = true;           // the after-order beep (when the setting asks for it)
    // Changes that belong to the order having gone out, made before the task
    // is completed and stored (the stepped counters, a quick task's price).
    std::function<void(TQelData&)> onSent;
};

class TriggerContext {
public:
    virtual ~TriggerContext() = default;

    // Sends the order for the task and, when it went out, applies onSent,
    // the status, the order price, the completion and the beep. False when
    // no order went out: the task is then as it was.
    virtual bool Fire(const TQelDataPtr& task, FireOrder order) = 0;
    // The timed kinds' expiry: the task is cancelled without an order.
    virtual void Expire(const TQelDataPtr& task) = 0;
    // Status 1 and the completion, without an order (a stepped task whose
    // lots have all gone out).
    virtual void Complete(const TQelDataPtr& task) = 0;

    // The contract's cached last price, 0 when there is none.
    virtual float LastPrice(const std::string& code) = 0;
    // Whether the external alert list holds a recent alert for the name.
    virtual bool HasRecentAlert(const std::string& name) = 0;
    // Logs the message the first time this task reports this message.
    virtual void LogOnce(const std::string& taskId, std::string_view message) = 0;
};

// "Buy at P" / "sell at P" with P the base price plus (buy) or minus (sale)
// the task's float difference: all of the task's lots, of its own contract
// unless another is named, with the usual completion.
inline bool FireAt(TriggerContext& engine, const TQelDataPtr& task, const TradeSide& side, float base,
                   std::string code = {}) {
    FireOrder order;
    order.side = side.order;
    order.price = side.OrderPrice(base, task->floatPrice);
    order.volume = task->amount;
    order.code = std::move(code);
    return engine.Fire(task, std::move(order));
}

}  // namespace lingchuan
