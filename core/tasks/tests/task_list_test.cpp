/*
 * Checks the lookups over a task list and how FindOrCreateTask makes a fresh record.
 * FindTaskInList is expected to return the first record with a matching id and null for an unknown
 * or empty id. PreTaskComboEntries builds "id|name" entries for a prerequisite choice, and
 * PreTaskIdOf reads the id back out of such an entry. FindOrCreateTask runs under a fake clock,
 * because the ids it hands out start with the clock's date digits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tasks/task_list.h"
#include "core/testing/fake_clock.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

TQelDataPtr Task(std::string id, std::string name, int status) {
    auto task = std::make_shared<TQelData>();
    task->id = std::move(id);
    task->name = std::move(name);
    task->status = status;
    return task;
}

TEST(TaskListTest, LookupAndPrerequisiteEntries) {
    // Two records share id 4 and the list ends in a null, so every lookup below must skip nulls
    // and must stop at the first match.
    const TaskList list = {Task("1", "沪铜1109", kStatusActive), Task("2", "白银1212", kStatusSubmitted),
                           Task("3", "豆粕1109", kStatusCancelled), Task("4", "沪锌1109", kStatusActive),
                           Task("4", "second 4", kStatusActive), nullptr};
    EXPECT_EQ(FindTaskInList(list, "4"), list[3]);  // the first with that id
    EXPECT_EQ(FindTaskInList(list, "9"), nullptr);
    EXPECT_EQ(FindTaskInList(list, ""), nullptr);

    // Neither submitted nor cancelled tasks, nor the task being edited.
    EXPECT_EQ(PreTaskComboEntries(list, "1"), (std::vector<std::string>{"4|沪锌1109", "4|second 4"}));
    // With the empty id no task is left out as the one being edited, so task 1 comes back. Both
    // records with id 4 are listed, because entries are not merged by id.
    EXPECT_EQ(PreTaskComboEntries(list, ""),
              (std::vector<std::string>{"1|沪铜1109", "4|沪锌1109", "4|second 4"}));

    // The id is the text before the first bar. An entry that starts with a bar, or has no bar at
    // all, yields an empty id.
    EXPECT_EQ(PreTaskIdOf("20121105001|沪铜1109"), "20121105001");
    EXPECT_EQ(PreTaskIdOf("|x|y"), "");
    EXPECT_EQ(PreTaskIdOf("no bar"), "");
}

TEST(TaskListTest, FindOrCreateTaskMakesAFreshRecordForTheEmptyId) {
    testing::ScopedFakeClock fake;
    fake.clock.Set(2026, 12, 16, 9, 31);
    testing::ScopedTestFolders folders;
    const TaskList list = {Task("20261216001", "沪铜1109", kStatusActive)};
    EXPECT_EQ(FindOrCreateTask(list, "20261216001"), list[0]);
    // A non-empty id that is not in the list yields null rather than a new record; only the empty
    // id creates one.
    EXPECT_EQ(FindOrCreateTask(list, "20261216999"), nullptr);
    const TQelDataPtr fresh = FindOrCreateTask(list, "");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->id, "20261216001");  // the first id of a fresh sequence
    EXPECT_EQ(fresh->kind, 0);
    EXPECT_EQ(fresh->status, kStatusActive);
    EXPECT_EQ(fresh->buyPrice, 0.0f);
    EXPECT_TRUE(fresh->conditions.empty() && fresh->items.empty());
    EXPECT_EQ(list.size(), 1u);  // not added to the list
    // A second call draws the next number in the sequence, even though the first fresh record was
    // never added to the list.
    EXPECT_EQ(FindOrCreateTask(list, "")->id, "20261216002");
}

}  // namespace
}  // namespace lingchuan
