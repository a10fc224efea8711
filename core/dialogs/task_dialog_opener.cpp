/*
 * Turns the main window's task-tree nodes, quick buttons and grid rows into dialog openings. Each
 * way in builds the run's objects from the session with DialogRunOf and hands them to the host:
 * new-task ways by kind, stored-task ways by the task whose id sits in the first cell of the
 * chosen row. A refusal comes back as false, with a message only when the row holds no id.
 */
#include "core/dialogs/task_dialog_opener.h"

#include "core/ports/prompter.h"
#include "core/session/desk_session.h"
#include "core/tasks/grid_model.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_tree_kinds.h"

namespace lingchuan {

// Built afresh on each opening, so the context carries whatever engine and stores the session
// holds at that moment, not ones taken earlier.
StrategyDialogContext DialogRunOf(DeskSession& session) {
    DeskGridModels& models = session.Models();
    StrategyDialogContext run;
    run.FConfig = &session.SysConfig();
    run.FTaskList = &session.MonitorList();
    run.FMonitorGrid = &models.monitorGrid;
    run.FCancelGrid = &models.cancelGrid;
    run.FSubmitGrid = &models.submitGrid;
    run.FPageControl = &models.pageControl;
    run.FMonitorRecord = session.MonitorStore();
    run.FCancelRecord = session.CancelStore();
    run.FTransRecord = session.TransactionStore();
    run.FExecutor = session.Engine();
    run.FTradeClient = &session.TradeClient();
    run.proxy = &session.Proxy();
    return run;
}

bool TaskDialogOpener::OpenNew(DeskSession& session, int kind) {
    // Kind 0 stops here with false, before any context is built or the host is asked.
    if (kind == 0) return false;
    return host_.OpenNewTask(kind, DialogRunOf(session));
}

bool TaskDialogOpener::OpenStrategy(DeskSession& session, int top, int child) {
    return OpenNew(session, NewTaskKindOfNode(top, child));
}

bool TaskDialogOpener::QuickBuy(DeskSession& session) { return OpenNew(session, kQuickBuy); }

bool TaskDialogOpener::QuickSale(DeskSession& session) { return OpenNew(session, kQuickSale); }

bool TaskDialogOpener::ModifyTask(DeskSession& session, int row) {
    return OpenTaskDialog(session, session.Models().monitorGrid, row, kModeModify);
}

bool TaskDialogOpener::Remonitor(DeskSession& session, int row) {
    return OpenTaskDialog(session, session.Models().cancelGrid, row, kModeRemonitoring);
}

bool TaskDialogOpener::OpenTaskDialog(DeskSession& session, const GridModel& grid, int row, std::string_view mode) {
    // row < 1 covers both "no selection" (0) and any negative row; the task id is always read from
    // column 0 of the row.
    if (row < 1 || grid.Cell(row, 0).empty()) {
        prompter_.ShowMessage(kChooseTaskText, {});
        return false;
    }
    // The task is in the session task list, also when it is cancelled.
    const TQelDataPtr task = session.FindTask(grid.Cell(row, 0));
    // An id with no matching task ends with false and no message, unlike the empty row above.
    if (!task) return false;
    return host_.OpenStoredTask(*task, mode, DialogRunOf(session));
}

}  // namespace lingchuan
