#include "desk/start_check.h"

#include <optional>
#include <system_error>

#include "core/files/install_recovery.h"
#include "core/files/paths.h"
#include "core/files/update_lock.h"
#include "platform/os/single_instance.h"

namespace lingchuan {

StartDecision CheckSingleInstance(SingleInstance& instance, const InformUser& inform) {
    switch (instance.Acquire()) {
        case SingleInstance::Result::kFirst:
            return StartDecision::kRun;
        case SingleInstance::Result::kAlreadyRunning:
            inform(kAlreadyRunningText, kAlreadyRunningCaption);
            return StartDecision::kRefused;
        case SingleInstance::Result::kFailed:
            // Two desks would fire every task twice; better not to start.
            inform(kCannotStartText + instance.Error(), kAlreadyRunningCaption);
            return StartDecision::kFailed;
    }
    return StartDecision::kFailed;
}

StartDecision CheckCutOffUpdate(const std::filesystem::path& programDir, const InformUser& inform,
                                const std::filesystem::path& runningProgram) {
    std::optional<UpdateLock> lock;
    try {
        lock = UpdateLock::TryTake(programDir);
    } catch (const std::exception& failure) {
        // No lock in this folder (it is read-only to us): no updater of ours
        // can have left an install here, unless a record says otherwise.
        if (RecordedInstallStages(programDir).empty()) return StartDecision::kRun;
        inform(kCannotStartText + std::string(failure.what()), kAlreadyRunningCaption);
        return StartDecision::kFailed;
    }
    if (!lock) {
        // An updater runs: while it only downloads, the desk runs on (it is
        // ended before the files are put in place).
        if (RecordedInstallStages(programDir).empty()) return StartDecision::kRun;
        inform(kUpdateInstallingText, kAlreadyRunningCaption);
        return StartDecision::kRefused;
    }
    const InstallRecovery recovery = RecoverCutOffInstalls(programDir);
    if (!recovery.settled()) {
        inform(kCannotStartText + recovery.error, kAlreadyRunningCaption);
        return StartDecision::kFailed;
    }
    // The settling replaced the running program itself: the trader starts the new one.
    std::error_code unknown;  // either file missing: not the same
    if (recovery.changedFiles() && !std::filesystem::equivalent(runningProgram, DeskProgram(programDir), unknown)) {
        inform(kUpdateSettledText, kAlreadyRunningCaption);
        return StartDecision::kRefused;
    }
    return StartDecision::kRun;
}

}  // namespace lingchuan
