#include "core/dialogs/dialog_context.h"

#include <stdexcept>

#include "core/grid_rows.h"
#include "core/task_list.h"

namespace lingchuan {

StrategyDialogContext HandedContext(const StrategyDialogContext& run, HandedExtras extras,
                                    std::string_view mode) {
    StrategyDialogContext handed;
    handed.FConfig = run.FConfig;
    handed.FTaskList = run.FTaskList;
    handed.FMonitorGrid = run.FMonitorGrid;
    handed.FPageControl = run.FPageControl;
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

OkTarget FindOkTarget(const StrategyDialogContext& context, std::string_view taskId, bool needRow) {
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
    if (needRow) {
        target.row = FindGridRow(*context.FMonitorGrid, 0, taskId);
        if (target.row < 1) {
            target.task.reset();
            target.refusal = kTaskLeftMonitoringMessage;
        }
    }
    return target;
}

}  // namespace lingchuan
