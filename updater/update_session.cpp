#include "updater/update_session.h"

#include <chrono>
#include <thread>

#include "core/files/install_settings.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/files/version_query.h"
#include "core/ports/http_client.h"
#include "core/text/errors.h"
#include "updater/outside_text.h"
#include "updater/package/dir_files.h"
#include "updater/update_files.h"
#include "updater/version_answer.h"

namespace lingchuan {
namespace {

void RealSleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class CheckingFlag {
public:
    explicit CheckingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~CheckingFlag() { flag_ = false; }
    CheckingFlag(const CheckingFlag&) = delete;
    CheckingFlag& operator=(const CheckingFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

UpdateSession::UpdateSession(UpdateView& view, UpdateCommandLine commandLine, UpdateEnvironment environment)
    : view_(view),
      commandLine_(std::move(commandLine)),
      environment_(std::move(environment)),
      queuedView_(view, environment_.post) {
    if (!environment_.sleep) environment_.sleep = RealSleep;
}

UpdateSession::~UpdateSession() { WaitForRun(); }

void UpdateSession::FormShow() {
    if (commandLine_.autoStart) btn_okClick();
}

void UpdateSession::btn_okClick() {
    if (runStarted_) return;  // one run per start of the program, as the button stays off
    runStarted_ = true;
    view_.SetOkEnabled(false);
    DeleteDirFiles(WorkDir(ProgramDir()));
    CheckForUpdate();
}

void UpdateSession::CheckForUpdate() {
    CheckingFlag checking(checking_);
    try {
        view_.AddLine("下载文件中...");
        const std::filesystem::path appDir = ProgramDir();
        const int installedBuild = InstalledBuild();

        const std::string host = UpdateServerHost();
        const std::string answerBytes = HttpGetText(
            VersionQueryUrl(host, commandLine_.clientType, commandLine_.status, installedBuild),
            kUpdaterHttpReadTimeoutMs);
        if (answerBytes.empty()) throw Error("the update server gave no answer");
        const VersionAnswer answer = ParseVersionAnswer(DecodeOutsideText(answerBytes), installedBuild);
        if (!answer.newer) {
            view_.SetProgress(100);
            view_.AddLine("更新完成！");
            view_.SetReopenEnabled(true);
            return;
        }
        // The desk runs on until the package has been fetched, checked and
        // staged: the download run ends it.
        download_ = std::make_unique<TDownloadThread>(appDir, PackageUrl(host, answer.packagePath), answer.build,
                                                      answer.versionText, queuedView_, environment_.sleep);
    } catch (const std::exception& failure) {
        WriteLog(std::string("Exception:download: ") + failure.what());
    } catch (...) {
        WriteLog("Exception:download: unknown failure");
    }
}

void UpdateSession::btn_reopenClick() {
    if (environment_.startProgram) environment_.startProgram(DeskProgram(ProgramDir()));
}

bool UpdateSession::CanClose() const { return !checking_ && !(download_ && download_->running()); }

void UpdateSession::WaitForRun() {
    if (download_) download_->Join();
}

}  // namespace lingchuan
