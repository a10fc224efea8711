#pragma once
// Settling an update's install that was cut off (a crash, a kill, a power
// loss while the updater put files in place), before anything else touches
// the program folder: the updater at the start of every run, the desk at its
// start. The caller holds the folder's UpdateLock (update_lock.h).
//
// Each stage folder (install_stage.h) in the program folder is settled:
//   "files.installing"  finished when every program file is staged or in
//                       place (the build record written last), else undone
//                       from the kept old files;
//   "files.staged"      nothing was put in place: removed;
//   no record           left over from staging: removed.
// Every settled install is logged (WriteLog, "recover: ...").
#include <filesystem>
#include <string>
#include <vector>

namespace lingchuan {

struct InstallRecovery {
    int finished = 0;      // installs finished
    int undone = 0;        // installs undone
    int removed = 0;       // stage folders removed that had nothing in place
    // The reason, when an install could be neither finished nor undone; its
    // stage is then kept for a later try and the folder may be mixed.
    std::string error;
    bool settled() const { return error.empty(); }
    bool changedFiles() const { return finished + undone > 0; }
};

// Settles every stage folder of `programDir` (the caller holds the lock).
// Never raises.
InstallRecovery RecoverCutOffInstalls(const std::filesystem::path& programDir);

// The stage folders of `programDir` that hold a record: an install under way
// (while another process holds the lock) or cut off.
std::vector<std::filesystem::path> RecordedInstallStages(const std::filesystem::path& programDir);

}  // namespace lingchuan
