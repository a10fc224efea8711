/*
 * Keeps an id-to-place map over a task list and brings it up to date lazily on each Find. CatchUp
 * indexes appended entries, and Rebuild starts over when the list shrank or its last indexed entry
 * changed.
 */
#include "core/tasks/task_id_index.h"

namespace lingchuan {

TQelDataPtr TaskIdIndex::Find(std::string_view id) {
    CatchUp();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto found = places_.find(id);
        if (found == places_.end()) return nullptr;
        const std::size_t place = found->second;
        // A stale place forces one rebuild and a second try.
        if (place < list_.size() && list_[place] && list_[place]->id == id) return list_[place];
        Rebuild();  // the list changed in a way the last look-up could not see
    }
    return nullptr;
}

void TaskIdIndex::CatchUp() {
    if (list_.size() < indexed_ || (indexed_ > 0 && list_[indexed_ - 1] != lastIndexed_)) {
        Rebuild();
        return;
    }
    for (; indexed_ < list_.size(); ++indexed_)
        if (const TQelDataPtr& task = list_[indexed_]) places_.try_emplace(task->id, indexed_);
    lastIndexed_ = indexed_ > 0 ? list_[indexed_ - 1] : nullptr;
}

void TaskIdIndex::Rebuild() {
    places_.clear();
    indexed_ = 0;
    lastIndexed_.reset();
    CatchUp();
}

}  // namespace lingchuan
