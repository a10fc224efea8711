/*
 * Applies the task-grid row rules to GridModel. Column 0 lookups go through the grid's index,
 * other columns scan from row 1, and deletion compacts rows without changing the count.
 */
#include "core/tasks/grid_rows.h"

namespace lingchuan {

int FindGridRow(const GridModel& grid, int column, std::string_view text) {
    if (column == 0) return grid.RowOf(text);
    for (int row = 1; row < grid.RowCount(); ++row)
        if (grid.Cell(row, column) == text) return row;
    return -1;
}

int FirstFreeGridRow(GridModel& grid) {
    const int free = grid.FirstFreeRow();
    if (free >= 0) return free;
    // The grid grows by one empty row, which is free.
    grid.SetRowCount(grid.RowCount() + 1);
    return grid.RowCount() - 1;
}

void DeleteGridRow(GridModel& grid, int row) { grid.RemoveRows({row}); }

void DeleteGridRows(GridModel& grid, std::vector<int> rows) { grid.RemoveRows(std::move(rows)); }

}  // namespace lingchuan
