// The buttons under the grids that need no dialog, the auto-order box and
// the skin choice.
#include "core/engine/trigger_state.h"
#include "core/files/order_mode.h"
#include "core/session/desk_session.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/task_moves.h"

namespace lingchuan {
namespace {

constexpr const char* kChooseTask = "请选择一行交易任务！";
constexpr const char* kChooseRecord = "请选择一行交易记录！";
constexpr const char* kChooseContract = "请选择一个合约！";

// Deletes rows top..bottom of a record grid and their tasks from the store,
// then saves the store once.
void DeleteRecordRows(GridModel& grid, TTransRecord& store, int top, int bottom) {
    std::vector<std::string> ids;
    std::vector<int> rows;
    for (int row = top; row <= bottom && row < grid.RowCount(); ++row) {
        ids.push_back(grid.Cell(row, 0));
        rows.push_back(row);
    }
    store.Delete(ids);
    DeleteGridRows(grid, std::move(rows));
    SaveLoggingFailure([&store] { store.Save(); });
}

// Every row from row 1 down to the first free one.
void DeleteAllRecordRows(GridModel& grid, TTransRecord& store) {
    int last = 0;
    while (last + 1 < grid.RowCount() && !grid.Cell(last + 1, 0).empty()) ++last;
    if (last > 0) {
        DeleteRecordRows(grid, store, 1, last);
    } else {
        SaveLoggingFailure([&store] { store.Save(); });
    }
}

}  // namespace

void DeskSession::CancelOne(const TQelDataPtr& task, int row) {
    if (!task) {
        // A row whose task the session does not know: only the row goes.
        DeleteGridRow(models_.monitorGrid, row);
        return;
    }
    CancelTasks({task});
}

// The tasks are cancelled, their rows move to the cancelled grid and they go
// to the cancelled store (one save of each store, the cancelled one first).
void DeskSession::CancelTasks(const TaskList& tasks) {
    for (const TQelDataPtr& task : tasks) {
        task->status = kStatusCancelled;
        MarkTaskChanged(*task);
    }
    MoveTaskRows(models_.monitorGrid, models_.cancelGrid, &models_.detailPages, tasks);
    if (engine_)
        for (const TQelDataPtr& task : tasks) engine_->ReleaseQuote(task->code, task->id);
    if (!cancelStore_) return;
    // On a failure the monitoring file keeps the tasks until the cancelled file holds them.
    SaveLoggingFailure([&] { FileTasks({monitorStore_.get(), &monitorList_}, *cancelStore_, tasks); });
}

void DeskSession::CancelTask(int row) {
    GridModel& grid = models_.monitorGrid;
    if (row < 1 || grid.Cell(row, 0).empty()) {
        prompter_.ShowMessage(kChooseTask, {});
        return;
    }
    CancelOne(FindTask(grid.Cell(row, 0)), row);
}

// Every row from row 1 down to the first free one, in order.
void DeskSession::CancelAllTasks() {
    GridModel& grid = models_.monitorGrid;
    TaskList tasks;
    std::vector<int> unknown;  // rows whose task the session does not know: only the row goes
    for (int row = 1; row < grid.RowCount() && !grid.Cell(row, 0).empty(); ++row) {
        if (TQelDataPtr task = FindTask(grid.Cell(row, 0))) {
            tasks.push_back(std::move(task));
        } else {
            unknown.push_back(row);
        }
    }
    DeleteGridRows(grid, std::move(unknown));
    CancelTasks(tasks);
    HideAllPages(models_.detailPages);
}

void DeskSession::DeleteSelectedCancelled(int top, int bottom) {
    if (!cancelStore_) return;
    if (top < 1 || models_.cancelGrid.Cell(top, 0).empty()) {
        prompter_.ShowMessage(kChooseRecord, {});
        return;
    }
    DeleteRecordRows(models_.cancelGrid, *cancelStore_, top, bottom);
}

void DeskSession::DeleteAllCancelled() {
    if (cancelStore_) DeleteAllRecordRows(models_.cancelGrid, *cancelStore_);
}

void DeskSession::DeleteSelectedHistory(int top, int bottom) {
    if (!transactionStore_) return;
    if (top < 1 || models_.historyGrid.Cell(top, 0).empty()) {
        prompter_.ShowMessage(kChooseRecord, {});
        return;
    }
    DeleteRecordRows(models_.historyGrid, *transactionStore_, top, bottom);
}

void DeskSession::DeleteAllHistory() {
    if (transactionStore_) DeleteAllRecordRows(models_.historyGrid, *transactionStore_);
}

void DeskSession::DeleteMyContract(int row) {
    GridModel& grid = models_.mywatchGrid;
    if (row < 1 || grid.Cell(row, 0).empty()) {
        prompter_.ShowMessage(kChooseContract, {});
        return;
    }
    GetMyWatch().Delete(grid.Cell(row, 0));
    DeleteGridRow(grid, row);
}

void DeskSession::SetTransMode(bool ticked) {
    TConfig& config = GetConfig();
    config.transMode = std::string(1, ticked ? '1' : '0');
    config.Save();
}

void DeskSession::SkinChosen(const std::string& colorPolicy) {
    config_.trans.colorPolicy = colorPolicy;
    SaveSysConfig(config_);
}

}  // namespace lingchuan
