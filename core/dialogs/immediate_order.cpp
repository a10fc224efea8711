/*
 * Gates and carries out the immediate orders of strategy dialogs. Callers call CheckTradeLogin
 * first, because PlaceImmediateOrder uses the context's engine without testing it. After the
 * engine call, nothing on the model is touched unless the alive token still reads true. Only a
 * sent order becomes a submitted task, kept in the store and its grid.
 */
#include "core/dialogs/immediate_order.h"

#include <exception>
#include <memory>

#include "core/broker/ordlink_client.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/engine/transaction_engine.h"
#include "core/files/id_sequence.h"
#include "core/files/sys_config.h"
#include "core/ports/beeper.h"
#include "core/tasks/grid_model.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/trans_record.h"

namespace lingchuan {

bool CheckTradeLogin(StrategyDialogModel& model) {
    const StrategyDialogContext& context = model.context();
    // A login state of 1 or more counts as logged in; the engine must also exist.
    if (context.FExecutor && context.FTradeClient != nullptr && context.FTradeClient->loginState() >= 1) return true;
    model.ShowMessage(kTradeLoginFailedMessage);
    return false;
}

void PlaceImmediateOrder(StrategyDialogModel& model, bool buy, float price, int lots, float floatPrice,
                         PriceBasis basis) {
    // Held for the call: a reconnect inside the engine's wait may replace it.
    const std::shared_ptr<TQelTransactionExecute> engine = model.context().FExecutor;
    const std::string code = model.currentCode();
    const int kind = model.form().kind;
    const std::weak_ptr<bool> alive = model.AliveToken();
    const bool sent = buy ? engine->SendBuy(code, lots, price, OffsetFlagFor(kind), basis)
                          : engine->SendSale(code, lots, price, OffsetFlagFor(kind), basis);
    const auto token = alive.lock();
    // The dialog may have been destroyed during the engine's wait; in that case nothing is shown
    // or recorded.
    if (!token || !*token) return;
    if (!sent) return model.ShowMessage(kOrderNotSentMessage);

    auto task = std::make_shared<TQelData>();
    task->id = NewTaskId();
    task->kind = kind;
    task->code = code;
    task->productText = model.Text("ccb_type");
    task->name = model.Text("lbl_stname");
    task->amount = lots;
    task->floatPrice = floatPrice;
    (buy ? task->buyPrice : task->salePrice) = price;
    task->orderPrice = price;
    task->status = kStatusSubmitted;

    const StrategyDialogContext& context = model.context();
    if (context.FTransRecord != nullptr) {
        context.FTransRecord->tasks().push_back(task);
        // The order is out and the task in the list, whatever the save does.
        SaveLoggingFailure([&context] { context.FTransRecord->Save(); });
    }
    if (context.FSubmitGrid != nullptr) AppendTaskRow(*context.FSubmitGrid, *task);
    if (model.config().trans.audioPrompt == "1" && model.services().beeper != nullptr)
        model.services().beeper->Beep();
    // The quote is released before FinishOk ends the dialog's OK.
    model.ReleaseDialogQuote();
    model.FinishOk();
}

}  // namespace lingchuan
