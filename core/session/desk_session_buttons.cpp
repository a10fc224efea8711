// The buttons under the grids that need no dialog, the auto-order box and
// the skin choice.
#include "core/engine/trigger_state.h"
#include "core/files/logger.h"
#include "core/files/order_mode.h"
#include "core/session/desk_session.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/task_moves.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

constexpr const char* kChooseTask = "请选择一行交易任务！";
constexpr const char* kChooseRecord = "请选择一行交易记录！";
constexpr const char* kChooseContract = "请选择一个合约！";

// Saves a store after a change the trader made; a failure is logged (the
// stores' group tells the trader and saves it again at the next save).
void SaveAfterChange(TTransRecord& store) {
    try {
        store.Save();
    } catch (const FileError& failure) {
        WriteLog(std::string("Save failed: ") + failure.what());
    }
}

// Deletes rows top..bottom of a record grid and their tasks from the store,
// then saves the store once.
void DeleteRecordRows(GridModel& grid, TTransRecord& store, int top, int bottom) {
    for (int i = top; i <= bottom; ++i) {
        store.Delete(grid.Cell(top, 0));
        DeleteGridRow(grid, top);  // the next selected row moves up into `top`
    }
    SaveAfterChange(store);
}

void DeleteAllRecordRows(GridModel& grid, TTransRecord& store) {
    for (int times = grid.RowCount() - 1; times > 0 && !grid.Cell(1, 0).empty(); --times) {
        store.Delete(grid.Cell(1, 0));
        DeleteGridRow(grid, 1);
    }
    SaveAfterChange(store);
}

}  // namespace

void DeskSession::CancelOne(const TQelDataPtr& task, int row) {
    if (!task) {
        // A row whose task the session does not know: only the row goes.
        DeleteGridRow(models_.monitorGrid, row);
        return;
    }
    task->status = kStatusCancelled;
    MarkTaskChanged(*task);
    MoveTaskRow(models_.monitorGrid, models_.cancelGrid, &models_.detailPages, *task);
    if (engine_) engine_->ReleaseQuote(task->code, task->id);
    if (!cancelStore_) return;
    try {
        FileTask({monitorStore_.get(), &monitorList_}, *cancelStore_, task);
    } catch (const FileError& failure) {
        // The monitoring file keeps the task until the cancelled file holds it.
        WriteLog(std::string("Save failed: ") + failure.what());
    }
}

void DeskSession::CancelTask(int row) {
    GridModel& grid = models_.monitorGrid;
    if (row < 1 || grid.Cell(row, 0).empty()) {
        prompter_.ShowMessage(kChooseTask, {});
        return;
    }
    CancelOne(FindTask(grid.Cell(row, 0)), row);
}

void DeskSession::CancelAllTasks() {
    GridModel& grid = models_.monitorGrid;
    for (int times = grid.RowCount() - 1; times > 0 && !grid.Cell(1, 0).empty(); --times) {
        CancelOne(FindTask(grid.Cell(1, 0)), 1);
    }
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
