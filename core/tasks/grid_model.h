#pragma once
// A string grid as a model, the way the main window's task grids hold their
// data: row 0 is the header with the column names, data rows start at row 1,
// and every cell is a text. The engine, the session and the tests write the
// model; the desk shows it in a Qt view through the observer interface.
//
// Main thread only, like the grids it stands for.
#include <string>
#include <string_view>
#include <vector>

namespace lingchuan {

// Told about every change, after it happened. Row numbers are grid rows
// (row 0 is the header).
class GridObserver {
public:
    virtual ~GridObserver() = default;
    // The cells of rows first..last (all columns) may have changed.
    virtual void RowsChanged(int first, int last) = 0;
    // Rows first..last were appended at the bottom.
    virtual void RowsInserted(int first, int last) = 0;
    // Rows first..last were taken from the bottom.
    virtual void RowsRemoved(int first, int last) = 0;
};

class GridModel {
public:
    // A grid with the given column names in its header row and `rowCount`
    // rows in all (the header included, so at least 1).
    GridModel(std::vector<std::string> columnNames, int rowCount);
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return static_cast<int>(rows_.front().size()); }

    // The header row's texts.
    const std::vector<std::string>& ColumnNames() const { return rows_.front(); }
    // The index of the column with that header text, -1 when there is none.
    int ColumnIndex(std::string_view name) const;

    // The cell's text; a cell outside the grid reads as the empty text, as a
    // string grid's cell does.
    const std::string& Cell(int row, int column) const;
    // Writing outside the grid raises std::out_of_range.
    void SetCell(int row, int column, std::string text);

    // A whole row: missing trailing cells are written empty, extra ones are
    // ignored.
    std::vector<std::string> Row(int row) const;
    void SetRow(int row, std::vector<std::string> cells);
    void ClearRow(int row);

    // Grows or shrinks the grid at the bottom; at least the header stays.
    void SetRowCount(int rowCount);

    // Observers are not owned; remove one before it goes away.
    void AddObserver(GridObserver* observer);
    void RemoveObserver(GridObserver* observer);

private:
    void CheckRow(int row) const;
    void NotifyChanged(int first, int last);

    std::vector<std::vector<std::string>> rows_;
    std::vector<GridObserver*> observers_;
};

}  // namespace lingchuan
