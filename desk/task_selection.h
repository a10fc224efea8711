#pragma once
// Keeps a task grid's selection on the tasks the trader picked, not on row
// numbers: the ids in column 0 of the selected rows are remembered when the
// trader selects; when the rows move under the selection (a delete, a task
// fired or cancelled above it, a re-monitored task) the selection follows
// its tasks to their new rows, or is cleared when one of them has left the
// grid. So no button ever acts on a task the trader did not pick.
#include <QObject>
#include <QStringList>

class QTableView;

namespace lingchuan {

class GridTableModel;

class TaskSelection final : public QObject {
public:
    // Watches `view`'s selection and its model `grid`; owned by the view.
    TaskSelection(QTableView* view, const GridTableModel& grid);

private:
    void Remember();
    void Follow();
    QStringList IdsAt(const QList<int>& rows) const;
    // The row of the task with that id now; -1 when it left the grid.
    int RowOf(const QString& id) const;
    QList<int> SelectedRows() const;

    QTableView* view_;
    const GridTableModel& grid_;
    QStringList ids_;
    bool following_ = false;
};

}  // namespace lingchuan
