/*
 * Tests the task-list helpers on a list that has a duplicate id and a null entry: lookup by id,
 * the entries of the prerequisite-task combo, and reading the id back out of an entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/task_list.h"

namespace lingchuan {
namespace {

// Sets only the id, name and status, which are all these checks depend on.
TQelDataPtr Task(std::string id, std::string name, int status) {
    auto task = std::make_shared<TQelData>();
    task->id = std::move(id);
    task->name = std::move(name);
    task->status = status;
    return task;
}

TEST(TaskListTest, LookupAndPrerequisiteEntries) {
    // The nullptr at the end stays in the list for every call below.
    const TaskList list = {Task("1", "沪铜1109", kStatusActive), Task("2", "白银1212", kStatusSubmitted),
                           Task("3", "豆粕1109", kStatusCancelled), Task("4", "沪锌1109", kStatusActive),
                           Task("4", "second 4", kStatusActive), nullptr};
    EXPECT_EQ(FindTaskInList(list, "4"), list[3]);  // the first with that id
    EXPECT_EQ(FindTaskInList(list, "9"), nullptr);
    EXPECT_EQ(FindTaskInList(list, ""), nullptr);

    // Neither submitted nor cancelled tasks, nor the task being edited.
    EXPECT_EQ(PreTaskComboEntries(list, "1"), (std::vector<std::string>{"4|沪锌1109", "4|second 4"}));
    EXPECT_EQ(PreTaskComboEntries(list, ""),
              (std::vector<std::string>{"1|沪铜1109", "4|沪锌1109", "4|second 4"}));

    // The id is the text before the first bar; an empty first part or a missing bar gives empty
    // text.
    EXPECT_EQ(PreTaskIdOf("20121105001|沪铜1109"), "20121105001");
    EXPECT_EQ(PreTaskIdOf("|x|y"), "");
    EXPECT_EQ(PreTaskIdOf("no bar"), "");
}

}  // namespace
}  // namespace lingchuan
