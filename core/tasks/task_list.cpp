/*
 * Small helpers over a task list: a linear search by id, the set of ids, look-up or creation of a
 * task, and building and parsing the prerequisite-combo entries of the form id|name.
 */
#include "core/tasks/task_list.h"

#include "core/files/id_sequence.h"

namespace lingchuan {

TQelDataPtr FindTaskInList(const TaskList& list, std::string_view id) {
    for (const TQelDataPtr& task : list)
        if (task && task->id == id) return task;
    return nullptr;
}

std::unordered_set<std::string> IdsOf(const TaskList& tasks) {
    std::unordered_set<std::string> ids;
    ids.reserve(tasks.size());
    for (const TQelDataPtr& task : tasks) ids.insert(task->id);
    return ids;
}

TQelDataPtr FindOrCreateTask(const TaskList& list, std::string_view id) {
    // A non-empty id that is not found gives null, not a new record.
    if (!id.empty()) return FindTaskInList(list, id);
    auto task = std::make_shared<TQelData>();
    task->id = NewTaskId();
    return task;
}

std::vector<std::string> PreTaskComboEntries(const TaskList& list, std::string_view ownId) {
    std::vector<std::string> entries;
    for (const TQelDataPtr& task : list)
        if (task && task->status == kStatusActive && task->id != ownId) entries.push_back(task->id + "|" + task->name);
    return entries;
}

std::string PreTaskIdOf(std::string_view comboText) {
    const size_t bar = comboText.find('|');
    // The text before the first bar: "t1|白银1212" gives "t1", and a text without a bar gives "".
    return bar == std::string_view::npos ? std::string() : std::string(comboText.substr(0, bar));
}

}  // namespace lingchuan
