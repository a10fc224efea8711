/*
 * Builds the two task-grid shapes and writes a task into either by looking its columns up by
 * header text. One routine therefore serves the monitoring grid and the record grids, even though
 * their description column sits at 6 or at 5. TaskColumns resolves the indexes, and Write copies
 * the existing row, overwrites the task's cells and puts the row back, which leaves 当前价格
 * untouched. Appending takes FirstFreeGridRow, and the bulk and price-clearing routines wrap their
 * changes in one GridModel::Batch.
 */
#include "core/tasks/task_grid.h"

#include "core/tasks/grid_rows.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"

namespace lingchuan {

std::vector<std::string> MonitorGridColumns() {
    return {"编号", "交易类型", "合约代码", "合约名称", "交易数量", "当前价格", "交易策略"};
}

std::vector<std::string> TaskRecordGridColumns() {
    return {"编号", "交易类型", "合约代码", "合约名称", "交易数量", "交易策略"};
}

std::unique_ptr<GridModel> MakeMonitorGrid(int rowCount) {
    return std::make_unique<GridModel>(MonitorGridColumns(), rowCount);
}

std::unique_ptr<GridModel> MakeTaskRecordGrid(int rowCount) {
    return std::make_unique<GridModel>(TaskRecordGridColumns(), rowCount);
}

namespace {

// Where a grid holds the cells of a task's row, found by their headers
// (-1: the grid has no such column).
struct TaskColumns {
    explicit TaskColumns(const GridModel& grid)
        : id(grid.ColumnIndex("编号")),
          kind(grid.ColumnIndex("交易类型")),
          code(grid.ColumnIndex("合约代码")),
          name(grid.ColumnIndex("合约名称")),
          amount(grid.ColumnIndex("交易数量")),
          description(grid.ColumnIndex(kDescriptionColumn)) {}

    void Write(GridModel& grid, int row, const TQelData& task) const {
        // Starting from the row as it stands keeps any cell the task does not own, such as the
        // price the monitoring pass wrote.
        std::vector<std::string> cells = grid.Row(row);
        const auto set = [&](int column, std::string text) {
            // A header the grid lacks gives -1, so that cell is skipped rather than indexed.
            if (column >= 0) cells[static_cast<size_t>(column)] = std::move(text);
        };
        set(id, task.id);
        set(kind, StrategyName(task.kind));
        set(code, task.code);
        set(name, task.name);
        set(amount, std::to_string(task.amount));
        set(description, DescribeTask(task));
        grid.SetRow(row, std::move(cells));
    }

    int id, kind, code, name, amount, description;
};

}  // namespace

void WriteTaskRow(GridModel& grid, int row, const TQelData& task) { TaskColumns(grid).Write(grid, row, task); }

int AppendTaskRow(GridModel& grid, const TQelData& task) {
    const int row = FirstFreeGridRow(grid);
    WriteTaskRow(grid, row, task);
    return row;
}

void AppendTaskRows(GridModel& grid, const TaskList& tasks) {
    const GridModel::Batch batch(grid);
    grid.Reserve(static_cast<int>(tasks.size()));
    // Columns are resolved once for the whole list; a null entry is skipped and takes no row.
    const TaskColumns columns(grid);
    for (const TQelDataPtr& task : tasks)
        if (task) columns.Write(grid, FirstFreeGridRow(grid), *task);
}

void ClearCurrentPrices(GridModel& monitorGrid) {
    const int column = monitorGrid.ColumnIndex(kCurrentPriceColumn);
    if (column < 0) return;
    const GridModel::Batch batch(monitorGrid);
    for (int row = 1; row < monitorGrid.RowCount(); ++row)
        if (!monitorGrid.Cell(row, column).empty()) monitorGrid.SetCell(row, column, {});
}

}  // namespace lingchuan
