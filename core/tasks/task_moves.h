#pragma once
// Moving a task out of monitoring: its row leaves the monitoring grid for the
// submitted or the cancelled grid, and the task goes into that store. The
// engine moves a task when it fires or expires, and the cancel buttons move
// one the user cancels, all through these routines.
//
// What the stores hold is on disk as soon as it changes. The monitoring
// store holds the session's active tasks. Two files are never written at
// once, so the store that receives a task is saved before the store that
// gives it up: a crash between the two saves leaves the task in both files,
// which the next start resolves (store_reconcile.h), never in neither. A
// receiving save that fails leaves the task in the giving file
// (store_group.h).
#include "core/tasks/grid_model.h"
#include "core/tasks/page_model.h"
#include "core/tasks/task_list.h"
#include "core/tasks/task_record.h"
#include "core/tasks/trans_record.h"

namespace lingchuan {

// Writes the task's row into the first free row of `target` (task_grid.h:
// id, kind name, contract code and name, lots, description), deletes its row
// from the monitoring grid (the rows below move up) and hides the detail
// pages. False, with nothing changed, when the monitoring grid has no row
// for the task.
bool MoveTaskRow(GridModel& monitorGrid, GridModel& target, PageModel* detailPages, const TQelData& task);
// MoveTaskRow for each task of the list, in order, each grid changed once;
// tasks without a monitoring row are left out. Returns how many rows moved.
int MoveTaskRows(GridModel& monitorGrid, GridModel& target, PageModel* detailPages, const TaskList& tasks);

// The monitoring store and what it is rewritten from.
struct MonitoringStore {
    TTransRecord* store = nullptr;          // none: nothing is saved
    const TaskList* sessionTasks = nullptr;  // none: the store's own list is kept up to date instead
};

// Rewrites the monitoring store: the active tasks of the session task list,
// in list order (without a session list, the store's list as it is) and
// saves it. Raises what TTransRecord::Save raises.
void SaveMonitoring(const MonitoringStore& monitoring);

// Puts the task into `to` (replacing a record of the same id, so that no
// store holds an id twice) and saves `to`; then takes it out of the
// monitoring store and saves that, also when `to` failed: the monitoring
// file then keeps the task as it stands now (store_group.h). Raises the
// first failure of the two saves; the lists are changed then.
void FileTask(const MonitoringStore& monitoring, TTransRecord& to, const TQelDataPtr& task);
// FileTask for each task of the list, in order, with one save of each store.
// Nothing is saved for the empty list.
void FileTasks(const MonitoringStore& monitoring, TTransRecord& to, const TaskList& tasks);

}  // namespace lingchuan
