/*
 * Adapts a GridModel to Qt's table model by listening to the grid as its observer and turning its
 * row callbacks into Qt's change signals. Grid row 0 holds the header, so each grid row n is view
 * row n-1. The grid has already changed when it calls back. rows_ therefore keeps the count the
 * view was last told, and is updated only between the begin and end signals.
 */
#include "desk/grid_table_model.h"

#include <algorithm>

#include "core/tasks/task_grid.h"

namespace lingchuan {

GridTableModel::GridTableModel(GridModel& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(grid.RowCount() - 1) {
    grid_.AddObserver(this);
}

GridTableModel::~GridTableModel() { grid_.RemoveObserver(this); }

int GridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.ColumnCount();
}

int GridTableModel::ViewRowOf(const std::string& id) const {
    const int row = id.empty() ? -1 : grid_.RowOf(id);
    // For example, RowOf returning 1 gives view row 0. Row 0 (the header), a row that is not
    // found, or a row beyond rows_ (not yet announced to the view) all give -1.
    return row >= 1 && row <= rows_ ? ViewRow(row) : -1;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const std::string& text = grid_.Cell(GridRow(index.row()), index.column());
    if (role == Qt::DisplayRole) return QString::fromStdString(text);
    // The description is longer than its column: the cell tells it whole.
    if (role == Qt::ToolTipRole && !text.empty() && grid_.Cell(0, index.column()) == kDescriptionColumn)
        return QString::fromStdString(text);
    return {};
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return QString::fromStdString(grid_.Cell(0, section));
}

void GridTableModel::RowsChanged(int first, int last) {
    // A change that reaches row 0 renames columns: the header is refreshed, then only the data
    // rows from 1 are reported.
    if (first <= 0) {
        emit headerDataChanged(Qt::Horizontal, 0, grid_.ColumnCount() - 1);
        first = 1;
    }
    // Clamped to the rows the view knows: first 3 and last 10 with rows_ 5 report grid rows 3..5,
    // view rows 2..4.
    last = std::min(last, rows_);
    if (first > last) return;
    emit dataChanged(index(ViewRow(first), 0), index(ViewRow(last), grid_.ColumnCount() - 1));
}

void GridTableModel::RowsInserted(int first, int last) {
    beginInsertRows({}, ViewRow(first), ViewRow(last));
    // Set between begin and end, so rowCount still gives the old count while the view prepares the
    // insert.
    rows_ = grid_.RowCount() - 1;
    endInsertRows();
}

void GridTableModel::RowsRemoved(int first, int last) {
    beginRemoveRows({}, ViewRow(first), ViewRow(last));
    rows_ = grid_.RowCount() - 1;
    endRemoveRows();
}

}  // namespace lingchuan
