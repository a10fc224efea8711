#pragma once
// The row rules of the task grids. A data row whose column 0 (the task id) is
// empty is free. Rows are never taken out of a grid: deleting one moves the
// rows below it up and clears the last, so free rows collect at the bottom
// and the row count only grows. Column 0 is found through the grid's index.
#include <string_view>
#include <vector>

#include "core/tasks/grid_model.h"

namespace lingchuan {

// The first row from row 1 on whose cell in `column` equals `text` exactly;
// -1 when there is none. The header row never matches.
int FindGridRow(const GridModel& grid, int column, std::string_view text);

// The first row from row 1 on whose column 0 is empty; when every row is
// taken, the grid grows by one row and the new last row is returned.
int FirstFreeGridRow(GridModel& grid);

// Removes the content of `row` by moving every row below it up by one and
// clearing the last row; the row count stays. The header row and rows
// outside the grid are left alone.
void DeleteGridRow(GridModel& grid, int row);
// The same for several rows at once, as if each were deleted in turn
// (`rows` are the rows before any moved).
void DeleteGridRows(GridModel& grid, std::vector<int> rows);

}  // namespace lingchuan
