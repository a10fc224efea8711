#pragma once
// The task id sequence: a task id is the local date "yyyymmdd" followed by
// "00" and the sequence number when it is below 10, else by "0" and the
// number (20261216007, 20261216042, 202612160123). The number only grows,
// across days and runs: it lives in "config.ini" in the user folder (key
// "sequence-seq") and is saved at every new id, before the id is used. A
// counter that is missing or damaged starts from 0; the desk's start then
// raises it above the ids of the day that its stores hold (RaiseTo), so
// that no id is ever handed out twice.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/qel_properties.h"

namespace lingchuan {

class TGID {
public:
    // Opens "config.ini" in the user folder (creating the folder and an empty
    // file when missing) and logs "Load config:" + its path. A "sequence-seq"
    // that is no integer is logged and counts as 0. Raises FileError when the
    // folder or file cannot be made or read.
    TGID();

    // The next number. Raises Error when the counter is used up (never in
    // practice: it counts in 64 bits).
    std::int64_t NextSeq();
    // Writes "sequence-seq" and "message-messageid" and saves the file.
    void Save();
    // Makes the next number come after `number` when the counter is lower
    // (a lost or damaged "config.ini"), and saves it then. Raises what Save
    // raises; the raise stays in effect all the same, and the save of the
    // next id writes it.
    void RaiseTo(std::int64_t number);

    std::filesystem::path fileName;
    std::unique_ptr<TQelProperties> props;
    std::int64_t seq = 0;
    std::string messageId;  // kept and written back unchanged
};

// The process-wide sequence, created on first use; when creation fails
// nothing is kept and the next call tries again. Main thread only.
TGID& GetGID();

// Makes no id of this run come at or below `number`: the process-wide
// sequence is raised (TGID::RaiseTo), and so is one created later, should
// "config.ini" not open now. Raises what GetGID and TGID::RaiseTo raise; the
// raise holds all the same.
void RaiseIdSequenceTo(std::int64_t number);

// A new task id (see above); raises what GetGID and TGID::Save raise.
std::string NewTaskId();

// The sequence number of a task id of the day `date` ("yyyymmdd"); none for
// an id of another day or of another form.
std::optional<std::int64_t> SequenceOfId(std::string_view id, std::string_view date);

// Tests: forget the process-wide sequence.
void ResetIdSequenceForTesting();

}  // namespace lingchuan
