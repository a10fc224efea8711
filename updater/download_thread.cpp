#include "updater/download_thread.h"

#include <system_error>

#include "core/errors.h"
#include "core/logger.h"
#include "core/time_text.h"
#include "updater/dir_files.h"
#include "updater/download_file.h"
#include "updater/ini_writer.h"
#include "updater/package_signature.h"
#include "updater/unzip_to_dir.h"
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
    } catch (...) {
        WriteLog("Exception:TDownloadThread");
    }
    running_.store(false);
}

void TDownloadThread::Run() {
    const std::filesystem::path workDir = WorkDir(AppDir);
    view_.SetProgress(5);
    const std::filesystem::path archive = DownloadFile(ZipUrl, workDir / "");
    view_.SetProgress(30);
    // Nothing of a package is unpacked before its signature checks out.
    VerifyDownloadedPackage(archive, ZipUrl, AppDir / kUpdatePublicKeyFile);
    if (!UnzipToDir(archive, workDir, view_)) return;  // "更新失败" is in the memo
    view_.SetProgress(50);
    if (sleep_) sleep_(1000);
    std::error_code ignored;
    std::filesystem::remove(archive, ignored);
    view_.SetProgress(80);
    // A file left uncopied leaves the old build recorded, so the next run
    // installs the package again.
    if (!CopyDirFiles(workDir, AppDir)) throw Error("a file of the package could not be installed");
    view_.SetProgress(90);
    view_.SetProgress(100);
    const std::filesystem::path ini = UpdateIniFile(AppDir);
    WriteIniString(ini, kUpdateSection, "buildVersion", std::to_string(NewBuild));
    WriteIniString(ini, kUpdateSection, "version", VersionText);
    WriteIniString(ini, kUpdateSection, "updateTime", FormatNow("yy-mm-dd hh:nn:ss"));
    view_.AddLine("更新完成！");
    view_.SetReopenEnabled(true);
}

}  // namespace lingchuan
