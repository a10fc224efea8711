#include "core/task_moves.h"

#include <algorithm>

#include "core/grid_rows.h"
#include "core/strategy_kinds.h"
#include "core/task_description.h"

namespace lingchuan {

std::vector<std::string> TaskRowCells(const TQelData& task) {
    return {task.id, StrategyName(task.kind), task.code, task.name, std::to_string(task.amount), DescribeTask(task)};
}

bool MoveTaskRow(GridModel& monitorGrid, GridModel& target, PageModel* detailPages, const TQelData& task) {
    const int row = FindGridRow(monitorGrid, 0, task.id);
    if (row < 0) return false;
    target.SetRow(FirstFreeGridRow(target), TaskRowCells(task));
    DeleteGridRow(monitorGrid, row);
    if (detailPages) HideAllPages(*detailPages);
    return true;
}

void FileTask(TTransRecord* from, TTransRecord& to, const TQelDataPtr& task) {
    if (from) from->RemoveById(task->id);
    TaskList& list = to.tasks();
    if (std::find(list.begin(), list.end(), task) == list.end()) list.push_back(task);
    to.Save();
}

}  // namespace lingchuan
