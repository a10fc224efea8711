#pragma once
// A list of shared task records: the session task list and the list of every
// store hold the same record objects, never copies.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/tasks/task_record.h"

namespace lingchuan {

using TaskList = std::vector<TQelDataPtr>;

// The first task of the list whose id equals `id` exactly; null when none.
TQelDataPtr FindTaskInList(const TaskList& list, std::string_view id);

// The ids of the list's tasks.
std::unordered_set<std::string> IdsOf(const TaskList& tasks);

// For a non-empty id the task of the list with that id (null when none); for
// the empty id a new record with a fresh task id (NewTaskId), not added to
// any list. Raises what NewTaskId raises.
TQelDataPtr FindOrCreateTask(const TaskList& list, std::string_view id);

// The entries of the prerequisite-task combo: id "|" contract name of every
// active task of the list, in list order, except the task with `ownId`.
std::vector<std::string> PreTaskComboEntries(const TaskList& list, std::string_view ownId);

// The task id of a prerequisite combo text (before the first "|"); "" when
// the text holds no "|".
std::string PreTaskIdOf(std::string_view comboText);

}  // namespace lingchuan
