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
// atomically.
//
// Main thread only.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/tasks/task_list.h"

namespace lingchuan {

// The file name of a store kind.
std::string StoreFileName(int kind);

// The content of a store file, read.
struct StoreText {
    TaskList tasks;                    // the tasks of the readable lines, in order
    std::vector<std::string> notes;    // "line N skipped: why" and the like, in order
    int skippedLines = 0;              // lines that could not be read
    bool dropsData = false;            // a save would leave out something the file holds
};
// Reads the GBK bytes of a store file: lines ended by CR LF, CR or LF, empty
// lines ignored. Never raises.
StoreText ReadStoreText(std::string_view bytes);

class TTransRecord {
public:
    // The store of `kind` in the user folder (created when missing).
    explicit TTransRecord(int kind);
    // The store of `kind` in the given file.
    TTransRecord(int kind, std::filesystem::path fileName);
    TTransRecord(const TTransRecord&) = delete;
    TTransRecord& operator=(const TTransRecord&) = delete;

    const std::filesystem::path& fileName() const { return fileName_; }
    int kind() const { return kind_; }

    // The tasks of the file in line order. Callers append a task here and
    // remove one with RemoveById, then Save.
    TaskList& tasks() { return tasks_; }
    const TaskList& tasks() const { return tasks_; }

    // Takes the first task with that id out of the list (the record lives on
    // in the other lists that hold it). Does not save.
    void RemoveById(std::string_view id);

    // Rewrites the whole file from the list: tasks without an id or of a kind
    // without a layout are left out. Raises FileError when the file (or the
    // copy of a damaged file) cannot be written; the old file is then intact.
    void Save();

    // Lines of the file that could not be read when it was loaded.
    int skippedLines() const { return skippedLines_; }

private:
    void Load();
    void Log(const std::string& message) const;

    std::filesystem::path fileName_;
    TaskList tasks_;
    int kind_;
    int skippedLines_ = 0;
    // The file holds something the list does not: copy it before the first save.
    bool backupPending_ = false;
};

}  // namespace lingchuan
