#include "updater/download_thread.h"

#include <system_error>

#include "core/files/logger.h"
#include "core/ports/platform.h"
#include "core/text/errors.h"
#include "core/text/time_text.h"
#include "updater/download_file.h"
#include "updater/ini_writer.h"
#include "updater/package/package_install.h"
#include "updater/package/package_signature.h"
#include "updater/package/unzip_to_dir.h"
#include "updater/update_files.h"

namespace lingchuan {

TDownloadThread::TDownloadThread(std::filesystem::path appDir, std::string zipUrl, int newBuild,
                                 std::string versionText, UpdateView& view, ThreadSleep sleep)
    : AppDir(std::move(appDir)),
      ZipUrl(std::move(zipUrl)),
      NewBuild(newBuild),
      VersionText(std::move(versionText)),
      view_(view),
      sleep_(std::move(sleep)),
      thread_([this] { Execute(); }) {}

TDownloadThread::~TDownloadThread() { Join(); }

void TDownloadThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void TDownloadThread::Execute() {
    try {
        Run();
    } catch (const std::exception& failure) {
        Failed(failure.what());
    } catch (...) {
        Failed("unknown failure");
    }
    running_.store(false);
}

void TDownloadThread::Failed(const std::string& why) {
    running_.store(false);
    view_.AddLine(kUpdateFailedLine);
    WriteLog("Exception:TDownloadThread: " + why);
}

void TDownloadThread::Run() {
    const std::filesystem::path workDir = WorkDir(AppDir);
    view_.SetProgress(5);
    const std::filesystem::path archive = DownloadFile(ZipUrl, workDir / "");
    view_.SetProgress(30);
    if (!std::filesystem::is_regular_file(archive)) throw Error("the package " + ZipUrl + " could not be fetched");
    // Nothing of a package is unpacked before its signature checks out.
    VerifyDownloadedPackage(archive, ZipUrl, AppDir / kUpdatePublicKeyFile);
    UnzipToDir(archive, workDir, view_);
    view_.SetProgress(50);
    std::error_code ignored;
    std::filesystem::remove(archive, ignored);
    // Every file is copied beside its target and checked before the desk is
    // ended: a package that cannot be installed leaves the desk running.
    StagedInstall install(workDir, AppDir);
    KillProcessByPath(DeskProgram(AppDir));
    if (sleep_) sleep_(1000);  // the desk saves its session as it ends
    view_.SetProgress(80);
    install.Commit();
    view_.SetProgress(90);
    view_.SetProgress(100);
    // Written only once every file is in place.
    const std::filesystem::path ini = UpdateIniFile(AppDir);
    WriteIniString(ini, kUpdateSection, "buildVersion", std::to_string(NewBuild));
    WriteIniString(ini, kUpdateSection, "version", VersionText);
    WriteIniString(ini, kUpdateSection, "updateTime", FormatNow("yy-mm-dd hh:nn:ss"));
    // Done with the program folder: once the window shows the end, it may close.
    running_.store(false);
    view_.AddLine("更新完成！");
    view_.SetReopenEnabled(true);
}

}  // namespace lingchuan
