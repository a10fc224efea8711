#pragma once
// The three stores of a run as one: a task is in some store file at every
// moment. A move of a task from one store to another (fired, stepped,
// expired, cancelled, monitored again) saves the receiving store first;
// should that save fail, the move is not finished: the giving store's file
// keeps the task (TTransRecord::Save writes a task no other file holds), and
// the receiving store is saved again before every later save of the group
// and at the close. Once it is on disk, the stores that kept a task for want
// of it are saved again and let it go, and the send journal's notes that the
// save settles go. A task the trader deleted leaves every file of the group.
//
// Every failed and every recovered write is told to the listener, so that
// the trader sees it. Main thread only.
#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/tasks/trans_record.h"

namespace lingchuan {

class FileTroubleListener;
class SendJournal;

class StoreGroup final : public StoreGroupLink {
public:
    // Makes the stores one group (each store's SetGroup); the stores, the
    // journal and the listener must outlive the group or be unset first.
    StoreGroup(TTransRecord& monitoring, TTransRecord& submitted, TTransRecord& cancelled);
    ~StoreGroup();
    StoreGroup(const StoreGroup&) = delete;
    StoreGroup& operator=(const StoreGroup&) = delete;

    void SetListener(FileTroubleListener* listener) { listener_ = listener; }
    void SetJournal(SendJournal* journal) { journal_ = journal; }

    bool HeldElsewhere(const TTransRecord& store, std::string_view id) const override;
    // Whether the last save of some store failed.
    bool AnyUnsaved() const;
    // Saves again every store whose last save failed. Never raises.
    void RetryUnsaved() noexcept;

    // What a store of the group tells it (StoreGroupLink).
    // Before `store` is written: the others whose last save failed, again.
    void BeforeSave(const TTransRecord& store) noexcept override;
    void Saved(const TTransRecord& store) noexcept override;
    // The trader deleted tasks through `store`: every other file that holds
    // them lets them go, at its save after the next save of `store`.
    void Deleted(const TTransRecord& store, const std::vector<std::string>& ids) override;
    void Failed(const TTransRecord& store, const std::exception& failure) noexcept override;

private:
    // Saves again every store whose last save failed, but `except`.
    void SaveUnsaved(const TTransRecord* except) noexcept;

    std::array<TTransRecord*, 3> stores_;
    FileTroubleListener* listener_ = nullptr;
    SendJournal* journal_ = nullptr;
    bool inGroupSave_ = false;  // the group is saving failed stores again: no retries inside
    bool releasing_ = false;    // the group is saving stores that let a task go
};

}  // namespace lingchuan
