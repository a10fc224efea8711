#include "updater/update_session.h"

#include <chrono>
#include <thread>

#include "core/http_client.h"
#include "core/install_settings.h"
#include "core/logger.h"
#include "core/message_pump.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/version_query.h"
#include "updater/dir_files.h"
#include "updater/outside_text.h"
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
        // The desk's files are about to be replaced, so it goes first, also
        // when nothing new turns out to exist.
        KillProcessByName(kDeskProgramName);
        DelayWithMessages(1000);

        const std::filesystem::path appDir = ProgramDir();
        const int installedBuild = InstalledBuild();

        const std::string host = UpdateServerHost();
        const std::string answerBytes = HttpGetText(
            VersionQueryUrl(host, commandLine_.clientType, commandLine_.status, installedBuild),
            kUpdaterHttpReadTimeoutMs);
        const VersionAnswer answer = ParseVersionAnswer(DecodeOutsideText(answerBytes), installedBuild);
        if (!answer.newer) {
            view_.SetProgress(100);
            view_.AddLine("更新完成！");
            view_.SetReopenEnabled(true);
            return;
        }
        download_ = std::make_unique<TDownloadThread>(appDir, PackageUrl(host, answer.packagePath), answer.build,
                                                      answer.versionText, queuedView_, environment_.sleep);
    } catch (...) {
        WriteLog("Exception:download");
    }
}

void UpdateSession::btn_reopenClick() {
    if (environment_.startProgram) environment_.startProgram(ProgramDir() / kDeskProgramName);
}

bool UpdateSession::CanClose() const { return !checking_ && !(download_ && download_->running()); }

void UpdateSession::WaitForRun() {
    if (download_) download_->Join();
}

}  // namespace lingchuan
