#pragma once
// A grid observer that writes down what the grid told it, as text, in order:
// "changed 1-3", "inserted 4-8", "removed 6-8".
#include <string>
#include <vector>

#include "core/tasks/grid_model.h"

namespace lingchuan::testing {

class RecordingGridObserver final : public GridObserver {
public:
    void RowsChanged(int first, int last) override { Add("changed", first, last); }
    void RowsInserted(int first, int last) override { Add("inserted", first, last); }
    void RowsRemoved(int first, int last) override { Add("removed", first, last); }

    std::vector<std::string> events;

private:
    void Add(const char* what, int first, int last) {
        events.push_back(std::string(what) + " " + std::to_string(first) + "-" + std::to_string(last));
    }
};

}  // namespace lingchuan::testing
