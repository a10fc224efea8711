/*
 * Carries one update run from the window's handlers: a click takes the program folder's lock,
 * settles an install cut off earlier, empties the work folder and sends the version query on the
 * query_ thread. The answer is posted back through environment_.post and read by Answered on the
 * window's thread, which either reports nothing newer or hands the run to a TDownloadThread. Both
 * threads share control_, whose cancel flag Cancel sets; the destructor cancels and then joins, so
 * neither thread outlives the session it points at.
 */
#include "updater/update_session.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/files/install_recovery.h"
#include "core/files/install_settings.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/files/version_answer.h"
#include "core/files/version_query.h"
#include "core/ports/http_client.h"
#include "core/text/errors.h"
#include "updater/outside_text.h"
#include "updater/package/dir_files.h"
#include "updater/update_files.h"

namespace lingchuan {
namespace {

void RealSleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

UpdateSession::UpdateSession(UpdateView& view, UpdateCommandLine commandLine, UpdateEnvironment environment)
    : view_(view),
      commandLine_(std::move(commandLine)),
      environment_(std::move(environment)),
      queuedView_(view, environment_.post) {
    // Tests can pass their own wait; without one the download run sleeps for real.
    if (!environment_.sleep) environment_.sleep = RealSleep;
}

UpdateSession::~UpdateSession() {
    // Cancelling before the joins ends a transfer still in progress, so the destructor does not
    // wait out a time-out before joining the threads that capture this.
    Cancel();
    WaitForRun();
}

void UpdateSession::FormShow() {
    if (commandLine_.autoStart) btn_okClick();
}

void UpdateSession::btn_okClick() {
    if (runStarted_) return;  // one run per start of the program, as the button stays off
    runStarted_ = true;
    view_.SetOkEnabled(false);
    const std::filesystem::path appDir = ProgramDir();
    try {
        // TryTake may throw when the lock cannot be taken at all, while an empty result means
        // another run holds it; the lock stays in lock_ until the session is destroyed.
        lock_ = UpdateLock::TryTake(appDir);
    } catch (const std::exception& failure) {
        Refuse(failure.what(), kCannotLockLine);
        return;
    }
    if (!lock_) {
        Refuse("another update of this program folder is running", kAnotherUpdateLine);
        return;
    }
    const InstallRecovery recovery = RecoverCutOffInstalls(appDir);
    if (!recovery.settled()) {
        Refuse("an install that was cut off can be neither finished nor undone: " + recovery.error, kCutOffLine);
        return;
    }
    // Files left in the work folder by an earlier run are removed before anything new is fetched
    // into it.
    DeleteDirFiles(WorkDir(appDir));
    CheckForUpdate();
}

void UpdateSession::Refuse(const std::string& why, const char* shown) {
    view_.AddLine(kUpdateFailedLine);
    view_.AddLine(shown);
    WriteLog("Exception:download: " + why);
    // The log may be held by the very run that keeps this one out.
    std::fprintf(stderr, "update: %s\n", why.c_str());
}

void UpdateSession::CheckForUpdate() {
    // query_ stays joinable after its thread ends until it is joined, so a second call in the same
    // session does nothing.
    if (query_.joinable() || download_) return;
    try {
        view_.AddLine("下载文件中...");
        const int installedBuild = InstalledBuild();
        const std::string host = UpdateServerHost();
        const std::string url = VersionQueryUrl(host, commandLine_.clientType, commandLine_.status, installedBuild);
        query_ = std::thread([this, url, host, installedBuild, alive = std::weak_ptr<int>(alive_)] {
            // A close sets the cancel flag, which ends the transfer.
            std::string answer = HttpGetText(url, environment_.queryTimeoutMs, control_.cancelFlag());
            // The posted callable may run after the session is gone, since the destructor joins
            // query_ but not the window's queue; the weak pointer then has expired with alive_ and
            // the answer is dropped.
            environment_.post([this, alive, answer = std::move(answer), host, installedBuild] {
                if (!alive.expired()) Answered(answer, host, installedBuild);
            });
        });
    } catch (const std::exception& failure) {
        WriteLog(std::string("Exception:download: ") + failure.what());
    } catch (...) {
        WriteLog("Exception:download: unknown failure");
    }
}

void UpdateSession::Answered(const std::string& answerBytes, const std::string& host, int installedBuild) {
    // The window was closed while the query was out: nothing more happens.
    if (control_.cancelled()) return;
    try {
        const std::filesystem::path appDir = ProgramDir();
        // An empty text is how a failed transfer arrives; throwing sends it to the log below like
        // a parse failure, and no download starts.
        if (answerBytes.empty()) throw Error("the update server gave no answer");
        const VersionAnswer answer = ParseVersionAnswer(DecodeOutsideText(answerBytes), installedBuild);
        if (!answer.newer) {
            // Nothing was ended: "重新打开" would only start a second desk.
            view_.SetProgress(100);
            view_.AddLine(kUpdateDoneLine);
            return;
        }
        // The desk runs on until the package has been fetched, checked and
        // staged: the download run ends it.
        download_ = std::make_unique<TDownloadThread>(
            appDir, PackageUrl(host, answer.packagePath), answer.build, answer.versionText, installedBuild, queuedView_,
            control_,
            DownloadRunOptions{environment_.sleep, environment_.stallMs, environment_.stallBytes,
                               environment_.unpackLimits});
    } catch (const std::exception& failure) {
        WriteLog(std::string("Exception:download: ") + failure.what());
    } catch (...) {
        WriteLog("Exception:download: unknown failure");
    }
}

void UpdateSession::btn_reopenClick() {
    // Without a startProgram in the environment the button does nothing.
    if (environment_.startProgram) environment_.startProgram(DeskProgram(ProgramDir()));
}

bool UpdateSession::Cancel() { return control_.Cancel(); }

void UpdateSession::WaitForQuery() {
    if (query_.joinable()) query_.join();
}

void UpdateSession::WaitForRun() {
    WaitForQuery();
    if (download_) download_->Join();
}

}  // namespace lingchuan
