/*
 * Holds a string grid and an index of column 0 over its data rows. texts_ maps each non-empty text
 * to its lowest row and its row count, and rowTexts_ points each row at its entry. holes_ and
 * takenEnd_ record the free rows, so FirstFreeRow needs no scan. Column 0 writes call Unindex
 * while the old text is still in the cell and Index once the new one is in, while RemoveRows
 * rebuilds index and free rows itself. An open Batch holds back and merges the observer notices.
 */
#include "core/tasks/grid_model.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace lingchuan {
namespace {

const std::string kEmpty;

}  // namespace

GridModel::GridModel(std::vector<std::string> columnNames, int rowCount) {
    if (columnNames.empty()) throw std::invalid_argument("a grid needs at least one column");
    const size_t columns = columnNames.size();
    rows_.push_back(std::move(columnNames));
    // A rowCount below 1 still keeps the header: 3 names and rowCount 0 give a 1x3 grid. New data
    // rows are empty and free, matching takenEnd_ 1 and empty holes_.
    rows_.resize(static_cast<size_t>(std::max(rowCount, 1)), std::vector<std::string>(columns));
    rowTexts_.resize(rows_.size(), nullptr);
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
    // An unchanged cell returns early, with no reindexing and no notice.
    if (cell == text) return;
    // Only column 0 of data rows is indexed. Unindex runs before the move because it finds the map
    // entry by the cell's current text.
    const bool indexed = column == 0 && row > 0;
    if (indexed) Unindex(row);
    cell = std::move(text);
    if (indexed) Index(row);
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
    const bool indexed = row > 0 && target.front() != cells.front();
    if (indexed) Unindex(row);
    target = std::move(cells);
    if (indexed) Index(row);
    NotifyChanged(row, row);
}

void GridModel::ClearRow(int row) {
    SetRow(row, {});
}

void GridModel::SetRowCount(int rowCount) {
    rowCount = std::max(rowCount, 1);
    const int old = RowCount();
    if (rowCount == old) return;
    // From the bottom up, so that the free rows stay known.
    for (int row = old - 1; row >= rowCount; --row) Unindex(row);
    // The rows cut off were unindexed above while their cells still existed, since Unindex reads
    // that text.
    rows_.resize(static_cast<size_t>(rowCount), std::vector<std::string>(static_cast<size_t>(ColumnCount())));
    rowTexts_.resize(rows_.size(), nullptr);
    NotifyRowCount(old, rowCount);
}

void GridModel::Reserve(int rows) {
    if (rows <= 0) return;
    const size_t wanted = rows_.size() + static_cast<size_t>(rows);
    rows_.reserve(wanted);
    rowTexts_.reserve(wanted);
    texts_.reserve(texts_.size() + static_cast<size_t>(rows));
}

int GridModel::RowOf(std::string_view text) const {
    if (text.empty()) return FirstFreeRow();
    const auto found = texts_.find(text);
    return found == texts_.end() ? -1 : found->second.first;
}

int GridModel::FirstFreeRow() const {
    // holes_ is ordered and lies below takenEnd_, so its lowest member comes first. Taken rows 1,
    // 2, 4 give holes {3} and takenEnd_ 5, so 3.
    if (!holes_.empty()) return *holes_.begin();
    return takenEnd_ < RowCount() ? takenEnd_ : -1;
}

void GridModel::RemoveRows(std::vector<int> rows) {
    const int count = RowCount();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // With 6 rows, {5, 2, 2, 0} becomes {2, 5}. The sorted order lets the compaction walk it with
    // one cursor.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [count](int row) { return row < 1 || row >= count; }),
               rows.end());
    if (rows.empty()) return;
    const int first = rows.front();

    // The texts of the rows that go leave the index; a text whose first row
    // goes but that other rows hold is looked for again once the rows moved.
    struct FirstGone {
        std::string text;
        int row;
    };
    std::vector<FirstGone> firstsGone;
    for (int row : rows) {
        TextRows* entry = rowTexts_[static_cast<size_t>(row)];
        if (entry == nullptr) continue;
        rowTexts_[static_cast<size_t>(row)] = nullptr;
        const std::string& text = rows_[static_cast<size_t>(row)].front();
        if (--entry->count == 0) {
            // Erased while the text is still in the row, since the lookup needs it.
            texts_.erase(texts_.find(std::string_view(text)));
        } else if (entry->first == row) {
            firstsGone.push_back({text, row});
        }
    }

    // The rows that stay move up, in order; the rows left at the bottom are cleared.
    std::size_t gone = 0;
    // to trails from by the removed rows passed. With 6 rows, removing {2, 4} moves row 3 to 2 and
    // row 5 to 3.
    int to = first;
    for (int from = first; from < count; ++from) {
        if (gone < rows.size() && rows[gone] == from) {
            ++gone;
            continue;
        }
        if (to != from) {
            rows_[static_cast<size_t>(to)] = std::move(rows_[static_cast<size_t>(from)]);
            TextRows* entry = rowTexts_[static_cast<size_t>(from)];
            rowTexts_[static_cast<size_t>(to)] = entry;
            // A kept row only moves up, so no later from can match an updated first.
            if (entry != nullptr && entry->first == from) entry->first = to;
        }
        ++to;
    }
    for (int row = to; row < count; ++row) {
        rows_[static_cast<size_t>(row)].assign(static_cast<size_t>(ColumnCount()), std::string());
        rowTexts_[static_cast<size_t>(row)] = nullptr;
    }
    for (const FirstGone& firstGone : firstsGone) {
        const auto found = texts_.find(std::string_view(firstGone.text));
        // Skipped when the text's other rows went too and the entry was erased.
        if (found == texts_.end() || found->second.first != firstGone.row) continue;
        // The text's other rows lay below its first and moved up by the removed rows before it.
        // Removing {2, 4} with the text also in row 5 starts the scan at 3.
        const auto before = std::lower_bound(rows.begin(), rows.end(), firstGone.row) - rows.begin();
        for (int row = firstGone.row - static_cast<int>(before); row < count; ++row) {
            if (rowTexts_[static_cast<size_t>(row)] == &found->second) {
                found->second.first = row;
                break;
            }
        }
    }

    // The free rows from `first` on, afresh.
    holes_.erase(holes_.lower_bound(first), holes_.end());
    // Taken rows 1, 3, 6, holes {2, 4, 5}, takenEnd_ 7, removing {6}: nothing is taken from 6 on.
    // TrimTakenEnd(6) then drops holes 5 and 4, leaving takenEnd_ 4 and holes {2}.
    int lastTaken = 0;
    for (int row = first; row < to; ++row)
        if (rowTexts_[static_cast<size_t>(row)] != nullptr) lastTaken = row;
    if (lastTaken > 0) {
        for (int row = first; row < lastTaken; ++row)
            if (rowTexts_[static_cast<size_t>(row)] == nullptr) holes_.insert(holes_.end(), row);
        takenEnd_ = lastTaken + 1;
    } else if (takenEnd_ > first) {
        TrimTakenEnd(first);
    }
    // The row count stays, so one notice covers every row moved or cleared.
    NotifyChanged(first, count - 1);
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

void GridModel::Unindex(int row) {
    TextRows* entry = rowTexts_[static_cast<size_t>(row)];
    if (entry == nullptr) return;
    rowTexts_[static_cast<size_t>(row)] = nullptr;
    if (--entry->count == 0) {
        texts_.erase(texts_.find(std::string_view(rows_[static_cast<size_t>(row)].front())));
    } else if (entry->first == row) {
        // The other rows of the text all lie below.
        for (int next = row + 1; next < RowCount(); ++next) {
            if (rowTexts_[static_cast<size_t>(next)] == entry) {
                entry->first = next;
                break;
            }
        }
    }
    MarkFree(row);
}

void GridModel::Index(int row) {
    const std::string& text = rows_[static_cast<size_t>(row)].front();
    if (text.empty()) return;
    auto found = texts_.find(std::string_view(text));
    // Unordered_map nodes stay put on rehash, so the address kept in rowTexts_ holds until the
    // entry is erased.
    if (found == texts_.end()) found = texts_.emplace(text, TextRows{row, 0}).first;
    TextRows& entry = found->second;
    if (++entry.count == 1 || row < entry.first) entry.first = row;
    rowTexts_[static_cast<size_t>(row)] = &entry;
    MarkTaken(row);
}

void GridModel::MarkFree(int row) {
    // With takenEnd_ 5, freeing row 2 adds a hole, while freeing row 4 moves the end down.
    if (row + 1 < takenEnd_) {
        holes_.insert(row);
        return;
    }
    TrimTakenEnd(row);
}

void GridModel::TrimTakenEnd(int end) {
    // The free rows just above the new end are no holes: the end moves up over them.
    takenEnd_ = end;
    while (takenEnd_ > 1 && !holes_.empty() && *holes_.rbegin() == takenEnd_ - 1) {
        holes_.erase(std::prev(holes_.end()));
        --takenEnd_;
    }
}

void GridModel::MarkTaken(int row) {
    if (row < takenEnd_) {
        holes_.erase(row);
        return;
    }
    // With takenEnd_ 3, taking row 6 makes holes 3, 4, 5 and takenEnd_ 7.
    for (int free = takenEnd_; free < row; ++free) holes_.insert(holes_.end(), free);
    takenEnd_ = row + 1;
}

void GridModel::NotifyChanged(int first, int last) {
    if (batchDepth_ > 0) {
        changedFirst_ = std::min(changedFirst_, first);
        changedLast_ = std::max(changedLast_, last);
        return;
    }
    // A copy, so an observer may remove itself while it is told.
    for (GridObserver* observer : std::vector<GridObserver*>(observers_)) observer->RowsChanged(first, last);
}

void GridModel::NotifyRowCount(int before, int after) {
    if (batchDepth_ > 0) {
        // Only the lowest count is kept. EndBatch compares the final count with the count at the
        // batch's start.
        batchLowestRowCount_ = std::min(batchLowestRowCount_, after);
        return;
    }
    for (GridObserver* observer : std::vector<GridObserver*>(observers_)) {
        if (after > before)
            observer->RowsInserted(before, after - 1);
        else
            observer->RowsRemoved(after, before - 1);
    }
}

GridModel::Batch::Batch(GridModel& grid) : grid_(grid) {
    // Nested batches only deepen the count; the outermost one records the start state.
    if (grid_.batchDepth_++ > 0) return;
    grid_.batchRowCount_ = grid_.batchLowestRowCount_ = grid_.RowCount();
    grid_.changedFirst_ = INT_MAX;
    grid_.changedLast_ = -1;
}

// Ending in the destructor also delivers the notices when an exception leaves the scope.
GridModel::Batch::~Batch() { grid_.EndBatch(); }

void GridModel::EndBatch() {
    if (--batchDepth_ > 0) return;
    const int before = batchRowCount_;
    const int after = RowCount();
    if (after != before) NotifyRowCount(before, after);
    // Rows that were taken from the bottom and came back hold new cells.
    const int kept = std::min(before, after);
    int first = changedFirst_;
    // A batch at 10 rows that shrinks to 6 and grows to 12 reports RowsInserted(10, 11). Rows 6..9
    // came back with new cells, so the change range reaches 9.
    int last = std::min(changedLast_, kept - 1);
    if (batchLowestRowCount_ < kept) {
        first = std::min(first, batchLowestRowCount_);
        last = kept - 1;
    }
    if (first <= last) NotifyChanged(first, last);
}

}  // namespace lingchuan
