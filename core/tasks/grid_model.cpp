#include "core/tasks/grid_model.h"

#include <algorithm>
#include <stdexcept>

namespace lingchuan {
namespace {

const std::string kEmpty;

}  // namespace

GridModel::GridModel(std::vector<std::string> columnNames, int rowCount) {
    if (columnNames.empty()) throw std::invalid_argument("a grid needs at least one column");
    const size_t columns = columnNames.size();
    rows_.push_back(std::move(columnNames));
    rows_.resize(static_cast<size_t>(std::max(rowCount, 1)), std::vector<std::string>(columns));
}

int GridModel::ColumnIndex(std::string_view name) const {
    const auto& header = rows_.front();
    const auto it = std::find(header.begin(), header.end(), name);
    return it == header.end() ? -1 : static_cast<int>(it - header.begin());
}

const std::string& GridModel::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return kEmpty;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void GridModel::SetCell(int row, int column, std::string text) {
    CheckRow(row);
    if (column < 0 || column >= ColumnCount()) throw std::out_of_range("grid column out of range");
    std::string& cell = rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
    if (cell == text) return;
    cell = std::move(text);
    NotifyChanged(row, row);
}

std::vector<std::string> GridModel::Row(int row) const {
    if (row < 0 || row >= RowCount()) return std::vector<std::string>(static_cast<size_t>(ColumnCount()));
    return rows_[static_cast<size_t>(row)];
}

void GridModel::SetRow(int row, std::vector<std::string> cells) {
    CheckRow(row);
    cells.resize(static_cast<size_t>(ColumnCount()));
    auto& target = rows_[static_cast<size_t>(row)];
    if (target == cells) return;
    target = std::move(cells);
    NotifyChanged(row, row);
}

void GridModel::ClearRow(int row) {
    SetRow(row, {});
}

void GridModel::SetRowCount(int rowCount) {
    rowCount = std::max(rowCount, 1);
    const int old = RowCount();
    if (rowCount == old) return;
    rows_.resize(static_cast<size_t>(rowCount), std::vector<std::string>(static_cast<size_t>(ColumnCount())));
    for (GridObserver* observer : std::vector<GridObserver*>(observers_)) {
        if (rowCount > old)
            observer->RowsInserted(old, rowCount - 1);
        else
            observer->RowsRemoved(rowCount, old - 1);
    }
}

void GridModel::AddObserver(GridObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void GridModel::RemoveObserver(GridObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void GridModel::CheckRow(int row) const {
    if (row < 0 || row >= RowCount()) throw std::out_of_range("grid row out of range");
}

void GridModel::NotifyChanged(int first, int last) {
    // A copy, so an observer may remove itself while it is told.
    for (GridObserver* observer : std::vector<GridObserver*>(observers_)) observer->RowsChanged(first, last);
}

}  // namespace lingchuan
