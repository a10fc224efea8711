#pragma once
// A task store: one list of task records bound to one store file in the user
// folder, read when the store is made and rewritten whole by Save.
//   kind 0     the monitoring store  "monitoring_kiv.dat"
//   kind 1     the submitted store   "transaction_kiv.dat"
//   any other  the cancelled store   "transcancel_kiv.dat" (the desk passes -1)
//
// The file is GBK text, one task a line (store_line_codec.h), every line
// ended by CR LF. A line that cannot be read is skipped and logged with its
// line number; before the first save that would leave it out, the file as it
// was is copied beside itself (damaged_file_backup.h). Saves replace the file
// atomically and leave it private (0600): it holds the trader's plans.
//
// The three stores of a run form a group (store_group.h): a store of a group
// never drops a task from its file that no other file of the group holds,
// unless the trader deleted it (Delete, which every file of the group
// hears of). So a move of a task between two stores whose receiving save
// failed leaves the task where it was on disk.
//
// A file that cannot be read at all (over kStoreFileLimit, not a regular
// file, no access) is never written in that run: every save of the store is
// refused (UnreadableStoreError), so that what the file holds stays as it is
// until the trader has looked at it.
//
// Main thread only.
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/tasks/task_list.h"
#include "core/text/errors.h"

namespace lingchuan {

class TTransRecord;

// What a store asks of the group it belongs to (store_group.h implements
// it): the store tells its saves, failures and deletions, and asks whether
// another file of the group holds a task it would let go.
class StoreGroupLink {
public:
    virtual ~StoreGroupLink() = default;
    // Whether a store of the group other than `store` holds the task in its file.
    virtual bool HeldElsewhere(const TTransRecord& store, std::string_view id) const = 0;
    // Before `store` is written.
    virtual void BeforeSave(const TTransRecord& store) noexcept = 0;
    virtual void Saved(const TTransRecord& store) noexcept = 0;
    virtual void Failed(const TTransRecord& store, const std::exception& failure) noexcept = 0;
    // The trader deleted these tasks through `store`.
    virtual void Deleted(const TTransRecord& store, const std::vector<std::string>& ids) = 0;
};

// The file name of a store kind.
std::string StoreFileName(int kind);

// Asked now and then while a long store file is read: true gives the read up.
using GiveUp = std::function<bool()>;

// The content of a store file, read.
struct StoreText {
    TaskList tasks;                    // the tasks of the readable lines, in order
    std::vector<std::string> notes;    // "line N skipped: why" and the like, in order
    int skippedLines = 0;              // lines that could not be read
    bool dropsData = false;            // a save would leave out something the file holds
    bool givenUp = false;              // read only in part: `giveUp` said so
};
// How many lines a read takes between two asks of its GiveUp.
inline constexpr int kGiveUpLines = 4096;
// Reads the GBK bytes of a store file: lines ended by CR LF, CR or LF, empty
// lines ignored. Asks `giveUp` (when given) before every kGiveUpLines-th line.
// Never raises.
StoreText ReadStoreText(std::string_view bytes, const GiveUp& giveUp = {});

// A save of a store whose file could not be read when it was loaded: the
// store never writes that file. `code` is the read's error (EFBIG: over
// kStoreFileLimit).
class UnreadableStoreError : public FileError {
public:
    using FileError::FileError;
};

// Calls visit(id) for the task id (the second field) of every line of a
// store file, reading it piece by piece whatever its size: the ids of a file
// too large to be loaded. Raises FileError when it cannot be read.
void ForEachIdInStoreFile(const std::filesystem::path& file, const std::function<void(std::string_view)>& visit);

// Runs a save of the stores (`save`); a failure is logged ("Save failed:
// ...") and returned, not raised: the store's group has told the trader and
// saves the store again at its next save. None when it saved.
std::optional<std::string> SaveLoggingFailure(const std::function<void()>& save);

class TTransRecord {
public:
    // The store of `kind` in the user folder (created when missing); its
    // read asks `giveUp` as ReadStoreText does.
    explicit TTransRecord(int kind, const GiveUp& giveUp = {});
    // The store of `kind` in the given file.
    TTransRecord(int kind, std::filesystem::path fileName, const GiveUp& giveUp = {});
    TTransRecord(const TTransRecord&) = delete;
    TTransRecord& operator=(const TTransRecord&) = delete;

    const std::filesystem::path& fileName() const { return fileName_; }
    int kind() const { return kind_; }

    // The tasks of the file in line order. Callers append a task here and
    // remove one with RemoveById, then Save.
    TaskList& tasks() { return tasks_; }
    const TaskList& tasks() const { return tasks_; }

    // Takes the first task with that id out of the list (the record lives on
    // in the other lists that hold it): the task moves to another store, and
    // leaves this file once another file of the group holds it. Does not save.
    void RemoveById(std::string_view id);
    // RemoveById for each id, in one walk over the list.
    void RemoveByIds(const std::vector<std::string>& ids);
    // Takes the task out of the list for good (the trader deleted it): the
    // next save drops it from the file, and so does the next save of any
    // other store of the group whose file still holds it (the group saves
    // those once this store has saved). Does not save.
    void Delete(std::string_view id);
    // Delete for each id, in one walk over the list.
    void Delete(const std::vector<std::string>& ids);
    // The trader deleted these tasks through another store of the group:
    // the file lets go of those it holds and the list does not.
    void DeletedElsewhere(const std::vector<std::string>& ids);
    // A deletion waits for the next save of the file.
    bool deletionPending() const;

    // Rewrites the whole file from the list: tasks without an id or of a kind
    // without a layout are left out; in a group, so is a task that left the
    // list, unless no other file of the group holds it (it is written again,
    // as it stands now). A store of a group first saves again the stores of
    // the group whose last save failed. Raises FileError when the file (or
    // the copy of a damaged file) cannot be written, UnreadableStoreError
    // for a file that could not be read at load; the old file is then
    // intact and the group is told.
    void Save();

    // Whether the file holds the task, as of the load or the last save.
    bool HoldsOnDisk(std::string_view id) const { return OnDisk().contains(std::string(id)); }
    // The last save failed (and none succeeded since).
    bool unsaved() const { return unsaved_; }
    // Calls visit(id) for every task the file holds that has left the list:
    // the tasks the last save wrote only because no other file held them,
    // and those taken out of the list since.
    template <class Visit>
    void ForEachDeparting(Visit visit) const {
        for (const std::string& id : kept_) visit(id);
        for (const std::string& id : removed_) visit(id);
    }

    // Lines of the file that could not be read when it was loaded.
    int skippedLines() const { return skippedLines_; }
    // The load was given up: the list holds only part of the file, and the
    // store never writes it (a save does nothing but say so in the log).
    bool loadGivenUp() const { return loadGivenUp_; }
    // Why the file could not be read at all when it was loaded; none when it
    // was. The store then never writes the file.
    const std::optional<std::string>& unreadable() const { return unreadable_; }
    // The error number of that read (EFBIG: over kStoreFileLimit; 0: none).
    int unreadableCode() const { return unreadableCode_; }
    // The file holds something the list does not (unreadable lines, or it
    // could not be read): it is copied aside before it is rewritten.
    bool copyPending() const { return backupPending_; }
    // Copies the file aside now, when a copy is pending, and returns where;
    // none when no copy was pending. Raises FileError when it cannot be copied
    // (the copy is then still pending and every save fails until it is made).
    std::optional<std::filesystem::path> CopyAsideNow();

    // The group the store belongs to (store_group.h); null: none.
    void SetGroup(StoreGroupLink* group) { group_ = group; }

    // While one lives, a failed save of the store is the caller's to tell
    // the trader: the group's listener hears of it as told by the caller.
    class FailureToldByCaller {
    public:
        explicit FailureToldByCaller(TTransRecord& store) : store_(store), before_(store.failureToldByCaller_) {
            store_.failureToldByCaller_ = true;
        }
        ~FailureToldByCaller() { store_.failureToldByCaller_ = before_; }
        FailureToldByCaller(const FailureToldByCaller&) = delete;
        FailureToldByCaller& operator=(const FailureToldByCaller&) = delete;

    private:
        TTransRecord& store_;
        bool before_;
    };
    bool failureToldByCaller() const { return failureToldByCaller_; }

private:
    void Load(const GiveUp& giveUp);
    void Write();
    void Log(const std::string& message) const;
    // The ids of the tasks the file holds.
    const std::unordered_set<std::string>& OnDisk() const;

    std::filesystem::path fileName_;
    TaskList tasks_;
    int kind_;
    int skippedLines_ = 0;
    bool loadGivenUp_ = false;
    std::optional<std::string> unreadable_;
    int unreadableCode_ = 0;
    // The file holds something the list does not: copy it before the first save.
    bool backupPending_ = false;
    StoreGroupLink* group_ = nullptr;
    // What the file holds: the records of the load or the last save, in order.
    TaskList written_;
    // The ids of written_ (OnDisk); none until they are first asked for after
    // a load: a long history is read at every start, and seldom asked.
    mutable std::optional<std::unordered_set<std::string>> onDisk_;
    std::unordered_set<std::string> kept_;
    std::unordered_set<std::string> deleted_;  // since the last save
    std::unordered_set<std::string> removed_;  // by RemoveById(s), since the last save
    bool unsaved_ = false;
    bool failureToldByCaller_ = false;
};

}  // namespace lingchuan
