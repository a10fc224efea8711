// The first showing of the main window: the data lists, the grids, the
// stores and the session task list, the tray icon, the client handlers, the
// connect, the program mutex and the auto-order box.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "core/files/app_mutex.h"
#include "core/files/id_sequence.h"
#include "core/files/logger.h"
#include "core/files/order_mode.h"
#include "core/session/desk_session.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/stock_server.h"
#include "core/tasks/stocks.h"
#include "core/tasks/store_reconcile.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_grid.h"
#include "core/text/time_text.h"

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

    if (!OpenStores() || StartStopped()) return;
    std::size_t loadedAsCancelled = 0;
    if (config_.trans.optimize == "1") {
        LoadMonitorTasks();
    } else {
        loadedAsCancelled = LoadMonitorTasksAsCancelled();
    }
    if (StartStopped()) return;
    LoadHistory();
    if (StartStopped()) return;
    LoadCancelledTasks();
    TellDamagedSettings(loadedAsCancelled);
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

// A stop asked for (Ctrl+C, SIGTERM) while the start reads the stores and
// fills the grids ends the program there, before it connects: the files stay
// as they were read, or as the start-up repair left them, and the next
// start reads them again. Nothing is saved at the close.
// `asked`: a store's read already gave up for it.
bool DeskSession::StartStopped(bool asked) {
    if (!asked && !platform_.StopAsked()) return false;
    WriteLog("stop signal during the start: closing, the stores stay as they are");
    startStopped_ = true;
    closeAppNoPrompt();
    return true;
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

// The three stores as one group, each file that could not be read whole
// copied aside and said, the journal of the orders that were going out.
// False when a stop was asked for meanwhile (nothing is written then).
bool DeskSession::OpenStores() {
    // A long file's read gives up as soon as a stop is asked for.
    const GiveUp stopAsked = [this] { return platform_.StopAsked(); };
    monitorStore_ = std::make_unique<TTransRecord>(0, stopAsked);
    if (StartStopped(monitorStore_->loadGivenUp())) return false;
    transactionStore_ = std::make_unique<TTransRecord>(1, stopAsked);
    if (StartStopped(transactionStore_->loadGivenUp())) return false;
    cancelStore_ = std::make_unique<TTransRecord>(-1, stopAsked);
    if (StartStopped(cancelStore_->loadGivenUp())) return false;
    journal_ = std::make_unique<SendJournal>();
    journal_->SetListener(&fileNotice_);
    storeGroup_ = std::make_unique<StoreGroup>(*monitorStore_, *transactionStore_, *cancelStore_);
    storeGroup_->SetListener(&fileNotice_);
    storeGroup_->SetJournal(journal_.get());
    for (TTransRecord* store : {monitorStore_.get(), transactionStore_.get(), cancelStore_.get()}) {
        if (!store->copyPending()) continue;
        std::optional<std::filesystem::path> copy;
        bool copyFailed = false;
        try {
            copy = store->CopyAsideNow();
        } catch (const std::exception& failure) {
            copyFailed = true;
            WriteLog("Store " + store->fileName().filename().string() + " cannot be copied: " + failure.what());
        }
        fileNotice_.StoreLoaded(*store, copy, copyFailed);
    }
    const JournalContent journal = journal_->Load();
    ReconcileStoresAtStart(journal);
    RaiseIdSequenceAboveStores();
    return true;
}

// A task the last run may have sent, or moved out of monitoring, is not
// monitored again (store_reconcile.h); the trader is shown the tasks whose
// orders may have gone out.
void DeskSession::ReconcileStoresAtStart(const JournalContent& journal) {
    fileNotice_.Repaired(
        ReconcileStores(*monitorStore_, *transactionStore_, *cancelStore_, journal_.get(), journal.unreadable));
}

// Ids never repeat: a lost or damaged "config.ini" must not hand out an id
// that today's store files hold already, also those of a file too large to
// be loaded.
void DeskSession::RaiseIdSequenceAboveStores() {
    const std::string today = FormatNow("yyyymmdd");
    std::int64_t highest = 0;
    const auto take = [&](std::string_view id) {
        if (const auto number = SequenceOfId(id, today)) highest = std::max(highest, *number);
    };
    for (const TTransRecord* store : {monitorStore_.get(), transactionStore_.get(), cancelStore_.get()}) {
        for (const TQelDataPtr& task : store->tasks()) take(task->id);
        if (!store->unreadable()) continue;
        try {
            ForEachIdInStoreFile(store->fileName(), take);
        } catch (const std::exception& failure) {
            // Not a file that can be read at all: it holds no ids to avoid.
            WriteLog("Store " + store->fileName().filename().string() + " ids not read: " + failure.what());
        }
    }
    if (highest == 0) return;
    try {
        RaiseIdSequenceTo(highest);
    } catch (const std::exception& failure) {
        WriteLog(std::string("config.ini: ") + failure.what() + "; the raised sequence holds for this run");
    }
}

// Settings files that did not decode were kept aside and start again from
// their defaults: one box names them, and says so when that left the last
// run's monitored tasks cancelled.
void DeskSession::TellDamagedSettings(std::size_t monitoredLoadedAsCancelled) {
    std::vector<DamagedSettingsFile> damaged;
    const auto note = [&damaged](const TQelProperties& props) {
        if (props.damage()) damaged.push_back({props.fileName().filename().string(), *props.damage()});
    };
    note(*config_.props);
    try {
        note(*GetGID().props);
    } catch (const std::exception& failure) {
        WriteLog(std::string("config.ini: ") + failure.what());
    }
    try {
        note(*GetConfig().props);
    } catch (const std::exception& failure) {
        WriteLog(std::string("qel.ini: ") + failure.what());
    }
    const bool systemLost = config_.props->damage().has_value();
    fileNotice_.SettingsDamaged(damaged, systemLost ? monitoredLoadedAsCancelled : 0);
}

// Each grid is filled as one change: a view is told of its new rows once.
void DeskSession::LoadMonitorTasks() {
    const TaskList& tasks = monitorStore_->tasks();
    AppendTaskRows(models_.monitorGrid, tasks);
    monitorList_.insert(monitorList_.end(), tasks.begin(), tasks.end());
}

// Without "basic-optimize" "1" the tasks left in the monitoring store are
// not monitored again on their own: they become cancelled tasks, which the
// trader sees in the cancelled grid and can monitor again. The move is
// saved at once (cancelled store first), so no task is ever lost between
// the two files, and a task found in both is kept once.
std::size_t DeskSession::LoadMonitorTasksAsCancelled() {
    TaskList moved = std::move(monitorStore_->tasks());
    monitorStore_->tasks().clear();
    if (moved.empty()) return 0;
    TaskList& cancelled = cancelStore_->tasks();
    std::unordered_set<std::string> ids = IdsOf(cancelled);
    for (const TQelDataPtr& task : moved) {
        task->status = kStatusCancelled;
        if (ids.insert(task->id).second) cancelled.push_back(task);
    }
    WriteLog("monitoring tasks loaded as cancelled:" + std::to_string(moved.size()));
    // The monitoring file lets them go once the cancelled file holds them
    // (store_group.h); a failed save is tried again at the next one.
    for (TTransRecord* store : {cancelStore_.get(), monitorStore_.get()})
        SaveLoggingFailure([store] { store->Save(); });
    return moved.size();
}

void DeskSession::LoadHistory() { AppendTaskRows(models_.historyGrid, transactionStore_->tasks()); }

void DeskSession::LoadCancelledTasks() {
    const TaskList& tasks = cancelStore_->tasks();
    AppendTaskRows(models_.cancelGrid, tasks);
    monitorList_.insert(monitorList_.end(), tasks.begin(), tasks.end());
}

}  // namespace lingchuan
