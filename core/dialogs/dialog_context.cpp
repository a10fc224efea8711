#include "core/dialogs/dialog_context.h"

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

}  // namespace lingchuan
