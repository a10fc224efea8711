/*
 * Checks GridModel, the grid-row helpers, PageModel and the task-grid writers on small grids whose
 * row 0 holds the headers. FillIds and Ids set and read column 0 of the data rows.
 * RecordingGridObserver records each change the grid reports as text such as "changed 1-3". One
 * randomized test runs thousands of mixed edits and after each compares the grid's id index with a
 * plain walk over the rows. The batch test checks how changes made inside GridModel::Batch are
 * merged into one report per kind.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tasks/grid_model.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/page_model.h"
#include "core/tasks/task_grid.h"
#include "core/testing/recording_grid_observer.h"

namespace lingchuan {
namespace {

// The six-column task-record shape, as TaskRecordGridColumns gives it, so no grid here has 当前价格.
const std::vector<std::string> kColumns = {"编号", "交易类型", "合约代码", "合约名称", "交易数量", "交易策略"};

using testing::RecordingGridObserver;

// A grid of `rows` rows whose rows 1..`used` hold the ids "t1", "t2", ...
// and a code each.
void FillIds(GridModel& grid, int used) {
    for (int row = 1; row <= used; ++row)
        grid.SetRow(row, {"t" + std::to_string(row), "定价买入", "cu" + std::to_string(row)});
}

std::vector<std::string> Ids(const GridModel& grid) {
    std::vector<std::string> ids;
    for (int row = 1; row < grid.RowCount(); ++row) ids.push_back(grid.Cell(row, 0));
    return ids;
}

TEST(GridModelTest, HeaderHoldsTheColumnNamesAndCellsOutsideReadEmpty) {
    GridModel grid(kColumns, 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.ColumnCount(), 6);
    EXPECT_EQ(grid.Cell(0, 5), "交易策略");
    EXPECT_EQ(grid.ColumnIndex("合约代码"), 2);
    EXPECT_EQ(grid.ColumnIndex("当前价格"), -1);
    // Reads outside the grid give "" while writes outside throw, and SetRow pads a short row to
    // the column count.
    EXPECT_EQ(grid.Cell(7, 0), "");
    EXPECT_EQ(grid.Cell(1, 9), "");
    EXPECT_EQ(grid.Cell(-1, 0), "");
    EXPECT_THROW(grid.SetCell(5, 0, "x"), std::out_of_range);
    EXPECT_THROW(grid.SetCell(1, 6, "x"), std::out_of_range);
    grid.SetRow(2, {"a", "b"});
    EXPECT_EQ(grid.Row(2), (std::vector<std::string>{"a", "b", "", "", "", ""}));
}

TEST(GridModelTest, ObserversHearEveryRealChangeOnly) {
    GridModel grid(kColumns, 3);
    RecordingGridObserver observer;
    grid.AddObserver(&observer);
    grid.SetCell(1, 0, "t1");
    grid.SetCell(1, 0, "t1");  // unchanged: no event
    // Growing from 3 to 5 rows is reported as rows 3-4 inserted, shrinking to 4 as row 4 removed,
    // and ClearRow of a filled row as one change.
    grid.SetRowCount(5);
    grid.SetRowCount(4);
    grid.ClearRow(1);
    grid.RemoveObserver(&observer);
    grid.SetCell(2, 0, "unseen");
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"changed 1-1", "inserted 3-4", "removed 4-4", "changed 1-1"}));
}

TEST(GridRowsTest, FindGridRowSkipsTheHeaderAndFindsTheFirstMatch) {
    GridModel grid(kColumns, 6);
    FillIds(grid, 3);
    // Row 3 now repeats row 1's code, so the column-2 search must return the earlier row; the
    // header row is never a match.
    grid.SetCell(3, 2, "cu1");
    EXPECT_EQ(FindGridRow(grid, 0, "t2"), 2);
    EXPECT_EQ(FindGridRow(grid, 2, "cu1"), 1);
    EXPECT_EQ(FindGridRow(grid, 0, "编号"), -1);
    EXPECT_EQ(FindGridRow(grid, 0, "t9"), -1);
}

TEST(GridRowsTest, FirstFreeGridRowTakesAGapOrGrowsByOne) {
    GridModel full(kColumns, 5);
    FillIds(full, 4);
    RecordingGridObserver observer;
    full.AddObserver(&observer);
    // No row has an empty id, so FirstFreeGridRow appends one row and reports it as an insertion.
    EXPECT_EQ(FirstFreeGridRow(full), 5);
    EXPECT_EQ(full.RowCount(), 6);
    EXPECT_EQ(observer.events, std::vector<std::string>{"inserted 5-5"});

    GridModel gap(kColumns, 5);
    FillIds(gap, 4);
    gap.ClearRow(2);
    EXPECT_EQ(FirstFreeGridRow(gap), 2);  // row 3 still taken
    EXPECT_EQ(gap.RowCount(), 5);
}

TEST(GridRowsTest, DeleteGridRowMovesTheRowsBelowUpAndKeepsTheRowCount) {
    struct Case {
        const char* name;
        int rows, used, deleted;
        std::vector<std::string> ids;
    };
    // Each case fills rows 1..used of a grid of `rows` rows, deletes one row and expects the ids
    // of rows 1 onwards; row 0 and rows past the end leave the grid as it was.
    const Case cases[] = {
        {"middle row", 5, 4, 2, {"t1", "t3", "t4", ""}},
        {"last used row", 5, 4, 4, {"t1", "t2", "t3", ""}},
        {"full grid, first row", 4, 3, 1, {"t2", "t3", ""}},
        {"full grid, last row", 4, 3, 3, {"t1", "t2", ""}},
        {"header row is left alone", 4, 3, 0, {"t1", "t2", "t3"}},
        {"row outside the grid", 4, 3, 9, {"t1", "t2", "t3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel grid(kColumns, c.rows);
        FillIds(grid, c.used);
        DeleteGridRow(grid, c.deleted);
        EXPECT_EQ(grid.RowCount(), c.rows);
        EXPECT_EQ(Ids(grid), c.ids);
        EXPECT_EQ(grid.Cell(0, 0), "编号");
    }
    // Every column moves with its row, and the cleared row is wholly empty.
    GridModel grid(kColumns, 5);
    FillIds(grid, 4);
    DeleteGridRow(grid, 2);
    EXPECT_EQ(grid.Row(2), (std::vector<std::string>{"t3", "定价买入", "cu3", "", "", ""}));
    EXPECT_EQ(grid.Row(4), std::vector<std::string>(6));
}

// The rows of column 0 as a walk over the grid finds them: what the grid's
// index must answer after every change.
int WalkRowOf(const GridModel& grid, const std::string& text) {
    for (int row = 1; row < grid.RowCount(); ++row)
        if (grid.Cell(row, 0) == text) return row;
    return -1;
}

TEST(GridRowsTest, TheIndexAnswersAsAWalkOverTheRowsAfterEveryKindOfChange) {
    // Few texts, so that rows share them; "" frees a row.
    const std::vector<std::string> texts = {"", "t1", "t2", "t3", "t4", "t5", "t6"};
    // A fixed seed makes every run take the same steps, so a failing step named by the trace can
    // be replayed.
    std::mt19937 random(20261216);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    GridModel grid(kColumns, 9);
    for (int step = 0; step < 4000; ++step) {
        const int rows = grid.RowCount();
        std::string what;
        switch (pick(7)) {
            case 0:
            case 1: {
                // The row count stays at 2 or more (SetRowCount picks 2..14 and deletes keep the
                // count), so pick never gets a zero bound.
                const int row = 1 + pick(rows - 1);
                const std::string& text = texts[static_cast<size_t>(pick(static_cast<int>(texts.size())))];
                what = "SetCell " + std::to_string(row) + " " + text;
                grid.SetCell(row, 0, text);
                break;
            }
            case 2: {
                const int row = 1 + pick(rows - 1);
                what = "SetRow " + std::to_string(row);
                grid.SetRow(row, {texts[static_cast<size_t>(pick(static_cast<int>(texts.size())))], "x"});
                break;
            }
            case 3: {
                const int count = 2 + pick(13);
                what = "SetRowCount " + std::to_string(count);
                grid.SetRowCount(count);
                break;
            }
            case 4: {
                what = "FirstFreeGridRow + write";
                grid.SetCell(FirstFreeGridRow(grid), 0, texts[static_cast<size_t>(1 + pick(6))]);
                break;
            }
            case 5: {
                // Row 0 and the row one past the end are drawn too, so deletes of the header and
                // beyond the grid are exercised.
                const int row = pick(rows + 1);
                what = "DeleteGridRow " + std::to_string(row);
                DeleteGridRow(grid, row);
                break;
            }
            default: {
                std::vector<int> gone;
                // Between 1 and 4 rows from -1 to rows - 1, repeats possible.
                for (int i = pick(4); i >= 0; --i) gone.push_back(pick(rows + 1) - 1);
                what = "DeleteGridRows";
                DeleteGridRows(grid, gone);
                break;
            }
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        // Each text of the pool, "" included, must be found at the row a walk finds, and
        // FirstFreeRow must be the first row with an empty id, or -1 when there is none.
        for (const std::string& text : texts) ASSERT_EQ(grid.RowOf(text), WalkRowOf(grid, text)) << text;
        ASSERT_EQ(grid.FirstFreeRow(), WalkRowOf(grid, ""));
        ASSERT_EQ(grid.Cell(0, 0), "编号");
    }
}

TEST(GridRowsTest, DeletingSeveralRowsIsDeletingEachInTurn) {
    GridModel once(kColumns, 9);
    GridModel inTurn(kColumns, 9);
    FillIds(once, 7);
    FillIds(inTurn, 7);
    // The list is unsorted and holds a repeated 3, the header 0 and an absent 12; only rows 6, 3
    // and 2 are deleted.
    DeleteGridRows(once, {6, 2, 3, 0, 12, 3});
    for (int row : {6, 3, 2}) DeleteGridRow(inTurn, row);  // from the bottom: the rows keep their numbers
    for (int row = 0; row < 9; ++row) EXPECT_EQ(once.Row(row), inTurn.Row(row)) << row;
    EXPECT_EQ(Ids(once), (std::vector<std::string>{"t1", "t4", "t5", "t7", "", "", "", ""}));
}

TEST(GridModelTest, ABatchTellsTheObserversEachKindOfChangeOnce) {
    GridModel grid(kColumns, 4);
    FillIds(grid, 3);
    RecordingGridObserver observer;
    grid.AddObserver(&observer);
    {
        GridModel::Batch batch(grid);
        // Each of the five writes finds no free row and grows the grid, filling rows 4 to 8.
        for (int i = 0; i < 5; ++i) grid.SetCell(FirstFreeGridRow(grid), 0, "n" + std::to_string(i));
        grid.SetCell(2, 3, "changed");
        {
            GridModel::Batch inner(grid);  // an inner batch tells nothing of its own
            DeleteGridRow(grid, 1);
        }
        EXPECT_TRUE(observer.events.empty());
    }
    // Rows 4-8 are new to the observers, so the delete, which shifts every row, is reported only
    // as a change of rows 1-3, and the SetCell of row 2 falls inside it.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"inserted 4-8", "changed 1-3"}));
    EXPECT_EQ(Ids(grid), (std::vector<std::string>{"t2", "t3", "n0", "n1", "n2", "n3", "n4", ""}));

    // Rows that went from the bottom and came back within the batch changed.
    observer.events.clear();
    {
        GridModel::Batch batch(grid);
        grid.SetRowCount(3);
        grid.SetRowCount(6);
    }
    // Shrinking from 9 rows to 3 and growing back to 6 is reported as rows 6-8 removed and rows
    // 3-5, now empty, changed.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"removed 6-8", "changed 3-5"}));
    // Deleting a row outside a batch is one change too, however many rows move.
    observer.events.clear();
    DeleteGridRow(grid, 1);
    EXPECT_EQ(observer.events, std::vector<std::string>{"changed 1-5"});
}

TEST(PageModelTest, PageRulesOfTheMainWindowAndTheDetailPages) {
    PageModel main({"监控中", "已提交", "已取消", "我的合约", "历史记录", "持仓", "资金"});
    int changes = 0;
    main.SetOnChange([&] { ++changes; });

    ShowOnlyPage(main, kTabMyContracts);
    EXPECT_TRUE(main.ControlVisible());
    // ShowOnlyPage shows the tab control, makes only the given tab visible and makes it active.
    for (int tab = 0; tab < 7; ++tab) EXPECT_EQ(main.TabVisible(tab), tab == kTabMyContracts) << tab;
    EXPECT_EQ(main.ActivePage(), kTabMyContracts);

    ShowTaskTabs(main);  // tabs 5 and 6 stay as they were (hidden here)
    const bool expected[] = {true, true, true, false, true, false, false};
    // ShowTaskTabs shows tabs 0, 1, 2 and 4, hides tab 3 and makes the monitoring tab active.
    for (int tab = 0; tab < 7; ++tab) EXPECT_EQ(main.TabVisible(tab), expected[tab]) << tab;
    EXPECT_EQ(main.ActivePage(), kTabMonitoring);
    EXPECT_GT(changes, 0);

    PageModel details(std::vector<std::string>(21, "detail"));
    ShowOnlyPage(details, 18);
    HideAllPages(details);
    EXPECT_FALSE(details.ControlVisible());
    for (int tab = 0; tab < 21; ++tab) EXPECT_FALSE(details.TabVisible(tab));
    // HideAllPages hides the control as well as every tab, and a tab past the last reads as
    // hidden.
    EXPECT_FALSE(details.TabVisible(21));
}

}  // namespace
}  // namespace lingchuan

namespace lingchuan {
namespace {

TEST(TaskGridTest, TaskRowsGoByColumnNameAndLeaveThePriceAlone) {
    const auto monitor = MakeMonitorGrid();
    const auto submitted = MakeTaskRecordGrid(18);
    // The monitoring grid has 9 rows by default, and its description column sits one place further
    // right because of 当前价格.
    EXPECT_EQ(monitor->RowCount(), 9);
    EXPECT_EQ(monitor->ColumnIndex("交易策略"), 6);
    EXPECT_EQ(submitted->ColumnIndex("交易策略"), 5);

    TQelData task;
    task.id = "20121105001";
    task.kind = 30;
    task.code = "ag1212";
    task.name = "白银1212";
    task.amount = 2;
    task.buyPrice = 3500.2f;
    monitor->SetCell(1, 0, "20121105000");
    // Row 1 holds another id, so the first free row is 2.
    EXPECT_EQ(AppendTaskRow(*monitor, task), 2);
    monitor->SetCell(2, 5, "3501.000");  // the monitoring pass writes the price
    task.amount = 3;
    // Rewriting the row with 3 lots keeps the price the pass wrote, since WriteTaskRow does not
    // write that column.
    WriteTaskRow(*monitor, 2, task);
    EXPECT_EQ(monitor->Row(2), (std::vector<std::string>{"20121105001", "定价买入", "ag1212", "白银1212", "3",
                                                          "3501.000", "买入价:3500.200"}));
    // The empty record grid takes the task at row 1 with the same cells minus the price.
    EXPECT_EQ(AppendTaskRow(*submitted, task), 1);
    EXPECT_EQ(submitted->Row(1), (std::vector<std::string>{"20121105001", "定价买入", "ag1212", "白银1212", "3",
                                                            "买入价:3500.200"}));
}

}  // namespace
}  // namespace lingchuan
