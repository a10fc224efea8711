#pragma once
// The task grids of the main window as models, and the one way a task's row
// is written, shared by the engine, the dialogs and the main window.
//   monitoring grid:                  编号 交易类型 合约代码 合约名称 交易数量 当前价格 交易策略
//   submitted, cancelled and history: the same without 当前价格
#include <memory>
#include <string>
#include <vector>

#include "core/tasks/grid_model.h"
#include "core/tasks/task_list.h"
#include "core/tasks/task_record.h"

namespace lingchuan {

// The header texts of the two grid shapes.
std::vector<std::string> MonitorGridColumns();
std::vector<std::string> TaskRecordGridColumns();

// A fresh grid of that shape with `rowCount` rows, the header included.
std::unique_ptr<GridModel> MakeMonitorGrid(int rowCount = 9);
std::unique_ptr<GridModel> MakeTaskRecordGrid(int rowCount);

// Writes the task's cells into `row`, found by their headers: the id, the
// kind's name, the contract code and name, the lots and the description.
// "当前价格" is left as it is: only the monitoring pass writes it.
void WriteTaskRow(GridModel& grid, int row, const TQelData& task);

// WriteTaskRow into the first free row (the grid grows when it has none);
// returns that row.
int AppendTaskRow(GridModel& grid, const TQelData& task);
// AppendTaskRow for each task of the list, in order, told to the grid's
// observers as one change (the start fills the grids this way).
void AppendTaskRows(GridModel& grid, const TaskList& tasks);

// The monitoring grid's column of the newest price.
inline constexpr const char* kCurrentPriceColumn = "当前价格";
// The task grids' column of the task's description (DescribeTask).
inline constexpr const char* kDescriptionColumn = "交易策略";
// Empties "当前价格" in every row, as one change: no price from before a
// market-data outage stays in sight (the pass writes it again from the first
// new tick).
void ClearCurrentPrices(GridModel& monitorGrid);

}  // namespace lingchuan
