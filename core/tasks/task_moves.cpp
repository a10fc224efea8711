#include "core/tasks/task_moves.h"

#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

int MoveTaskRows(GridModel& monitorGrid, GridModel& target, PageModel* detailPages, const TaskList& tasks) {
    TaskList moved;
    std::vector<int> rows;
    for (const TQelDataPtr& task : tasks) {
        const int row = task ? FindGridRow(monitorGrid, 0, task->id) : -1;
        if (row < 0) continue;
        moved.push_back(task);
        rows.push_back(row);
    }
    if (moved.empty()) return 0;
    AppendTaskRows(target, moved);
    DeleteGridRows(monitorGrid, std::move(rows));
    if (detailPages) HideAllPages(*detailPages);
    return static_cast<int>(moved.size());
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

namespace {

// Each task replaces the record of its id in the list, or goes at its end:
// one walk over the list, however many tasks come.
void PutInto(TaskList& list, const TaskList& tasks) {
    if (tasks.size() == 1) {
        const TQelDataPtr& task = tasks.front();
        for (TQelDataPtr& held : list) {
            if (held && held->id == task->id) {
                held = task;
                return;
            }
        }
        list.push_back(task);
        return;
    }
    std::unordered_map<std::string_view, std::size_t> wanted;  // id -> its task's place in `tasks`
    wanted.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) wanted.emplace(tasks[i]->id, i);
    std::vector<bool> placed(tasks.size(), false);
    for (TQelDataPtr& held : list) {
        if (!held) continue;
        const auto found = wanted.find(held->id);
        if (found == wanted.end() || placed[found->second]) continue;
        held = tasks[found->second];
        placed[found->second] = true;
    }
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (!placed[i]) list.push_back(tasks[i]);
}

}  // namespace

void FileTask(const MonitoringStore& monitoring, TTransRecord& to, const TQelDataPtr& task) {
    FileTasks(monitoring, to, {task});
}

void FileTasks(const MonitoringStore& monitoring, TTransRecord& to, const TaskList& tasks) {
    if (tasks.empty()) return;
    PutInto(to.tasks(), tasks);
    if (monitoring.store && !monitoring.sessionTasks) {
        std::vector<std::string> ids;
        for (const TQelDataPtr& task : tasks) ids.push_back(task->id);
        monitoring.store->RemoveByIds(ids);
    }
    std::exception_ptr failure;
    try {
        to.Save();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Saved whatever `to` did: the monitoring file keeps the tasks until `to`
    // holds them, but as they stand now, so that a start after a kill finds
    // them cancelled or sent, never monitored again.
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
