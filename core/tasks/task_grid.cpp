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

void WriteTaskRow(GridModel& grid, int row, const TQelData& task) {
    std::vector<std::string> cells = grid.Row(row);
    const auto set = [&](const char* column, std::string text) {
        const int index = grid.ColumnIndex(column);
        if (index >= 0) cells[static_cast<size_t>(index)] = std::move(text);
    };
    set("编号", task.id);
    set("交易类型", StrategyName(task.kind));
    set("合约代码", task.code);
    set("合约名称", task.name);
    set("交易数量", std::to_string(task.amount));
    set("交易策略", DescribeTask(task));
    grid.SetRow(row, std::move(cells));
}

int AppendTaskRow(GridModel& grid, const TQelData& task) {
    const int row = FirstFreeGridRow(grid);
    WriteTaskRow(grid, row, task);
    return row;
}

void ClearCurrentPrices(GridModel& monitorGrid) {
    const int column = monitorGrid.ColumnIndex(kCurrentPriceColumn);
    if (column < 0) return;
    for (int row = 1; row < monitorGrid.RowCount(); ++row)
        if (!monitorGrid.Cell(row, column).empty()) monitorGrid.SetCell(row, column, {});
}

}  // namespace lingchuan
