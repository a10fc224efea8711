#include "core/tasks/store_group.h"

#include "core/tasks/file_trouble.h"
#include "core/tasks/send_journal.h"

namespace lingchuan {
namespace {

// Sets the flag for its lifetime, as it was before afterwards.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = before_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool before_;
};

}  // namespace

StoreGroup::StoreGroup(TTransRecord& monitoring, TTransRecord& submitted, TTransRecord& cancelled)
    : stores_{&monitoring, &submitted, &cancelled} {
    for (TTransRecord* store : stores_) store->SetGroup(this);
}

StoreGroup::~StoreGroup() {
    for (TTransRecord* store : stores_) store->SetGroup(nullptr);
}

bool StoreGroup::HeldElsewhere(const TTransRecord& store, std::string_view id) const {
    for (const TTransRecord* other : stores_)
        if (other != &store && other->HoldsOnDisk(id)) return true;
    return false;
}

bool StoreGroup::AnyUnsaved() const {
    for (const TTransRecord* store : stores_)
        if (store->unsaved()) return true;
    return false;
}

void StoreGroup::RetryUnsaved() noexcept { SaveUnsaved(nullptr); }

void StoreGroup::BeforeSave(const TTransRecord& store) noexcept {
    // The stores that receive a task whose move is not finished come first.
    SaveUnsaved(&store);
}

void StoreGroup::SaveUnsaved(const TTransRecord* except) noexcept {
    if (inGroupSave_) return;
    FlagScope scope(inGroupSave_);
    for (TTransRecord* store : stores_) {
        if (store == except || !store->unsaved()) continue;
        try {
            store->Save();
        } catch (const std::exception&) {
            // Told to the listener; tried again at the next save.
        }
    }
}

void StoreGroup::Saved(const TTransRecord& store) noexcept {
    if (listener_) listener_->WriteSucceeded(store.fileName());
    if (journal_) journal_->StoreSaved(store);
    if (releasing_) return;
    FlagScope scope(releasing_);
    // A store whose file still holds a task that left its list lets it go
    // now that this file holds it, or that the trader deleted.
    for (TTransRecord* other : stores_) {
        if (other == &store || other->unsaved()) continue;
        bool nowHeld = other->deletionPending();
        other->ForEachDeparting([&](const std::string& id) {
            if (!nowHeld && store.HoldsOnDisk(id)) nowHeld = true;
        });
        if (!nowHeld) continue;
        try {
            other->Save();
        } catch (const std::exception&) {
            // The file keeps what it held (safe); the failure was told to the
            // listener and is tried again at the next save.
        }
    }
}

void StoreGroup::Deleted(const TTransRecord& store, const std::vector<std::string>& ids) {
    for (TTransRecord* other : stores_)
        if (other != &store) other->DeletedElsewhere(ids);
}

void StoreGroup::Failed(const TTransRecord& store, const std::exception& failure) noexcept {
    if (!listener_) return;
    if (store.failureToldByCaller()) {
        listener_->WriteFailedToldByCaller(store.fileName(), failure);
    } else {
        listener_->WriteFailed(store.fileName(), failure);
    }
}

}  // namespace lingchuan
