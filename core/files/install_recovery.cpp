/*
 * Finds this user's stage folders in the program folder and settles each one in turn. A stage that
 * is not installing is removed. An installing stage is finished by PutInPlace, or, on
 * InstallError, counted as undone, and then removed. Any other error is added to
 * InstallRecovery.error and keeps the stage for a later run.
 */
#include "core/files/install_recovery.h"

#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "core/files/install_stage.h"
#include "core/files/logger.h"

namespace lingchuan {
namespace fs = std::filesystem;
namespace {

// Our own stage folders: real folders of this user, never a link.
std::vector<fs::path> StageFolders(const fs::path& programDir) {
    std::vector<fs::path> folders;
    std::error_code error;
    fs::directory_iterator it(programDir, error), end;
    // An iteration error ends the scan with the folders found so far.
    for (; !error && it != end; it.increment(error)) {
        if (!it->path().filename().string().starts_with(kInstallStagePrefix)) continue;
        struct stat info {};
        // lstat does not follow links, so a link named like a stage fails S_ISDIR and is skipped,
        // as is a folder of another user.
        if (::lstat(it->path().c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()) folders.push_back(it->path());
    }
    return folders;
}

}  // namespace

std::vector<fs::path> RecordedInstallStages(const fs::path& programDir) {
    std::vector<fs::path> recorded;
    for (const fs::path& folder : StageFolders(programDir))
        if (InstallStage::HasRecord(folder)) recorded.push_back(folder);
    return recorded;
}

InstallRecovery RecoverCutOffInstalls(const fs::path& programDir) {
    InstallRecovery recovery;
    for (const fs::path& folder : StageFolders(programDir)) {
        const std::string name = folder.filename().string();
        try {
            InstallStage stage = InstallStage::Open(folder);
            if (stage.phase() != InstallStage::Phase::kInstalling) {
                stage.Remove();
                ++recovery.removed;
                WriteLog("recover: removed " + name + ", an update stage with nothing in place");
                continue;
            }
            try {
                const InstallStage::PutInPlaceResult result = stage.PutInPlace();
                ++recovery.finished;
                WriteLog("recover: finished the install cut off in " + name + ": " + std::to_string(result.placed) +
                         " of " + std::to_string(stage.names().size()) + " files put in place now");
                // The files are in place but the build record failed; this is only logged, and the
                // install still counts as finished.
                if (!result.recorded)
                    WriteLog("recover: the update is installed but not recorded: " + result.notRecorded);
            } catch (const InstallStuckError&) {
                // Rethrown so that it skips the undone count and stage.Remove, which keeps the
                // stage for a later try.
                throw;
            } catch (const InstallError& failure) {
                // Every file has been put back.
                ++recovery.undone;
                WriteLog("recover: undid the install cut off in " + name + ": " + failure.what());
            }
            // Runs for both a finished and an undone install; if Remove throws, the outer catch
            // records the error.
            stage.Remove();
        } catch (const std::exception& failure) {
            // Several failures are joined with "; ".
            recovery.error += (recovery.error.empty() ? "" : "; ") + std::string(failure.what());
            WriteLog("recover: cannot settle the install cut off in " + name + ": " + failure.what());
        }
    }
    return recovery;
}

}  // namespace lingchuan
