#pragma once
// Shows a core grid in a Qt view: grid row 0 (the column names) becomes the
// horizontal header, grid rows 1.. become the view's rows 0.., every cell is
// shown as text; a "交易策略" cell also tells its text as a tooltip.
// Read-only: the grid changes only through the core.
#include <QAbstractTableModel>

#include "core/tasks/grid_model.h"

namespace lingchuan {

class GridTableModel final : public QAbstractTableModel, private GridObserver {
public:
    // `grid` must outlive this model.
    explicit GridTableModel(GridModel& grid, QObject* parent = nullptr);
    ~GridTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    GridModel& Grid() const { return grid_; }

    // Grid row of a view row and back (the header row is not a view row).
    static int GridRow(int viewRow) { return viewRow + 1; }
    static int ViewRow(int gridRow) { return gridRow - 1; }
    // The view row whose column 0 holds `id` (the grid's index finds it);
    // -1 when none or for the empty id.
    int ViewRowOf(const std::string& id) const;

private:
    void RowsChanged(int first, int last) override;
    void RowsInserted(int first, int last) override;
    void RowsRemoved(int first, int last) override;

    GridModel& grid_;
    // The row count the view was last told of: the grid has already changed
    // when it tells us, and the view must see the old count until told.
    int rows_;
};

}  // namespace lingchuan
