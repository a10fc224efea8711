#pragma once
// The task id sequence: a task id is the local date "yyyymmdd" followed by
// "00" and the sequence number when it is below 10, else by "0" and the
// number (20261216007, 20261216042, 202612160123). The number only grows,
// across days and runs: it lives in "config.ini" in the user folder (key
// "sequence-seq") and is saved at every new id, before the id is used.
#include <filesystem>
#include <memory>
#include <string>

#include "core/files/qel_properties.h"

namespace lingchuan {

class TGID {
public:
    // Opens "config.ini" in the user folder (creating the folder and an empty
    // file when missing) and logs "Load config:" + its path. Raises
    // ConversionError when "sequence-seq" is not an integer, FileError when
    // the folder or file cannot be made.
    TGID();

    int NextSeq() { return ++seq; }
    // Writes "sequence-seq" and "message-messageid" and saves the file.
    void Save();

    std::filesystem::path fileName;
    std::unique_ptr<TQelProperties> props;
    int seq = 0;
    std::string messageId;  // kept and written back unchanged
};

// The process-wide sequence, created on first use; when creation fails
// nothing is kept and the next call tries again. Main thread only.
TGID& GetGID();

// A new task id (see above); raises what GetGID and TGID::Save raise.
std::string NewTaskId();

// Tests: forget the process-wide sequence.
void ResetIdSequenceForTesting();

}  // namespace lingchuan
