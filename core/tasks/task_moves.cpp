#include "core/tasks/task_moves.h"

#include <exception>

#include "core/tasks/grid_rows.h"
#include "core/tasks/task_grid.h"

namespace lingchuan {

bool MoveTaskRow(GridModel& monitorGrid, GridModel& target, PageModel* detailPages, const TQelData& task) {
    const int row = FindGridRow(monitorGrid, 0, task.id);
    if (row < 0) return false;
    AppendTaskRow(target, task);
    DeleteGridRow(monitorGrid, row);
    if (detailPages) HideAllPages(*detailPages);
    return true;
}

void SaveMonitoring(const MonitoringStore& monitoring) {
    if (!monitoring.store) return;
    if (monitoring.sessionTasks) {
        // The store writes one line a task whatever the list repeats.
        TaskList& stored = monitoring.store->tasks();
        stored.clear();
        for (const TQelDataPtr& task : *monitoring.sessionTasks)
            if (task && task->status == kStatusActive) stored.push_back(task);
    }
    monitoring.store->Save();
}

void FileTask(const MonitoringStore& monitoring, TTransRecord& to, const TQelDataPtr& task) {
    TaskList& list = to.tasks();
    bool placed = false;
    for (TQelDataPtr& held : list) {
        if (held && held->id == task->id) {
            held = task;
            placed = true;
            break;
        }
    }
    if (!placed) list.push_back(task);
    if (monitoring.store && !monitoring.sessionTasks) monitoring.store->RemoveById(task->id);
    std::exception_ptr failure;
    try {
        to.Save();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Saved whatever `to` did: the monitoring file keeps the task until `to`
    // holds it, but as it stands now, so that a start after a kill finds
    // it cancelled or sent, never monitored again.
    if (monitoring.store) {
        try {
            SaveMonitoring(monitoring);
        } catch (const std::exception&) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace lingchuan
