#pragma once
// What the main window hands a strategy dialog when it opens it: the run's
// shared objects. The dialog owns none of them. Each dialog keeps only what
// its kind is handed (HandedContext): the base objects always, the submitted
// grid and store, the engine and the trade client where its kind's table
// says so, and the cancelled grid only when it re-monitors a task.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/tasks/task_record.h"

namespace lingchuan {

class GridModel;
class PageModel;
class TCTPProxy;
class TOrdlinkClient;
class TQelTransactionExecute;
class TSysConfig;
class TTransRecord;
using TaskList = std::vector<TQelDataPtr>;

// The modes of a dialog opened for a stored task.
inline constexpr std::string_view kModeModify = "modify";
inline constexpr std::string_view kModeRemonitoring = "remonitoring";

struct StrategyDialogContext {
    const TSysConfig* FConfig = nullptr;      // the settings (read only)
    TaskList* FTaskList = nullptr;            // the session task list
    GridModel* FMonitorGrid = nullptr;        // monitorGrid
    GridModel* FCancelGrid = nullptr;         // cancelGrid: only for "remonitoring"
    GridModel* FSubmitGrid = nullptr;         // submitGrid
    PageModel* FPageControl = nullptr;        // PageControl1, the main tabs
    TTransRecord* FMonitorRecord = nullptr;   // the monitoring store
    TTransRecord* FCancelRecord = nullptr;    // the cancelled store
    TTransRecord* FTransRecord = nullptr;     // the submitted store
    std::shared_ptr<TQelTransactionExecute> FExecutor;  // the engine at opening; none before the first connect
    TOrdlinkClient* FTradeClient = nullptr;   // the trade client
    TCTPProxy* proxy = nullptr;               // the quote proxy of the price box
};

// What a kind is handed besides the base objects.
enum class HandedExtras {
    kNothing,             // base only
    kSubmitted,           // + FSubmitGrid, FTransRecord
    kSubmittedAndOrders,  // + FSubmitGrid, FTransRecord, FExecutor, FTradeClient
};

// The part of `run` (everything the main window has) that a dialog of a
// kind with `extras` keeps, opened in `mode`.
StrategyDialogContext HandedContext(const StrategyDialogContext& run, HandedExtras extras,
                                    std::string_view mode);

// What an OK says when the stored task it would write went away while the
// dialog was open (fired, cancelled or deleted).
inline constexpr std::string_view kTaskGoneMessage = "该任务已不存在，请重新选择！";
inline constexpr std::string_view kTaskLeftMonitoringMessage = "该任务已不在监控中，修改未保存！";
inline constexpr std::string_view kTaskNotCancelledMessage = "该任务已不在取消状态，未重新监控！";

// The task an OK writes and its row in the monitoring grid.
struct OkTarget {
    TQelDataPtr task;      // null: the OK stops and shows `refusal`
    int row = -1;          // the stored task's row; -1 for a new task or when not asked for
    std::string refusal;
};

// A new task with a fresh id when `taskId` is empty (not yet in the list);
// otherwise the stored task of `taskId` in the session task list: for
// "modify" a monitored task with its row in the monitoring grid, for
// "remonitoring" a task that is still cancelled. Raises std::logic_error
// when the dialog was opened without the task list or the monitoring grid.
OkTarget FindOkTarget(const StrategyDialogContext& context, std::string_view taskId, std::string_view mode);

// Puts what an OK wrote on disk: the task's trigger state starts afresh
// (and an order decided before the change is not sent), the monitoring
// store is rewritten from the session list and saved, and a re-monitored
// task then leaves the cancelled grid and store (saved after the monitoring
// store, so that a crash in between leaves it in both files, never in
// neither). A store that cannot be written is logged; the stores' group
// tells the trader and saves it again at the next save. True when the
// monitoring file holds the task now.
bool StoreOkTask(const StrategyDialogContext& context, TQelData& task, std::string_view mode);

// What an OK of a new task says when the monitoring file cannot hold it.
inline constexpr std::string_view kTaskNotSavedMessage =
    "任务文件“monitoring_kiv.dat”无法保存，任务没有加入监控，请检查磁盘空间和文件权限后重试！";

// StoreOkTask for the task of an OK, written into its monitoring `row`. A
// new task (`isNew`) that the monitoring file could not take is not kept in
// memory alone: it leaves the session task list, the store's list and its
// row; `say` tells kTaskNotSavedMessage and the result is false (the dialog
// stays open). Any other error is told through `say` and the task stands.
bool StoreOrWithdrawOkTask(const StrategyDialogContext& context, const TQelDataPtr& task, std::string_view mode,
                           int row, bool isNew, const std::function<void(const std::string&)>& say);

}  // namespace lingchuan
