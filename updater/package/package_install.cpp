#include "updater/package/package_install.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_descriptor.h"
#include "core/files/file_io.h"
#include "core/files/update_lock.h"
#include "core/text/text_util.h"
#include "updater/ini_writer.h"
#include "updater/update_files.h"

namespace lingchuan {
namespace fs = std::filesystem;
namespace {

bool KeptByTheUpdater(const std::string& name) {
    return name == "update.ini" || name == kUpdateLockFile || name.starts_with(kInstallStagePrefix);
}

// Copies `source` to the new file `target` with `mode`.
void CopyWithMode(const fs::path& source, const fs::path& target, unsigned mode) {
    const FileDescriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0) throw InstallError(ErrnoText("cannot read", source));
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) throw InstallError(ErrnoText("cannot stage", target));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw InstallError(ErrnoText("cannot read", source));
        }
        if (n == 0) break;
        WriteAll(out.get(), buffer, static_cast<std::size_t>(n), target);
    }
    // fchmod: the mode exactly, whatever the umask; never a set-id bit. The
    // stage flushes every file at once when it is sealed.
    if (::fchmod(out.get(), static_cast<mode_t>(mode & 0777)) != 0)
        throw InstallError(ErrnoText("cannot stage", target));
    if (::close(out.release()) != 0) throw InstallError(ErrnoText("cannot stage", target));
}

}  // namespace

StagedInstall::StagedInstall(const fs::path& workDir, const fs::path& programDir, const std::vector<PackageFile>& files,
                             const InstalledBuildRecord& record) {
    // Name order. A name given twice refuses the package: which of the two
    // would be installed is no choice to make quietly.
    std::map<std::string, unsigned> byName;
    for (const PackageFile& file : files) {
        if (KeptByTheUpdater(file.name))
            throw InstallError("the package holds " + file.name + ", which the updater keeps for itself");
        if (!byName.emplace(file.name, file.mode).second)
            throw InstallError("the package holds " + EscapeControlCharacters(file.name) + " twice");
    }
    stage_.emplace(InstallStage::Create(programDir));
    try {
        for (const auto& [name, mode] : byName) {
            CopyWithMode(workDir / name, stage_->NewFile(name), mode);
            stage_->Add(name);
        }
        // "update.ini" as it is with the new build, put in place after the
        // files: the folder never records a build it does not hold.
        const fs::path ini = stage_->NewFile("update.ini");
        const fs::path current = UpdateIniFile(programDir);
        std::error_code error;
        std::string text;
        if (fs::exists(fs::symlink_status(current, error))) text = ReadFileToString(current, kSettingsFileLimit);
        text = SetIniString(text, kUpdateSection, "buildVersion", std::to_string(record.build));
        text = SetIniString(text, kUpdateSection, "version", record.versionText);
        text = SetIniString(text, kUpdateSection, "updateTime", record.updateTime);
        WriteTextFile(ini, text, FileMode{0644, false});
        stage_->Add("update.ini", InstallStage::Kind::kBuildRecord);
        stage_->Seal();
    } catch (const std::exception& failure) {
        stage_->Remove();
        if (dynamic_cast<const InstallError*>(&failure) != nullptr) throw;
        throw InstallError(std::string("cannot stage the update: ") + failure.what());
    }
}

StagedInstall::~StagedInstall() {
    if (stage_ && !keep_) stage_->Remove();
}

StagedInstall::Outcome StagedInstall::Commit() {
    if (committed_) throw InstallError("the update was already installed");
    committed_ = true;
    // Whatever stops the renames halfway leaves the stage for the next run,
    // which finishes or undoes the install; only an install that is complete
    // or undone lets it go.
    keep_ = true;
    try {
        const InstallStage::PutInPlaceResult result = stage_->PutInPlace();
        keep_ = false;
        return Outcome{result.recorded, result.notRecorded};
    } catch (const InstallStuckError&) {
        throw;
    } catch (const InstallError&) {
        keep_ = false;  // undone
        throw;
    }
}

}  // namespace lingchuan
