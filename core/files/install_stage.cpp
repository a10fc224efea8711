/*
 * Stages files that will replace files in a program folder, and keeps enough on disk to finish or
 * undo the install after a crash. Create makes the stage. Each Add checks the new content and
 * hard-links the file it replaces into old/, noting both inodes. Seal flushes and writes the
 * record. PutInPlace renames the record to its installing name and renames each new file over its
 * target, calling Undo on failure. Remove deletes the record before the folder. Open rebuilds the
 * entries and the phase from whichever record it finds, so a cut-off install can be resumed.
 */
#include "core/files/install_stage.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/text/number_text.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace fs = std::filesystem;
namespace {

// First line of every record; ReadRecord refuses text that does not start with it.
constexpr const char* kRecordHeader = "lingchuan install record 1";
// Last line of every record, so a record cut short while being written is seen as damaged.
constexpr const char* kRecordEnd = "end";
constexpr const char* kStagedRecord = "files.staged";
constexpr const char* kInstallingRecord = "files.installing";
// Largest record Open will read: 1 MiB.
constexpr std::size_t kRecordLimit = 1u << 20;

std::mutex g_hookMutex;
std::function<void(std::string_view)> g_hook;

// The hook is copied under the lock and run outside it, so a hook may itself replace the hook.
void Step(std::string_view step) {
    std::function<void(std::string_view)> hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    if (hook) hook(step);
}

// A path that cannot be opened is skipped without error; only an opened one is fsynced.
void SyncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
void SyncFolder(const fs::path& folder) { SyncPath(folder, O_DIRECTORY); }

// Keeps each name one entry directly under new/, old/ and the program folder, and free of line
// breaks, so the line-based record can hold it.
bool ValidName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           !HasControlCharacter(name);
}

}  // namespace

void SetInstallStepHookForTesting(std::function<void(std::string_view)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

// A stage starts in kOpen with no entries; only Create and Open build one.
InstallStage::InstallStage(fs::path programDir, fs::path folder)
    : programDir_(std::move(programDir)), folder_(std::move(folder)) {}

InstallStage InstallStage::Create(const fs::path& programDir) {
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder with mode 0700, so
    // pattern then holds the stage's real name.
    std::string pattern = (programDir / (std::string(kInstallStagePrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw InstallError(ErrnoText("cannot make a folder to stage the update in", programDir));
    InstallStage stage(programDir, pattern);
    for (const char* part : {"new", "old"}) {
        if (::mkdir((stage.folder_ / part).c_str(), 0700) != 0) {
            const std::string why = ErrnoText("cannot make", stage.folder_ / part);
            // The half-made stage has no record, so Remove just deletes the folder before the
            // error is raised.
            stage.Remove();
            throw InstallError(why);
        }
    }
    return stage;
}

InstallStage InstallStage::Open(const fs::path& folder) {
    InstallStage stage(folder.parent_path(), folder);
    // files.installing is looked for first, so its phase wins if both names are present.
    for (const Phase phase : {Phase::kInstalling, Phase::kStaged}) {
        const fs::path record = stage.RecordFile(phase);
        struct stat info {};
        // A missing record is skipped; with neither, the stage comes back in kOpen with no
        // entries.
        if (::lstat(record.c_str(), &info) != 0) continue;
        try {
            stage.ReadRecord(ReadFileToString(record, kRecordLimit));
        } catch (const FileError& failure) {
            // Read failures are raised as InstallError, so callers handle one error type.
            throw InstallError(failure.what());
        }
        stage.phase_ = phase;
        break;
    }
    return stage;
}

bool InstallStage::HasRecord(const fs::path& folder) {
    std::error_code ignored;
    for (const char* record : {kInstallingRecord, kStagedRecord})
        if (fs::exists(fs::symlink_status(folder / record, ignored))) return true;
    return false;
}

std::vector<std::string> InstallStage::names() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries_) names.push_back(entry.name);
    return names;
}

fs::path InstallStage::NewFile(const std::string& name) const {
    // Every path built from a name passes through here, so Add and Place reject the same bad
    // names.
    if (!ValidName(name)) throw InstallError("cannot install a file named \"" + name + "\"");
    return folder_ / "new" / name;
}

fs::path InstallStage::Target(const Entry& entry) const { return programDir_ / entry.name; }
fs::path InstallStage::OldFile(const Entry& entry) const { return folder_ / "old" / entry.name; }

fs::path InstallStage::RecordFile(Phase phase) const {
    return folder_ / (phase == Phase::kInstalling ? kInstallingRecord : kStagedRecord);
}

namespace {

std::optional<struct stat> StatOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

}  // namespace

void InstallStage::Add(const std::string& name, Kind kind) {
    // Entries may only change before Seal; after it the record on disk would no longer match.
    if (phase_ != Phase::kOpen) throw InstallError("the stage " + folder_.string() + " is sealed");
    const fs::path newFile = NewFile(name);
    // A second entry of the same name would share one new/ and old/ file.
    for (const Entry& entry : entries_)
        if (entry.name == name) throw InstallError("the update names " + name + " twice");
    Entry entry;
    entry.name = name;
    entry.kind = kind;

    struct stat info {};
    // lstat does not follow links, so a symlink left at new/<name> fails the regular-file check
    // below.
    if (::lstat(newFile.c_str(), &info) != 0) throw InstallError(ErrnoText("cannot stage", newFile));
    if (!S_ISREG(info.st_mode)) throw InstallError("cannot stage " + newFile.string() + ": it is no file");
    // rename keeps the inode, so after placing, the target carries this id; PutInPlace and Undo
    // recognise the new file by it.
    entry.newId = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};

    const fs::path target = Target(entry);
    if (const auto old = StatOf(target)) {
        if (!S_ISREG(old->st_mode)) throw InstallError("cannot replace " + target.string() + ": it is no file");
        // The link is what puts the old file back after a failure; a file
        // that cannot be linked (immutable, on another file system) could
        // not be renamed over either.
        if (::link(target.c_str(), OldFile(entry).c_str()) != 0) throw InstallError(ErrnoText("cannot keep", target));
        entry.hadOld = true;
        entry.oldId = {static_cast<std::uint64_t>(old->st_dev), static_cast<std::uint64_t>(old->st_ino)};
    } else if (errno != ENOENT) {
        throw InstallError(ErrnoText("cannot look at", target));
    }
    entries_.push_back(std::move(entry));
}

// One line per entry, name last so it may hold spaces. A file replacing inode 10 with inode 20 on
// device 2049 gives "file 1 2049 10 2049 20 a.bin". A new file without an old one gives "file 0 0
// 0 2049 20 b.bin".
std::string InstallStage::RecordText() const {
    std::string text = std::string(kRecordHeader) + "\n";
    for (const Entry& entry : entries_) {
        text += entry.kind == Kind::kBuildRecord ? "record " : "file ";
        text += entry.hadOld ? "1 " : "0 ";
        for (const std::uint64_t number : {entry.oldId.dev, entry.oldId.ino, entry.newId.dev, entry.newId.ino})
            text += std::to_string(number) + " ";
        text += entry.name + "\n";
    }
    return text + kRecordEnd + "\n";
}

void InstallStage::ReadRecord(const std::string& text) {
    const auto damaged = [this](const std::string& why) {
        return InstallError("the record of " + folder_.string() + " is damaged: " + why);
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Text written by RecordText always ends in a line break; a missing one means a write was
        // cut short.
        if (end == std::string::npos) throw damaged("it does not end with a line break");
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Empty text yields no lines and fails here too.
    if (lines.size() < 2 || lines.front() != kRecordHeader || lines.back() != kRecordEnd)
        throw damaged("no header or no end");
    entries_.clear();
    // Only the lines between the header and the end line are entries.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string_view line = lines[i];
        Entry entry;
        // Returns the text up to the next space and drops it and the space; a line with too few
        // fields raises.
        const auto word = [&]() -> std::string_view {
            const std::size_t space = line.find(' ');
            if (space == std::string_view::npos) throw damaged("line " + std::to_string(i + 1) + " is short");
            const std::string_view part = line.substr(0, space);
            line.remove_prefix(space + 1);
            return part;
        };
        const auto number = [&]() {
            const std::optional<std::uint64_t> value = ParseCount<std::uint64_t>(word());
            if (!value) throw damaged("line " + std::to_string(i + 1) + " holds no number");
            return *value;
        };
        const std::string_view kind = word();
        if (kind == "file") entry.kind = Kind::kProgramFile;
        else if (kind == "record") entry.kind = Kind::kBuildRecord;
        else throw damaged("line " + std::to_string(i + 1) + " names no kind");
        const std::uint64_t hadOld = number();
        // RecordText writes only 0 or 1 here.
        if (hadOld > 1) throw damaged("line " + std::to_string(i + 1) + " is not a file's state");
        entry.hadOld = hadOld == 1;
        entry.oldId.dev = number();
        entry.oldId.ino = number();
        entry.newId.dev = number();
        entry.newId.ino = number();
        // Whatever follows the six fields is the name, spaces included.
        entry.name = std::string(line);
        if (!ValidName(entry.name)) throw damaged("line " + std::to_string(i + 1) + " names no file");
        entries_.push_back(std::move(entry));
    }
}

void InstallStage::Seal() {
    if (phase_ != Phase::kOpen) throw InstallError("the stage " + folder_.string() + " is sealed");
    // Every staged file on disk before the record says so: one flush of the
    // file system rather than one per file.
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // ErrnoText is built before close, so the message reports the open or syncfs failure.
    if (fd < 0 || ::syncfs(fd) != 0) {
        const std::string why = ErrnoText("cannot flush", folder_);
        if (fd >= 0) ::close(fd);
        throw InstallError(why);
    }
    ::close(fd);
    SyncFolder(folder_ / "new");
    SyncFolder(folder_ / "old");
    try {
        // The record appears only after every staged file and link has been flushed, so a stage
        // with a record always has its files on disk.
        WriteTextFile(RecordFile(Phase::kStaged), RecordText(), FileMode{0600, false});
    } catch (const FileError& failure) {
        throw InstallError(failure.what());
    }
    // A failed write leaves the phase kOpen, with no record on disk.
    phase_ = Phase::kStaged;
    Step("sealed");
}

namespace {

// A name that lstat cannot read gives nullopt and counts as missing.
std::optional<InstallStage::FileId> IdOf(const fs::path& path) {
    const auto info = StatOf(path);
    if (!info) return std::nullopt;
    return InstallStage::FileId{static_cast<std::uint64_t>(info->st_dev), static_cast<std::uint64_t>(info->st_ino)};
}

// Whether the file at a name is the one recorded. By its inode alone: every
// file of an install is on the program folder's file system (the stage
// links and renames within it), the stage holds a link to each recorded
// file so that no other file can take its inode, and the device number may
// be another after a reboot, which is when a cut-off install is settled.
bool Is(const std::optional<InstallStage::FileId>& id, const InstallStage::FileId& recorded) {
    return id && id->ino == recorded.ino;
}

}  // namespace

void InstallStage::Place(const Entry& entry) {
    const fs::path target = Target(entry);
    // A rename within one file system swaps the target in a single step; nothing is ever left
    // without a file at that name.
    if (::rename(NewFile(entry.name).c_str(), target.c_str()) != 0)
        throw InstallError(ErrnoText("cannot replace", target));
}

InstallStage::PutInPlaceResult InstallStage::PutInPlace() {
    if (phase_ == Phase::kOpen) throw InstallError("the stage " + folder_.string() + " is not sealed");
    // Only the first call renames the record. A stage reopened in kInstalling skips this and
    // resumes. The folder is synced so that a crash after any file is placed finds
    // "files.installing".
    if (phase_ == Phase::kStaged) {
        if (::rename(RecordFile(Phase::kStaged).c_str(), RecordFile(Phase::kInstalling).c_str()) != 0)
            throw InstallError(ErrnoText("cannot mark", folder_));
        SyncFolder(folder_);
        phase_ = Phase::kInstalling;
        Step("installing");
    }
    // Every program file must be in place already or staged over the very
    // file it was staged for; else nothing can be finished.
    std::vector<bool> inPlace;
    std::string why;
    for (const Entry& entry : entries_) {
        const auto target = IdOf(Target(entry));
        // A target already holding the new inode was placed by an earlier, cut-off call.
        const bool placed = Is(target, entry.newId);
        inPlace.push_back(placed);
        // Build records are not checked beforehand, and only the first problem found is kept.
        if (placed || entry.kind == Kind::kBuildRecord || !why.empty()) continue;
        if (!Is(IdOf(NewFile(entry.name)), entry.newId))
            why = "the new " + entry.name + " is lost";
        else if (entry.hadOld ? !Is(target, entry.oldId) : target.has_value())
            why = "cannot replace " + Target(entry).string() + ": it changed while the update was staged";
    }
    PutInPlaceResult result;
    try {
        // Raising inside the try sends a failed check through Undo as well, which also takes back
        // files placed by an earlier, cut-off call.
        if (!why.empty()) throw InstallError(why);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& entry = entries_[i];
            if (inPlace[i]) continue;
            // A build record that cannot be placed is reported in the result, is not counted, and
            // leaves the program files in place.
            if (entry.kind == Kind::kBuildRecord) {
                try {
                    Place(entry);
                } catch (const InstallError& failure) {
                    result.recorded = false;
                    result.notRecorded = failure.what();
                    continue;
                }
            } else {
                Place(entry);
            }
            ++result.placed;
            Step("placed " + entry.name);
        }
    } catch (const InstallError& failure) {
        const std::string reason = failure.what();
        try {
            Undo();
        } catch (const InstallError& undo) {
            // The record stays, since neither Undo nor this path removes it, so a later Open can
            // try again.
            throw InstallStuckError(reason + "; " + undo.what());
        }
        // Undo succeeded, so the caller gets the original InstallError.
        throw;
    }
    // Flushes the renamed entries before the caller can Remove the record.
    SyncFolder(programDir_);
    return result;
}

int InstallStage::Undo() {
    int putBack = 0;
    std::string why;
    // Reverse order takes back the last placed file first, mirroring PutInPlace.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        const fs::path target = Target(*entry);
        const auto id = IdOf(target);
        const bool isNew = Is(id, entry->newId);
        if (entry->hadOld) {
            const bool isOld = Is(id, entry->oldId);
            // Back over the new file or into a missing name; someone else's
            // file is left alone.
            if (isOld || (id && !isNew)) continue;
            // Renaming old/<name> back restores the old inode. After this the link is gone from
            // old/, so a second Undo sees isOld and skips the entry.
            if (::rename(OldFile(*entry).c_str(), target.c_str()) == 0) {
                ++putBack;
                Step("put back " + entry->name);
            } else
                why += (why.empty() ? "" : "; ") + ErrnoText("cannot put back", target);
        } else if (isNew) {
            if (::unlink(target.c_str()) == 0) {
                ++putBack;
                Step("put back " + entry->name);
            } else
                why += (why.empty() ? "" : "; ") + ErrnoText("cannot remove", target);
        }
    }
    // Flushes the program folder even when some entries failed, so the files that were put back
    // stay put back.
    SyncFolder(programDir_);
    if (!why.empty()) throw InstallError(why);
    // Counts only files renamed back or removed by this call.
    return putBack;
}

void InstallStage::Remove() noexcept {
    bool hadRecord = false;
    // Record gone first: a crash while deleting the folder leaves a stage that HasRecord reports
    // as having no record.
    for (const Phase phase : {Phase::kInstalling, Phase::kStaged})
        if (::unlink(RecordFile(phase).c_str()) == 0) hadRecord = true;
    if (hadRecord) {
        SyncFolder(folder_);
        Step("removed");
    }
    std::error_code ignored;
    // Errors are ignored so Remove can stay noexcept; leftovers stay in the folder without a
    // record.
    fs::remove_all(folder_, ignored);
    // The object is left as an empty kOpen stage.
    phase_ = Phase::kOpen;
    entries_.clear();
}

}  // namespace lingchuan
