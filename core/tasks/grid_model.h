#pragma once
// A string grid as a model, the way the main window's task grids hold their
// data: row 0 is the header with the column names, data rows start at row 1,
// and every cell is a text. The engine, the session and the tests write the
// model; the desk shows it in a Qt view through the observer interface.
//
// The grid keeps an index of column 0 (the task id of a task grid): the row
// of a text and the first free row (column 0 empty) are found without a walk
// over the rows, however many the grid holds.
//
// Main thread only, like the grids it stands for.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // Makes room for `rows` more rows to come, so that the grid grows to them
    // without moving what it holds.
    void Reserve(int rows);

    // The first data row whose column 0 holds exactly `text`, -1 when none;
    // for the empty text, the first free row.
    int RowOf(std::string_view text) const;
    // The first data row whose column 0 is empty; -1 when every row is taken.
    int FirstFreeRow() const;

    // Takes the content of the given data rows out (rows outside 1..RowCount-1
    // are ignored): the rows below move up, keeping their order, and as many
    // rows at the bottom are cleared. The row count stays.
    void RemoveRows(std::vector<int> rows);

    // Observers are not owned; remove one before it goes away.
    void AddObserver(GridObserver* observer);
    void RemoveObserver(GridObserver* observer);

    // While a batch lives, the observers hear nothing; when the outermost
    // batch ends they hear each kind of change once: the rows appended (or
    // taken from the bottom) in one notice, then one notice for the range of
    // rows whose cells changed.
    class Batch {
    public:
        explicit Batch(GridModel& grid);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        GridModel& grid_;
    };

private:
    // Where the rows holding one column-0 text are: the first of them and
    // how many there are.
    struct TextRows {
        int first = 0;
        int count = 0;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void CheckRow(int row) const;
    // Column 0 of `row` is about to change / has changed.
    void Unindex(int row);
    void Index(int row);
    void MarkFree(int row);
    void MarkTaken(int row);
    // No row from `end` on is taken: the taken rows end there, or higher.
    void TrimTakenEnd(int end);
    void NotifyChanged(int first, int last);
    void NotifyRowCount(int before, int after);
    void EndBatch();

    std::vector<std::vector<std::string>> rows_;
    std::vector<GridObserver*> observers_;

    // The index of column 0 (data rows only).
    std::unordered_map<std::string, TextRows, TextHash, std::equal_to<>> texts_;
    std::vector<TextRows*> rowTexts_;  // per row: its text's entry; null for a free row and the header
    std::set<int> holes_;              // free rows above the last taken one
    int takenEnd_ = 1;                 // one past the last row whose column 0 holds a text

    // An open batch: its depth, the row count when it began and the lowest
    // since, and the rows whose cells changed.
    int batchDepth_ = 0;
    int batchRowCount_ = 0;
    int batchLowestRowCount_ = 0;
    int changedFirst_ = 0;
    int changedLast_ = -1;
};

}  // namespace lingchuan
