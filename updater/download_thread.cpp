#include "updater/download_thread.h"

#include <algorithm>
#include <system_error>

#include "core/files/install_stage.h"
#include "core/files/logger.h"
#include "core/ports/platform.h"
#include "core/text/errors.h"
#include "core/text/time_text.h"
#include "updater/download_file.h"
#include "updater/package/package_install.h"
#include "updater/package/package_signature.h"
#include "updater/package/package_version.h"
#include "updater/package/unzip_to_dir.h"
#include "updater/update_files.h"

namespace lingchuan {

TDownloadThread::TDownloadThread(std::filesystem::path appDir, std::string zipUrl, int newBuild,
                                 std::string versionText, int installedBuild, UpdateView& view, RunControl& control,
                                 DownloadRunOptions options)
    : AppDir(std::move(appDir)),
      ZipUrl(std::move(zipUrl)),
      NewBuild(newBuild),
      VersionText(std::move(versionText)),
      InstalledBuild(installedBuild),
      view_(view),
      control_(control),
      options_(std::move(options)),
      thread_([this] { Execute(); }) {}

TDownloadThread::~TDownloadThread() { Join(); }

void TDownloadThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void TDownloadThread::Execute() {
    try {
        Run();
    } catch (const InstallStuckError& failure) {
        // Neither finished nor undone: the next run (or the desk's start)
        // settles it; until then the desk must not be started from here.
        Failed(failure.what(), false);
    } catch (const std::exception& failure) {
        Failed(failure.what(), true);
    } catch (...) {
        Failed("unknown failure", true);
    }
    running_.store(false);
}

void TDownloadThread::Failed(const std::string& why, bool folderWhole) {
    running_.store(false);
    view_.AddLine(kUpdateFailedLine);
    WriteLog("Exception:TDownloadThread: " + why);
    // The desk this run ended can be started again from a whole folder.
    if (deskEnded_.load() && folderWhole) view_.SetReopenEnabled(true);
}

void TDownloadThread::Run() {
    const std::filesystem::path workDir = WorkDir(AppDir);
    const HttpLimits limits = UpdaterDownloadLimits(options_.stallMs, options_.stallBytes, control_.cancelFlag());
    view_.SetProgress(5);
    const std::filesystem::path archive = DownloadFile(ZipUrl, workDir / "", limits);
    view_.SetProgress(30);
    control_.ThrowIfCancelled();
    if (!std::filesystem::is_regular_file(archive)) throw Error("the package " + ZipUrl + " could not be fetched");
    // Nothing of a package is unpacked before its signature checks out and
    // the build it holds is the one announced.
    VerifyDownloadedPackage(archive, ZipUrl, AppDir / kUpdatePublicKeyFile, limits);
    const PackageVersion version = ReadPackageVersion(archive);
    CheckPackageBuild(version, NewBuild, InstalledBuild);
    control_.ThrowIfCancelled();
    std::vector<PackageFile> files = UnzipToDir(archive, workDir, view_, options_.unpackLimits);
    std::erase_if(files, [](const PackageFile& file) { return file.name == kPackageVersionFile; });
    view_.SetProgress(50);
    std::error_code ignored;
    std::filesystem::remove(archive, ignored);
    control_.ThrowIfCancelled();
    // Every file is copied beside its target and checked before the desk is
    // ended: a package that cannot be installed leaves the desk running.
    StagedInstall install(workDir, AppDir, files,
                          InstalledBuildRecord{version.build,
                                               version.versionText.empty() ? VersionText : version.versionText,
                                               FormatNow("yy-mm-dd hh:nn:ss")});
    // From here on a close of the window no longer stops the run.
    control_.EnterInstall();
    if (KillProcessByPath(DeskProgram(AppDir))) {
        deskEnded_.store(true);
        if (options_.sleep) options_.sleep(1000);  // the desk saves its session as it ends
    }
    view_.SetProgress(80);
    const StagedInstall::Outcome outcome = install.Commit();
    view_.SetProgress(90);
    view_.SetProgress(100);
    // Done with the program folder: once the window shows the end, it may close.
    running_.store(false);
    if (outcome.recorded) {
        view_.AddLine(kUpdateDoneLine);
    } else {
        WriteLog("Exception:TDownloadThread: the update is installed but not recorded: " + outcome.notRecorded);
        view_.AddLine(kInstalledNotRecordedLine);
    }
    if (deskEnded_.load()) view_.SetReopenEnabled(true);
}

}  // namespace lingchuan
