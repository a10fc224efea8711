/*
 * Takes a task out of monitoring in two separate steps. MoveTaskRow moves its grid row, found by
 * id in column 0, into another grid. FileTask moves the task between stores and saves the
 * receiving one.
 */
#include "core/task_moves.h"

#include <algorithm>

#include "core/grid_rows.h"
#include "core/task_grid.h"

namespace lingchuan {

bool MoveTaskRow(GridModel& monitorGrid, GridModel& target, PageModel* detailPages, const TQelData& task) {
    const int row = FindGridRow(monitorGrid, 0, task.id);
    if (row < 0) return false;
    // The append comes before the delete, so if the append throws, the monitoring row stays.
    AppendTaskRow(target, task);
    DeleteGridRow(monitorGrid, row);
    if (detailPages) HideAllPages(*detailPages);
    return true;
}

void FileTask(TTransRecord* from, TTransRecord& to, const TQelDataPtr& task) {
    if (from) from->RemoveById(task->id);
    TaskList& list = to.tasks();
    // A task already in `to` is not added again, so filing it twice leaves one entry.
    if (std::find(list.begin(), list.end(), task) == list.end()) list.push_back(task);
    to.Save();
}

}  // namespace lingchuan
