#include "core/dialogs/dialog_context.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/engine/trigger_state.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/task_list.h"
#include "core/tasks/task_moves.h"
#include "core/tasks/trans_record.h"

namespace lingchuan {

StrategyDialogContext HandedContext(const StrategyDialogContext& run, HandedExtras extras,
                                    std::string_view mode) {
    StrategyDialogContext handed;
    handed.FConfig = run.FConfig;
    handed.FTaskList = run.FTaskList;
    handed.FMonitorGrid = run.FMonitorGrid;
    handed.FPageControl = run.FPageControl;
    handed.FMonitorRecord = run.FMonitorRecord;
    handed.FCancelRecord = run.FCancelRecord;
    handed.proxy = run.proxy;
    if (mode == kModeRemonitoring) handed.FCancelGrid = run.FCancelGrid;
    if (extras != HandedExtras::kNothing) {
        handed.FSubmitGrid = run.FSubmitGrid;
        handed.FTransRecord = run.FTransRecord;
    }
    if (extras == HandedExtras::kSubmittedAndOrders) {
        handed.FExecutor = run.FExecutor;
        handed.FTradeClient = run.FTradeClient;
    }
    return handed;
}

OkTarget FindOkTarget(const StrategyDialogContext& context, std::string_view taskId, std::string_view mode) {
    if (context.FTaskList == nullptr || context.FMonitorGrid == nullptr)
        throw std::logic_error("the dialog was opened without the task list or the monitoring grid");
    OkTarget target;
    if (taskId.empty()) {
        target.task = FindOrCreateTask(*context.FTaskList, taskId);
        return target;
    }
    // Never write through a record or a row that is gone.
    target.task = FindTaskInList(*context.FTaskList, taskId);
    if (!target.task) {
        target.refusal = kTaskGoneMessage;
        return target;
    }
    if (mode == kModeModify) {
        target.row = FindGridRow(*context.FMonitorGrid, 0, taskId);
        if (target.row < 1 || target.task->status != kStatusActive) {
            target.task.reset();
            target.refusal = kTaskLeftMonitoringMessage;
        }
    } else if (mode == kModeRemonitoring) {
        // Monitored again only from the cancelled list: never a second row
        // for a task that is monitored or already sent.
        if (target.task->status != kStatusCancelled || FindGridRow(*context.FMonitorGrid, 0, taskId) >= 1) {
            target.task.reset();
            target.refusal = kTaskNotCancelledMessage;
        }
    }
    return target;
}

bool StoreOkTask(const StrategyDialogContext& context, TQelData& task, std::string_view mode) {
    MarkTaskChanged(task);
    const bool remonitored = mode == kModeRemonitoring;
    if (remonitored && context.FCancelGrid != nullptr) {
        const int cancelRow = FindGridRow(*context.FCancelGrid, 0, task.id);
        if (cancelRow >= 1) DeleteGridRow(*context.FCancelGrid, cancelRow);
    }
    // The cancelled store lets the task go once the monitoring file holds
    // it: should the monitoring save fail, the cancelled file keeps it
    // (store_group.h) and the next start keeps it cancelled.
    if (remonitored && context.FCancelRecord != nullptr) context.FCancelRecord->RemoveById(task.id);
    if (SaveLoggingFailure([&context] { SaveMonitoring({context.FMonitorRecord, context.FTaskList}); }))
        return false;
    if (remonitored && context.FCancelRecord != nullptr)
        SaveLoggingFailure([&context] { context.FCancelRecord->Save(); });
    return true;
}

namespace {

void WithdrawNewTask(const StrategyDialogContext& context, const TQelDataPtr& task, int row) {
    if (context.FTaskList != nullptr) {
        TaskList& list = *context.FTaskList;
        list.erase(std::remove(list.begin(), list.end(), task), list.end());
    }
    if (context.FMonitorGrid != nullptr && row >= 1) DeleteGridRow(*context.FMonitorGrid, row);
    // The failed save left it in the store's list: a later save must not write it.
    if (context.FMonitorRecord != nullptr) context.FMonitorRecord->RemoveById(task->id);
}

}  // namespace

bool StoreOrWithdrawOkTask(const StrategyDialogContext& context, const TQelDataPtr& task, std::string_view mode,
                           int row, bool isNew, const std::function<void(const std::string&)>& say) {
    try {
        // A new task that the monitoring file refuses is not entered: the
        // dialog's own box says so, and that box alone.
        std::optional<TTransRecord::FailureToldByCaller> told;
        if (isNew && context.FMonitorRecord != nullptr) told.emplace(*context.FMonitorRecord);
        if (!StoreOkTask(context, *task, mode) && isNew) {
            WithdrawNewTask(context, task, row);
            say(std::string(kTaskNotSavedMessage));
            return false;
        }
    } catch (const std::exception& e) {
        say(e.what());  // the task stands
    }
    return true;
}

}  // namespace lingchuan
