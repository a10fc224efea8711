#include "core/tasks/grid_rows.h"

namespace lingchuan {

int FindGridRow(const GridModel& grid, int column, std::string_view text) {
    for (int row = 1; row < grid.RowCount(); ++row)
        if (grid.Cell(row, column) == text) return row;
    return -1;
}

int FirstFreeGridRow(GridModel& grid) {
    for (int row = 1; row < grid.RowCount(); ++row)
        if (grid.Cell(row, 0).empty()) return row;
    grid.SetRowCount(grid.RowCount() + 1);
    return grid.RowCount() - 1;
}

void DeleteGridRow(GridModel& grid, int row) {
    if (row < 1 || row >= grid.RowCount()) return;
    const int last = grid.RowCount() - 1;
    for (int i = row + 1; i <= last; ++i) grid.SetRow(i - 1, grid.Row(i));
    grid.ClearRow(last);
}

}  // namespace lingchuan
