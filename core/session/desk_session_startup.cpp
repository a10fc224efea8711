// The first showing of the main window: the data lists, the grids, the
// stores and the session task list, the tray icon, the client handlers, the
// connect, the program mutex and the auto-order box.
#include <exception>

#include "core/files/app_mutex.h"
#include "core/files/logger.h"
#include "core/files/order_mode.h"
#include "core/session/desk_session.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/stock_server.h"
#include "core/tasks/stocks.h"
#include "core/tasks/store_reconcile.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_grid.h"

namespace lingchuan {

void DeskSession::OnShow() {
    if (shown_) return;
    shown_ = true;

    WriteLog("init data...");
    GetStockServer();
    // A damaged contract-name list shows the decompression error box; the
    // names inflated before the fault stay.
    if (const std::string& error = GetStocks().inflateError(); !error.empty()) prompter_.ShowMessage(error, {});
    WriteLog("init data end!");

    monitorList_.clear();
    HideAllPages(models_.detailPages);
    ShowTaskTabs(models_.pageControl);
    WriteLog("init1");
    InitStrategyNames();
    LoadMyContracts();

    monitorStore_ = std::make_unique<TTransRecord>(0);
    transactionStore_ = std::make_unique<TTransRecord>(1);
    cancelStore_ = std::make_unique<TTransRecord>(-1);
    journal_ = std::make_unique<SendJournal>();
    ReconcileStoresAtStart();
    if (config_.trans.optimize == "1") {
        LoadMonitorTasks();
    } else {
        LoadMonitorTasksAsCancelled();
    }
    LoadHistory();
    LoadCancelledTasks();
    WriteLog("init2");

    if (config_.trans.minToTray == "1") platform_.AddTrayIcon();
    WriteLog("init3");

    // Before the clients start, so that no answer comes before its handler.
    RegisterClientHandlers();
    ConnectClients();
    GetAppMutex();
    try {
        if (GetConfig().transMode == "1") view_.SetTransModeBox(true);
    } catch (const std::exception& failure) {
        WriteLog(std::string("qel.ini: ") + failure.what());
    }
    view_.ShowInFront();
}

void DeskSession::LoadMyContracts() {
    GridModel& grid = models_.mywatchGrid;
    const std::vector<std::string>& items = GetMyWatch().items();
    // One row per entry: the grid grows when the list is longer than it.
    if (static_cast<int>(items.size()) + 1 > grid.RowCount()) grid.SetRowCount(static_cast<int>(items.size()) + 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        grid.SetRow(row, {MyWatchCode(items[i]), MyWatchName(items[i])});
    }
}

// A task the last run may have sent, or moved out of monitoring, is not
// monitored again (store_reconcile.h). The journal's notes go once the
// stores are saved; when a save fails they stay for the next start.
void DeskSession::ReconcileStoresAtStart() {
    try {
        ReconcileStores(*monitorStore_, *transactionStore_, *cancelStore_, journal_->ReadNoted());
        journal_->ClearAll();
    } catch (const std::exception& failure) {
        WriteLog(std::string("Save failed: ") + failure.what());
    }
}

void DeskSession::LoadMonitorTasks() {
    for (const TQelDataPtr& task : monitorStore_->tasks()) {
        AppendTaskRow(models_.monitorGrid, *task);
        monitorList_.push_back(task);
    }
}

// Without "basic-optimize" "1" the tasks left in the monitoring store are
// not monitored again on their own: they become cancelled tasks, which the
// trader sees in the cancelled grid and can monitor again. The move is
// saved at once (cancelled store first), so no task is ever lost between
// the two files, and a task found in both is kept once.
void DeskSession::LoadMonitorTasksAsCancelled() {
    TaskList& moved = monitorStore_->tasks();
    if (moved.empty()) return;
    TaskList& cancelled = cancelStore_->tasks();
    for (const TQelDataPtr& task : moved) {
        task->status = kStatusCancelled;
        if (!FindTaskInList(cancelled, task->id)) cancelled.push_back(task);
    }
    WriteLog("monitoring tasks loaded as cancelled:" + std::to_string(moved.size()));
    try {
        cancelStore_->Save();
        moved.clear();
        monitorStore_->Save();
    } catch (const std::exception& failure) {
        // Both files keep what they held; the next start moves them again.
        WriteLog(std::string("Save failed: ") + failure.what());
    }
}

void DeskSession::LoadHistory() {
    for (const TQelDataPtr& task : transactionStore_->tasks()) AppendTaskRow(models_.historyGrid, *task);
}

void DeskSession::LoadCancelledTasks() {
    for (const TQelDataPtr& task : cancelStore_->tasks()) {
        AppendTaskRow(models_.cancelGrid, *task);
        monitorList_.push_back(task);
    }
}

}  // namespace lingchuan
