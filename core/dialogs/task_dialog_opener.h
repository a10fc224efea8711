#pragma once
// The main window's ways into the strategy dialogs: a node of the task tree
// or a quick tool button opens its kind's dialog for a new task, "修改" opens
// the monitored task of the selected row for a change and "重新监控" the
// cancelled task of the selected row for a new monitoring (OpenTaskDialog).
// Each hands the dialog the run's objects of the session; the dialog host
// keeps what the kind is handed and shows it window-modal without a nested
// event loop, so every call here returns at once.
#include <string_view>

#include "core/dialogs/dialog_catalog.h"

namespace lingchuan {

class DeskSession;
class GridModel;
class Prompter;

// Shown when "修改" or "重新监控" finds no task id in the selected row.
inline constexpr const char* kChooseTaskText = "请选择一行交易任务！";

// All of the session's objects as the main window hands them over: the
// settings, the session task list, the grids, the main tabs, both stores,
// the current engine (none before the first complete connect), the trade
// client and the quote proxy.
StrategyDialogContext DialogRunOf(DeskSession& session);

class TaskDialogOpener {
public:
    // Neither is owned; both must outlive the opener. `prompter` shows the
    // main window's messages.
    TaskDialogOpener(StrategyDialogHost& host, Prompter& prompter) : host_(host), prompter_(prompter) {}

    // A buy or sale node of the task tree; a node without a dialog
    // does nothing. Clicking the same node again opens the dialog again.
    // True when a dialog opened.
    bool OpenStrategy(DeskSession& session, int top, int child);
    bool QuickBuy(DeskSession& session);   // "快速买入"
    bool QuickSale(DeskSession& session);  // "快速卖出"

    // "修改" under the monitoring grid and "重新监控" under the cancelled grid
    // (the top row of the grid's selection, 0 for none).
    bool ModifyTask(DeskSession& session, int row);
    bool Remonitor(DeskSession& session, int row);

    // The task of `row` of `grid` in its kind's dialog, in `mode`: no row or
    // a row without an id shows "请选择一行交易任务！"; a task that is not in
    // the session task list and a kind without a dialog for a stored task
    // (12, 22, 60, 61) open nothing and say nothing.
    bool OpenTaskDialog(DeskSession& session, const GridModel& grid, int row, std::string_view mode);

private:
    bool OpenNew(DeskSession& session, int kind);

    StrategyDialogHost& host_;
    Prompter& prompter_;
};

}  // namespace lingchuan
