// Moving tasks out of monitoring, one or many: rows to another grid, tasks
// into another store, each grid changed and each store file written once.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/tasks/file_trouble.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/store_group.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_moves.h"
#include "core/tasks/trans_record.h"
#include "core/testing/fake_clock.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

// Every task shares its kind, code, name and amount, so only id and status differ, and a copied
// row's name cell can be checked against the one fixed name.
TQelDataPtr Task(const std::string& id, int status = kStatusActive) {
    auto task = std::make_shared<TQelData>();
    task->kind = kFixedPriceBuy;
    task->id = id;
    task->code = "ag1212";
    task->name = "白银1212";
    task->amount = 1;
    task->status = status;
    return task;
}

std::vector<std::string> Ids(const TaskList& tasks) {
    std::vector<std::string> ids;
    // Each entry is dereferenced, so only lists without nulls may be passed in.
    for (const TQelDataPtr& task : tasks) ids.push_back(task->id);
    return ids;
}

// The ids in column 0 of a grid, from row 1 down to the first free row.
std::vector<std::string> GridIds(const GridModel& grid) {
    std::vector<std::string> ids;
    // Row 0 is never read. The walk stops at the first row whose column 0 is empty, so blank rows
    // below the data are not counted.
    for (int row = 1; row < grid.RowCount() && !grid.Cell(row, 0).empty(); ++row) ids.push_back(grid.Cell(row, 0));
    return ids;
}

// Counts the writes of each store file.
class CountingListener : public FileTroubleListener {
public:
    void WriteFailed(const std::filesystem::path&, const std::exception&) override {}
    void WriteFailedToldByCaller(const std::filesystem::path&, const std::exception&) override {}
    // Counts are keyed by the bare file name, so the expected map does not depend on where the
    // test folders lie.
    void WriteSucceeded(const std::filesystem::path& file) override { ++writes[file.filename().string()]; }
    std::map<std::string, int> writes;
};

// Counts the notices of a grid.
class CountingObserver : public GridObserver {
public:
    // Each notice counts once whatever its row range, so the total is the number of separate
    // changes the grid announced.
    void RowsChanged(int, int) override { ++notices; }
    void RowsInserted(int, int) override { ++notices; }
    void RowsRemoved(int, int) override { ++notices; }
    int notices = 0;
};

class TaskMovesTest : public ::testing::Test {
protected:
    // Kinds 0, 1 and -1 are the monitoring, submitted and cancelled stores, written to
    // monitoring_kiv.dat, transaction_kiv.dat and transcancel_kiv.dat. The stores are built before
    // the group because members are initialized in declaration order.
    TaskMovesTest() : monitoring(0), submitted(1), cancelled(-1), group(monitoring, submitted, cancelled) {
        group.SetListener(&listener);
    }

    // The clock and folders are declared first, so they exist before any store below is created in
    // the test folders.
    testing::ScopedFakeClock fake;
    testing::ScopedTestFolders folders;
    TTransRecord monitoring;
    TTransRecord submitted;
    TTransRecord cancelled;
    StoreGroup group;
    CountingListener listener;
};

TEST_F(TaskMovesTest, FilingSeveralTasksReplacesTheirOldRecordsAppendsTheRestAndWritesEachFileOnce) {
    TaskList session = {Task("1"), Task("2"), Task("3"), Task("4"), Task("5")};
    // The cancelled store holds an older record of task 3 (cancelled before,
    // monitored again since) and another task.
    cancelled.tasks() = {Task("9", kStatusCancelled), Task("3", kStatusCancelled)};
    cancelled.Save();
    SaveMonitoring({&monitoring, &session});
    // The setup saves also reach the listener; clearing the counts here leaves only the writes
    // made by FileTasks.
    listener.writes.clear();

    // The tasks are given out of list order (4, 3, 1). The expected result shows that 3 replaces
    // its old record in place, while 4 and 1 are appended in the order given.
    const TaskList gone = {session[3], session[2], session[0]};
    for (const TQelDataPtr& task : gone) task->status = kStatusCancelled;
    FileTasks({&monitoring, &session}, cancelled, gone);

    EXPECT_EQ(Ids(cancelled.tasks()), (std::vector<std::string>{"9", "3", "4", "1"}));
    EXPECT_EQ(cancelled.tasks()[1], session[2]);  // the record itself, in the old one's place
    // Reloading from disk checks that the files hold the result, not just the lists in memory. The
    // monitoring file keeps only 2 and 5.
    EXPECT_EQ(Ids(TTransRecord(-1).tasks()), (std::vector<std::string>{"9", "3", "4", "1"}));
    EXPECT_EQ(Ids(TTransRecord(0).tasks()), (std::vector<std::string>{"2", "5"}));
    // Each file is written once, although three tasks moved.
    EXPECT_EQ(listener.writes, (std::map<std::string, int>{{"monitoring_kiv.dat", 1}, {"transcancel_kiv.dat", 1}}));

    // Nothing to file: nothing written.
    listener.writes.clear();
    FileTasks({&monitoring, &session}, cancelled, {});
    EXPECT_TRUE(listener.writes.empty());
}

TEST_F(TaskMovesTest, WithoutASessionListTheTasksLeaveTheMonitoringStoresOwnList) {
    monitoring.tasks() = {Task("1"), Task("2"), Task("3")};
    monitoring.Save();
    // Task 3 is given before task 1, and the submitted store receives them in that order.
    const TaskList gone = {monitoring.tasks()[2], monitoring.tasks()[0]};
    // With a null session list, the tasks are taken out of the monitoring store's own list, and
    // that store's file is rewritten.
    FileTasks({&monitoring, nullptr}, submitted, gone);
    EXPECT_EQ(Ids(monitoring.tasks()), std::vector<std::string>{"2"});
    EXPECT_EQ(Ids(TTransRecord(0).tasks()), std::vector<std::string>{"2"});
    EXPECT_EQ(Ids(TTransRecord(1).tasks()), (std::vector<std::string>{"3", "1"}));
}

TEST(MoveTaskRowsTest, RowsMoveInTheOrderGivenAndEachGridIsChangedOnce) {
    auto monitorGrid = MakeMonitorGrid(4);
    auto cancelGrid = MakeTaskRecordGrid(3);
    const TaskList tasks = {Task("1"), Task("2"), Task("3"), Task("4"), Task("5")};
    AppendTaskRows(*monitorGrid, tasks);
    CountingObserver monitorNotices, cancelNotices;
    monitorGrid->AddObserver(&monitorNotices);
    cancelGrid->AddObserver(&cancelNotices);
    PageModel pages({"策略详情"});
    ShowOnlyPage(pages, 0);

    // A task with no row in the grid sits among the real ones. It is passed over, so the call
    // returns 3, and the other rows arrive in the order given: 4, 1, 3.
    const TaskList moving = {tasks[3], Task("no row"), tasks[0], tasks[2]};
    EXPECT_EQ(MoveTaskRows(*monitorGrid, *cancelGrid, &pages, moving), 3);

    EXPECT_EQ(GridIds(*monitorGrid), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(GridIds(*cancelGrid), (std::vector<std::string>{"4", "1", "3"}));
    // Row 2 of the target holds task 1, and column 3 carries the task's name.
    EXPECT_EQ(cancelGrid->Cell(2, 3), "白银1212");
    // A single notice means the three rows left the monitor grid in one change, not one at a time.
    EXPECT_EQ(monitorNotices.notices, 1);
    EXPECT_EQ(cancelNotices.notices, 2);  // the rows it grew by, then their cells
    // The move is expected to hide the page control that was shown with only its one page.
    EXPECT_FALSE(pages.ControlVisible());
    // After the removal, task 5 has moved up to row 2, and the moved task 4 is no longer found,
    // which gives -1.
    EXPECT_EQ(FindGridRow(*monitorGrid, 0, "5"), 2);
    EXPECT_EQ(FindGridRow(*monitorGrid, 0, "4"), -1);
}

}  // namespace
}  // namespace lingchuan
