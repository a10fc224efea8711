#include "core/tasks/trans_record.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <unordered_set>
#include <vector>

#include "core/files/damaged_file_backup.h"
#include "core/files/file_io.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/tasks/store_line_codec.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

// Calls visit(number, line) for the lines of a text ended by CR LF, CR or LF,
// until it returns false; a line end at the very end gives no further line.
// GBK never uses CR or LF inside a character, so the bytes can be cut before
// they are decoded.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            visit(++number, text.substr(start));
            return;
        }
        if (!visit(++number, text.substr(start, end - start))) return;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

// The ids read so far, to find one a later line repeats: open addressing
// over the tasks' own id strings, so that the read of a long store fills one
// table instead of allocating a node an id. The strings must stay where they
// are while the set is used (the tasks are held by the list being read).
class SeenIds {
public:
    explicit SeenIds(std::size_t expected) {
        std::size_t size = 16;
        while (size < expected * 2) size *= 2;
        slots_.assign(size, Slot{});
    }

    // False when the id was seen before.
    bool Insert(const std::string& id) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        return Place(&id, std::hash<std::string>{}(id));
    }

private:
    // The hash beside the id: most slots a look-up passes are told apart
    // without a visit to their task.
    struct Slot {
        const std::string* id = nullptr;
        std::size_t hash = 0;
    };

    bool Place(const std::string* id, std::size_t hash) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            Slot& place = slots_[slot];
            if (place.id == nullptr) {
                place = {id, hash};
                ++count_;
                return true;
            }
            if (place.hash == hash && *place.id == *id) return false;
        }
    }

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        count_ = 0;
        for (const Slot& slot : old)
            if (slot.id != nullptr) Place(slot.id, slot.hash);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace

std::optional<std::string> SaveLoggingFailure(const std::function<void()>& save) {
    try {
        save();
        return std::nullopt;
    } catch (const std::exception& failure) {
        WriteLog(std::string("Save failed: ") + failure.what());
        return std::string(failure.what());
    }
}

StoreText ReadStoreText(std::string_view bytes, const GiveUp& giveUp) {
    StoreText text;
    // Decoded whole when it can be (one conversion, not one a line); a file
    // that holds bytes that are no GBK is decoded line by line, so that only
    // the lines that hold them are skipped.
    const std::optional<std::string> decoded = TryFromGbk(bytes);
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    text.tasks.reserve(lines + 1);
    SeenIds seen(lines + 1);
    ForEachLine(decoded ? std::string_view(*decoded) : bytes, [&](int number, std::string_view piece) {
        if (number % kGiveUpLines == 0 && giveUp && giveUp()) {
            text.givenUp = true;
            return false;
        }
        if (piece.empty()) return true;
        const auto skip = [&](const std::string& why) {
            ++text.skippedLines;
            text.dropsData = true;
            text.notes.push_back("line " + std::to_string(number) + " skipped: " + why);
            return true;
        };
        std::optional<std::string> decodedLine;
        if (!decoded) {
            decodedLine = TryFromGbk(piece);
            if (!decodedLine) return skip("not valid GBK");
        }
        ParsedStoreLine parsed = ParseStoreLine(decoded ? piece : std::string_view(*decodedLine));
        if (!parsed.task) return skip(parsed.problem);
        // A task without an id could be neither shown, cancelled nor stored
        // again: it is not taken in (the file's copy keeps the line).
        if (parsed.task->id.empty()) return skip("no task id");
        // One record a task: a later line of an id already read is left out.
        if (!seen.Insert(parsed.task->id))
            return skip("task " + parsed.task->id + " already listed");
        if (parsed.dropsData) {
            text.dropsData = true;
            text.notes.push_back("line " + std::to_string(number) + ": " + parsed.problem);
        }
        text.tasks.push_back(std::move(parsed.task));
        return true;
    });
    return text;
}

void ForEachIdInStoreFile(const std::filesystem::path& file, const std::function<void(std::string_view)>& visit) {
    std::uintmax_t size = 0;
    const FileDescriptor fd = OpenRegularFileToRead(file, size);
    std::string pending;  // the start of a line the last piece cut
    std::vector<char> buffer(1u << 20);
    const auto line = [&](std::string_view text) {
        // The id is the second field; GBK never uses "," inside a character.
        const std::size_t first = text.find(',');
        if (first == std::string_view::npos) return;
        const std::size_t second = text.find(',', first + 1);
        visit(text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
    };
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ErrnoError("cannot read", file);
        }
        if (n == 0) break;
        std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        for (std::size_t end; (end = piece.find_first_of("\r\n")) != std::string_view::npos;) {
            if (pending.empty()) {
                line(piece.substr(0, end));
            } else {
                pending.append(piece.substr(0, end));
                line(pending);
                pending.clear();
            }
            piece.remove_prefix(end + 1);
        }
        // A line longer than any task's is no task: only its start is kept.
        if (pending.size() < 4096) pending.append(piece.substr(0, 4096 - pending.size()));
    }
    if (!pending.empty()) line(pending);
}

std::string StoreFileName(int kind) {
    switch (kind) {
        case 0: return "monitoring_kiv.dat";
        case 1: return "transaction_kiv.dat";
        default: return "transcancel_kiv.dat";
    }
}

TTransRecord::TTransRecord(int kind, const GiveUp& giveUp)
    : TTransRecord(kind, UserDataDir() / StoreFileName(kind), giveUp) {}

TTransRecord::TTransRecord(int kind, std::filesystem::path fileName, const GiveUp& giveUp)
    : fileName_(std::move(fileName)), kind_(kind) {
    Load(giveUp);
}

void TTransRecord::Load(const GiveUp& giveUp) {
    RemoveStaleTempFiles(fileName_);  // left by a save that a kill cut short
    std::error_code missing;
    if (!std::filesystem::exists(fileName_, missing)) {
        try {
            if (fileName_.has_parent_path()) std::filesystem::create_directories(fileName_.parent_path());
            CreateEmptyFile(fileName_);
            MakePrivateIfOurs(fileName_);
        } catch (const std::exception& failure) {
            Log("cannot be created: " + std::string(failure.what()));
        }
        return;
    }
    MakePrivateIfOurs(fileName_);
    std::string bytes;
    try {
        bytes = ReadFileToString(fileName_, kStoreFileLimit);
    } catch (const FileError& failure) {
        // Whatever the file holds must survive: a save has to copy it first,
        // and fails for as long as it cannot be read.
        Log("cannot be read: " + std::string(failure.what()) + "; not written in this run");
        unreadable_ = failure.what();
        unreadableCode_ = failure.code();
        backupPending_ = true;
        return;
    }
    StoreText text = ReadStoreText(bytes, giveUp);
    for (const std::string& note : text.notes) Log(note);
    if (text.givenUp) {
        Log("load given up after " + std::to_string(text.tasks.size()) + " tasks: the store writes nothing");
        loadGivenUp_ = true;
    }
    tasks_ = std::move(text.tasks);
    skippedLines_ = text.skippedLines;
    backupPending_ = text.dropsData;
    written_ = tasks_;
    onDisk_.reset();  // the ids of written_, found when first asked for
}

const std::unordered_set<std::string>& TTransRecord::OnDisk() const {
    if (!onDisk_) {
        onDisk_.emplace();
        onDisk_->reserve(written_.size());
        for (const TQelDataPtr& task : written_) onDisk_->insert(task->id);
    }
    return *onDisk_;
}

void TTransRecord::RemoveById(std::string_view id) { RemoveByIds({std::string(id)}); }

void TTransRecord::RemoveByIds(const std::vector<std::string>& ids) {
    // The first task of each id goes.
    std::unordered_set<std::string_view> wanted(ids.begin(), ids.end());
    std::erase_if(tasks_, [this, &wanted](const TQelDataPtr& task) {
        if (!task || wanted.erase(task->id) == 0) return false;
        if (OnDisk().contains(task->id)) removed_.insert(task->id);
        return true;
    });
}

void TTransRecord::Delete(std::string_view id) { Delete(std::vector<std::string>{std::string(id)}); }

void TTransRecord::Delete(const std::vector<std::string>& ids) {
    RemoveByIds(ids);
    deleted_.insert(ids.begin(), ids.end());
    if (group_) group_->Deleted(*this, ids);
}

void TTransRecord::DeletedElsewhere(const std::vector<std::string>& ids) {
    for (const std::string& id : ids)
        if (OnDisk().contains(id)) deleted_.insert(id);
}

bool TTransRecord::deletionPending() const {
    for (const std::string& id : deleted_)
        if (OnDisk().contains(id)) return true;
    return false;
}

std::optional<std::filesystem::path> TTransRecord::CopyAsideNow() {
    if (!backupPending_) return std::nullopt;
    std::error_code missing;
    if (!std::filesystem::exists(fileName_, missing)) {
        backupPending_ = false;
        return std::nullopt;
    }
    const auto backup = BackUpDamagedFile(fileName_);
    Log("copied to " + backup.filename().string() + " before it is rewritten");
    backupPending_ = false;
    return backup;
}

void TTransRecord::Save() {
    if (loadGivenUp_) {
        Log("not saved: its load was given up");
        return;
    }
    if (group_) group_->BeforeSave(*this);
    try {
        // What could not be read is not overwritten: it may hold every task
        // of the store.
        if (unreadable_)
            throw UnreadableStoreError("cannot save " + fileName_.string() + ": it could not be read at start (" +
                                           *unreadable_ + ")",
                                       unreadableCode_);
        Write();
    } catch (const std::exception& failure) {
        unsaved_ = true;
        if (group_) group_->Failed(*this, failure);
        throw;
    }
    unsaved_ = false;
    if (group_) group_->Saved(*this);
}

void TTransRecord::Write() {
    TaskList content;
    content.reserve(tasks_.size() + written_.size());
    // The ids written: what the file holds once the write is done.
    std::unordered_set<std::string> ids;
    ids.reserve(tasks_.size() + written_.size());
    for (const TQelDataPtr& task : tasks_) {
        if (task && !task->id.empty() && ids.insert(task->id).second) content.push_back(task);
    }
    // A task that left the list stays in the file until another file of the
    // group holds it: a move whose receiving save failed is not finished.
    std::unordered_set<std::string> kept;
    if (group_) {
        for (const TQelDataPtr& task : written_) {
            if (ids.contains(task->id) || deleted_.contains(task->id) || group_->HeldElsewhere(*this, task->id))
                continue;
            if (!kept_.contains(task->id)) Log("task " + task->id + " kept: no other store file holds it yet");
            ids.insert(task->id);
            kept.insert(task->id);
            content.push_back(task);
        }
    }
    std::string text;
    text.reserve(content.size() * 96);
    TaskList writtenNow;
    writtenNow.reserve(content.size());
    for (const TQelDataPtr& task : content) {
        const std::string line = FormatStoreLine(*task);
        if (line.empty()) {
            ids.erase(task->id);  // a kind without a line: not in the file
            continue;
        }
        text += line;
        text += "\r\n";
        writtenNow.push_back(task);
    }
    // Encoded whole when it can be; else line by line, so that only a task
    // whose text GBK cannot hold loses characters.
    std::optional<std::string> encoded = TryToGbk(text);
    if (!encoded) {
        encoded.emplace();
        for (const TQelDataPtr& task : writtenNow) {
            const std::string line = FormatStoreLine(*task);
            if (auto gbk = TryToGbk(line)) {
                *encoded += *gbk;
            } else {
                // The dialogs refuse such text; should one come through anyway,
                // the task is kept with "?" for the characters GBK lacks.
                *encoded += ToGbkLossy(line);
                Log("task " + task->id + " holds characters GBK cannot store, written as \"?\"");
            }
            *encoded += "\r\n";
        }
    }
    CopyAsideNow();
    WriteTextFile(fileName_, *encoded, kPrivateFile);
    written_ = std::move(writtenNow);
    onDisk_ = std::move(ids);
    kept_ = std::move(kept);
    deleted_.clear();
    removed_.clear();
}

void TTransRecord::Log(const std::string& message) const {
    WriteLog("Store " + fileName_.filename().string() + " " + message);
}

}  // namespace lingchuan
