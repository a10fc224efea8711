#pragma once
// Finds the tasks of a task list by id without a walk over the list. The
// list stays a plain list that its owners change as they always did: they
// append tasks, and take tasks out or fill it afresh. The index catches up
// at the next look-up: appended tasks are added to it, and any other change
// (the list shorter, or its last indexed entry another record) builds it
// anew. An entry is never replaced in place by another record, which the
// index would not notice.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/tasks/task_list.h"

namespace lingchuan {

class TaskIdIndex {
public:
    // `list` must outlive the index.
    explicit TaskIdIndex(const TaskList& list) : list_(list) {}
    TaskIdIndex(const TaskIdIndex&) = delete;
    TaskIdIndex& operator=(const TaskIdIndex&) = delete;

    // The first task of the list whose id equals `id` exactly; null when none.
    TQelDataPtr Find(std::string_view id);

private:
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };

    void CatchUp();
    void Rebuild();

    const TaskList& list_;
    std::unordered_map<std::string, std::size_t, IdHash, std::equal_to<>> places_;  // id -> first place
    std::size_t indexed_ = 0;                 // the entries before this place are in the index
    // The record at indexed_ - 1 then, held so that no later record can take
    // its address.
    TQelDataPtr lastIndexed_;
};

}  // namespace lingchuan
