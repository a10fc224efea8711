#include "desk/task_selection.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

#include "desk/grid_table_model.h"

namespace lingchuan {

TaskSelection::TaskSelection(QTableView* view) : QObject(view), view_(view) {
    QAbstractItemModel* model = view->model();
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Remember(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { Follow(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { Follow(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { Follow(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { Follow(); });
}

QList<int> TaskSelection::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TaskSelection::RowOf(const QString& id) const {
    if (id.isEmpty()) return -1;
    const QAbstractItemModel* model = view_->model();
    // A task grid finds the row through its index.
    if (const auto* grid = dynamic_cast<const GridTableModel*>(model)) return grid->ViewRowOf(id.toStdString());
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == id) return row;
    return -1;
}

QStringList TaskSelection::IdsAt(const QList<int>& rows) const {
    QStringList ids;
    const QAbstractItemModel* model = view_->model();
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
        selection->setCurrentIndex(model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    } else {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        ids_.clear();
    }
    following_ = false;
}

}  // namespace lingchuan
