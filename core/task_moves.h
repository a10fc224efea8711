#pragma once
// Moving a task out of monitoring: its row leaves the monitoring grid for the
// submitted or the cancelled grid, and the task goes into that store. The
// engine moves a task when it fires or expires, and the cancel buttons move
// one the user cancels, all through these two routines.
#include "core/grid_model.h"
#include "core/page_model.h"
#include "core/task_record.h"
#include "core/trans_record.h"

namespace lingchuan {

// Writes the task's row into the first free row of `target` (task_grid.h:
// id, kind name, contract code and name, lots, description), deletes its row
// from the monitoring grid (the rows below move up) and hides the detail
// pages. False, with nothing changed, when the monitoring grid has no row
// for the task.
bool MoveTaskRow(GridModel& monitorGrid, GridModel& target, PageModel* detailPages, const TQelData& task);

// Takes the task out of `from` (when given), appends it to `to` and saves
// `to`. Raises what TTransRecord::Save raises; the lists are changed then.
void FileTask(TTransRecord* from, TTransRecord& to, const TQelDataPtr& task);

}  // namespace lingchuan
