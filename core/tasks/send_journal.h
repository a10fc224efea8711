#pragma once
// The note on disk of the tasks whose order is being sent. Between handing
// an order to the gateway and the save of the stores that record it there is
// a moment in which a crash would leave the task monitored in its file, and
// the next start would send it again. So the engine notes the task here
// before its order goes out and takes the note away once the stores are
// saved; the next start takes a task it finds noted out of monitoring.
//
// The file "order_journal.dat" in the user folder holds the noted task ids,
// one a line, ASCII; it is rewritten atomically at every change and removed
// when nothing is noted. Main thread only.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lingchuan {

inline constexpr const char* kSendJournalFileName = "order_journal.dat";

class SendJournal {
public:
    // The journal in the user folder.
    SendJournal();
    explicit SendJournal(std::filesystem::path fileName);

    const std::filesystem::path& fileName() const { return fileName_; }

    // The ids noted in the file, in order; none when there is no file. A
    // file that cannot be read (not a regular file, over 1 MiB) is logged and
    // counts as empty: the stores then decide alone.
    std::vector<std::string> ReadNoted() const;

    // Notes the task before its order goes out. Raises FileError when the
    // note cannot be written: the order must not go out then.
    void Note(std::string_view taskId);
    // Takes the note away once the stores hold the order. Raises FileError.
    void Clear(std::string_view taskId);
    // Takes every note away (the stores were put right at start).
    void ClearAll();

private:
    void Write();

    std::filesystem::path fileName_;
    std::vector<std::string> noted_;
};

}  // namespace lingchuan
