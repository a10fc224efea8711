#pragma once
// The one-line Chinese description of a task's strategy and settings that the
// grids show in their column "交易策略" and the detail pages repeat, and the
// limit of contracts monitored at once.
#include <string>
#include <string_view>
#include <vector>

#include "core/tasks/grid_model.h"
#include "core/tasks/task_record.h"

namespace lingchuan {

// The description of the task by its kind; "" for a kind without one.
// Prices are written with FormatPrice of the task's own code.
std::string DescribeTask(const TQelData& task);

// The conditions of a kind-60/61 task: item, op and value (two decimals, "%"
// for an item that is a rise percentage "涨幅"), joined by ",".
std::string DescribeConditions(const std::vector<TCondition>& conditions);

// The description of a stop-profit/stop-loss task (kind 32).
std::string DescribeZyZs(const TQelData& task);

// At most this many different contracts are monitored at once.
inline constexpr int kMaxMonitoredContracts = 10;

// Whether a task for `code` may join the monitoring grid: true while fewer
// than 10 different contracts are in its rows (column 2, rows from 1 down to
// the first free row), else only for one of those contracts.
bool CanMonitorContract(const GridModel& monitorGrid, std::string_view code);

}  // namespace lingchuan
