/*
 * Keeps a file of task notes, each an id with optional done and step counters, and drops a note
 * once the task store holds its task. Load reads the file into held_. Note, Clear, Withdraw,
 * ClearAll and StoreSaved each build a new list and hand it to Replace. Replace writes that list
 * to the file, or removes the file when the list is empty, before it adopts the list, so a failed
 * write throws and leaves memory as it was. Sent only flags entries in memory, and StoreSaved
 * settles them later.
 */
#include "core/tasks/send_journal.h"

#include <algorithm>
#include <system_error>

#include "core/files/damaged_file_backup.h"
#include "core/files/file_io.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/tasks/file_trouble.h"
#include "core/tasks/trans_record.h"
#include "core/text/errors.h"
#include "core/text/number_text.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

// The notes of the file's text, in order; none, with `why` set, when some
// line is no note: the file is damaged, and what the damaged line noted
// cannot be known.
std::optional<std::vector<JournalNote>> ParseJournalText(std::string_view text, std::string& why) {
    std::vector<JournalNote> notes;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++number;
        // Empty pieces, such as the one between CR and LF, are skipped, so CR LF, a lone CR and a
        // lone LF each end a line.
        if (!line.empty()) {
            auto note = ParseJournalNote(line);
            if (!note) {
                why = "line " + std::to_string(number) + " is no note";
                return std::nullopt;
            }
            notes.push_back(std::move(*note));
        }
        start = end + 1;
    }
    return notes;
}

}  // namespace

std::string FormatJournalNote(const JournalNote& note) {
    // A negative doneAfter writes the id alone; otherwise the note is written as "id,done,steps",
    // e.g. "T1,2,5".
    if (note.doneAfter < 0) return note.id;
    return note.id + "," + std::to_string(note.doneAfter) + "," + std::to_string(note.stepsAfter);
}

std::optional<JournalNote> ParseJournalNote(std::string_view line) {
    JournalNote note;
    const std::size_t comma = line.find(',');
    note.id = std::string(line.substr(0, comma));
    // The id is everything before the first comma, so it never holds a comma; it must also be
    // non-empty and hold no space or control character.
    if (note.id.empty() || note.id.find(' ') != std::string::npos || HasControlCharacter(note.id))
        return std::nullopt;
    if (comma == std::string_view::npos) return note;
    const std::string_view rest = line.substr(comma + 1);
    const std::size_t second = rest.find(',');
    // A line with one comma but not a second, such as "T1,2", is rejected.
    if (second == std::string_view::npos) return std::nullopt;
    const auto doneAfter = ParseCount<int>(rest.substr(0, second));
    const auto stepsAfter = ParseCount<int>(rest.substr(second + 1));
    if (!doneAfter || !stepsAfter) return std::nullopt;
    note.doneAfter = *doneAfter;
    note.stepsAfter = *stepsAfter;
    return note;
}

SendJournal::SendJournal() : SendJournal(UserDataDir() / kSendJournalFileName) {}

SendJournal::SendJournal(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}

JournalContent SendJournal::Load() {
    JournalContent content;
    // State is cleared first, so an unreadable file leaves no notes held.
    held_.clear();
    notes_.clear();
    RemoveStaleTempFiles(fileName_);  // left by a save that a kill cut short
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(fileName_, error))) return content;
    MakePrivateIfOurs(fileName_);
    std::string why;
    try {
        if (auto notes = ParseJournalText(ReadFileToString(fileName_, kSettingsFileLimit), why))
            content.notes = std::move(*notes);
    } catch (const FileError& failure) {
        why = failure.what();
    }
    if (!why.empty()) {
        WriteLog("Journal " + fileName_.filename().string() + " cannot be read: " + why);
        content.unreadable = why;
        // No notes are held from a damaged file, and the next Replace copies the file aside before
        // it writes over it.
        copyPending_ = true;
        return content;
    }
    for (const JournalNote& note : content.notes) held_.push_back({note});
    notes_ = content.notes;
    return content;
}

std::vector<std::string> SendJournal::ReadNoted() const {
    std::vector<std::string> ids;
    std::error_code error;
    // Reads the file without touching held_ or the pending copy; a damaged or unreadable file
    // lists no ids.
    if (!std::filesystem::exists(fileName_, error)) return ids;
    std::string why;
    try {
        if (const auto notes = ParseJournalText(ReadFileToString(fileName_, kSettingsFileLimit), why))
            for (const JournalNote& note : *notes) ids.push_back(note.id);
    } catch (const FileError&) {
        // Unreadable: nothing to list.
    }
    return ids;
}

void SendJournal::Note(const JournalNote& note) {
    // Works on a copy: Replace throws before it adopts the copy, so a failed save leaves held_,
    // lastNotedId_ and replaced_ as they were.
    std::vector<Held> held = held_;
    const auto same = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.note.id == note.id; });
    // A step after a step whose save failed: the counters are cumulative, so
    // the latest note covers both orders.
    std::optional<Held> replaced;
    if (same == held.end()) {
        held.push_back({note});
    } else {
        // The displaced entry, its sent flag included, is kept for Withdraw: noting X (0,1), then
        // X (1,2), then withdrawing X restores X (0,1).
        replaced = *same;
        *same = {note};
    }
    Replace(std::move(held));
    lastNotedId_ = note.id;
    replaced_ = std::move(replaced);
}

void SendJournal::Sent(std::string_view taskId, bool completes) {
    // Changes memory only and writes nothing; every entry with that id is flagged.
    for (Held& h : held_) {
        if (h.note.id == taskId) {
            h.sent = true;
            h.completes = completes;
        }
    }
}

void SendJournal::Clear(std::string_view taskId) {
    std::vector<Held> held = held_;
    const auto end = std::remove_if(held.begin(), held.end(), [&](const Held& h) { return h.note.id == taskId; });
    if (end == held.end()) return;
    held.erase(end, held.end());
    Replace(std::move(held));
}

void SendJournal::Withdraw(std::string_view taskId) {
    // Only the latest note can go back to the one it displaced; any other id, or a note that
    // displaced nothing, is removed outright.
    if (taskId != lastNotedId_ || !replaced_) return Clear(taskId);
    std::vector<Held> held = held_;
    for (Held& h : held)
        if (h.note.id == taskId) h = *replaced_;
    Replace(std::move(held));
    // It is dropped, so a second Withdraw of the same id removes the entry.
    replaced_.reset();
}

void SendJournal::ClearAll() { Replace({}); }

void SendJournal::StoreSaved(const TTransRecord& store) noexcept {
    std::vector<Held> held;
    held.reserve(held_.size());
    for (const Held& h : held_) {
        // A note is settled when it was sent, the store holds its task on disk, and, for a send
        // that completes the task, the store's kind() is not 0.
        const bool settled = h.sent && store.HoldsOnDisk(h.note.id) && (!h.completes || store.kind() != 0);
        if (!settled) held.push_back(h);
    }
    if (held.size() == held_.size()) return;
    try {
        Replace(std::move(held));
    } catch (const std::exception&) {
        // The notes stay: the next start takes their tasks out of monitoring.
    }
}

void SendJournal::Replace(std::vector<Held> held) {
    try {
        // What could not be read is kept before it is replaced (a FIFO or a
        // device holds nothing to keep).
        std::error_code error;
        // The flag is cleared only after the copy succeeds, so a failed copy throws with the flag
        // still set and the file unchanged.
        if (copyPending_ && std::filesystem::is_regular_file(fileName_, error)) {
            const auto backup = BackUpDamagedFile(fileName_);
            WriteLog("Journal " + fileName_.filename().string() + " copied to " + backup.filename().string());
        }
        copyPending_ = false;
        if (held.empty()) {
            // Removing a file that is already gone is not an error.
            std::filesystem::remove(fileName_, error);
            if (error) throw FileError("cannot remove " + fileName_.string() + ": " + error.message(), error.value());
        } else {
            std::string text;
            for (const Held& h : held) text += FormatJournalNote(h.note) + "\r\n";
            WriteTextFile(fileName_, text, kPrivateFile);
        }
    } catch (const std::exception& failure) {
        WriteLog("Journal " + fileName_.filename().string() + " cannot be written: " + failure.what());
        if (listener_) listener_->WriteFailed(fileName_, failure);
        // Rethrown after logging and telling the listener; held_ and notes_ keep their old values.
        throw;
    }
    held_ = std::move(held);
    notes_.clear();
    for (const Held& h : held_) notes_.push_back(h.note);
    if (listener_) listener_->WriteSucceeded(fileName_);
}

}  // namespace lingchuan
