/*
 * Remember runs on each selection change and stores the ids of the selected rows. Follow runs on
 * each data change, insert, removal and reset of the grid and selects those ids' rows again. The
 * following_ flag keeps the selection changes that Follow makes from running Remember, and keeps
 * Follow from running inside itself.
 */
#include "desk/task_selection.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

#include "desk/grid_table_model.h"

namespace lingchuan {

TaskSelection::TaskSelection(QTableView* view, const GridTableModel& grid)
    : QObject(view), view_(view), grid_(grid) {
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Remember(); });
    connect(&grid, &QAbstractItemModel::dataChanged, this, [this] { Follow(); });
    connect(&grid, &QAbstractItemModel::rowsInserted, this, [this] { Follow(); });
    connect(&grid, &QAbstractItemModel::rowsRemoved, this, [this] { Follow(); });
    connect(&grid, &QAbstractItemModel::modelReset, this, [this] { Follow(); });
}

QList<int> TaskSelection::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) rows.append(index.row());
    // Sorted so that the ids are stored top to bottom, whatever order the selection model reports
    // the rows in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TaskSelection::RowOf(const QString& id) const {
    // The grid finds the row through its index.
    return id.isEmpty() ? -1 : grid_.ViewRowOf(id.toStdString());
}

QStringList TaskSelection::IdsAt(const QList<int>& rows) const {
    QStringList ids;
    const QAbstractItemModel* model = view_->model();
    // The id is the display text of column 0 of each row.
    for (int row : rows) ids.append(model->index(row, 0).data().toString());
    return ids;
}

void TaskSelection::Remember() {
    if (following_) return;
    ids_ = IdsAt(SelectedRows());
}

void TaskSelection::Follow() {
    if (following_ || ids_.isEmpty()) return;
    if (IdsAt(SelectedRows()) == ids_) return;  // the rows still hold the tasks picked
    following_ = true;
    QItemSelectionModel* selection = view_->selectionModel();
    // Each task's row now, top to bottom in the order picked.
    const QAbstractItemModel* model = view_->model();
    QList<int> rows;
    bool found = true;
    for (const QString& id : ids_) {
        const int at = RowOf(id);
        // A single vanished task is enough to drop the whole selection.
        if (at < 0) {
            found = false;
            break;
        }
        rows.append(at);
    }
    // The rows must still be one block in the same order (a range selection).
    for (int i = 1; found && i < rows.size(); ++i) found = rows[i] == rows[i - 1] + 1;
    if (found) {
        const QItemSelection block(model->index(rows.front(), 0),
                                   model->index(rows.back(), model->columnCount() - 1));
        selection->select(block, QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the current index to the block's first row without touching the selection
        // just made.
        selection->setCurrentIndex(model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    } else {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        // ids_ is emptied, so later grid changes return early until the trader selects again.
        ids_.clear();
    }
    following_ = false;
}

}  // namespace lingchuan
