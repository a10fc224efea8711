#pragma once
// The note on disk of the tasks whose order is being sent. Between handing
// an order to the gateway and the save of the stores that record it there is
// a moment in which a crash would leave the task monitored in its file, and
// the next start would send it again. So the engine notes the task here
// before its order goes out; the note goes once a store file holds what
// the order did (the submitted or the cancelled store for an order that
// completes its task, any store for a step of a stepped task). The next
// start takes a task it finds noted out of monitoring.
//
// The file "order_journal.dat" in the user folder holds one note a line,
// ASCII: the task id, and for a stepped task "," the lots ordered and ","
// the steps taken once the noted order has gone out. It is rewritten atomically
// (0600) at every change and removed when nothing is noted. Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lingchuan {

class FileTroubleListener;
class TTransRecord;

inline constexpr const char* kSendJournalFileName = "order_journal.dat";

// One order being sent.
struct JournalNote {
    std::string id;
    int doneAfter = -1;  // a stepped task's lots ordered with this order; -1 for other kinds
    int stepsAfter = 0;  // a stepped task's steps taken with this order

    bool operator==(const JournalNote&) const = default;
};

// What the file held when it was read.
struct JournalContent {
    std::vector<JournalNote> notes;
    // Why the file that exists could not be read; then any monitored task
    // may have had its order sent.
    std::optional<std::string> unreadable;
};

class SendJournal {
public:
    // The journal in the user folder.
    SendJournal();
    explicit SendJournal(std::filesystem::path fileName);

    const std::filesystem::path& fileName() const { return fileName_; }
    void SetListener(FileTroubleListener* listener) { listener_ = listener; }

    // Reads the file (after removing what killed saves left beside it) and
    // takes its notes over: they stay until cleared. A file that exists but
    // cannot be read (no access, not a regular file, over 1 MiB) or holds a
    // line that is no note (a damaged file: what that line noted is lost) is
    // logged and said in `unreadable`, with no notes; it is copied aside
    // before it is rewritten.
    JournalContent Load();
    // The notes held now, in order.
    const std::vector<JournalNote>& notes() const { return notes_; }
    // The ids of the notes in the file now (tests and the start).
    std::vector<std::string> ReadNoted() const;

    // Notes a task before its order goes out. A task noted already keeps one
    // note, with the counters of the latest order. Raises FileError when the
    // note cannot be written: the order must not go out then, and the
    // journal is as it was before the call.
    void Note(const JournalNote& note);
    void Note(std::string_view taskId) { Note(JournalNote{std::string(taskId)}); }
    // The order of the noted task went out: the note goes at the first save
    // of a store file that then holds the task (`completes`: not the
    // monitoring store).
    void Sent(std::string_view taskId, bool completes);
    // Takes the note away now (the stores were put right). Raises
    // FileError; the note then stays.
    void Clear(std::string_view taskId);
    // The order of the task's latest Note did not go out: the note goes,
    // and the note it replaced (an earlier order of the task, which no file
    // holds yet) is held again. Raises FileError; the latest note then stays.
    void Withdraw(std::string_view taskId);
    // Takes every note away. Raises FileError.
    void ClearAll();
    // A store file was saved: the notes it settles go. Never raises (a
    // journal that cannot be written keeps them, which is safe).
    void StoreSaved(const TTransRecord& store) noexcept;

private:
    struct Held {
        JournalNote note;
        bool sent = false;       // the order went out
        bool completes = false;  // ... and completed the task
    };
    // Writes `held` as the file and makes it the journal's; raises FileError
    // with the journal unchanged.
    void Replace(std::vector<Held> held);

    std::filesystem::path fileName_;
    std::vector<Held> held_;
    std::vector<JournalNote> notes_;  // held_'s notes, for notes()
    // What the latest Note replaced, for Withdraw: the task's id and its
    // earlier note (none when it had none).
    std::string lastNotedId_;
    std::optional<Held> replaced_;
    bool copyPending_ = false;        // the file could not be read: copy it before rewriting it
    FileTroubleListener* listener_ = nullptr;
};

// The text of a note line and back; nullopt for a line that is no note.
std::string FormatJournalNote(const JournalNote& note);
std::optional<JournalNote> ParseJournalNote(std::string_view line);

}  // namespace lingchuan
