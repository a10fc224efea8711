#include "updater/package/package_install.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "updater/package/dir_files.h"

namespace lingchuan {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

StagedInstall::StagedInstall(const fs::path& workDir, const fs::path& programDir) : programDir_(programDir) {
    std::string pattern = (programDir / ".update-install-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw InstallError(ErrnoText("cannot make a folder to stage the update in", programDir));
    stageDir_ = pattern;
    try {
        fs::create_directory(stageDir_ / "new");
        fs::create_directory(stageDir_ / "old");
        for (const std::string& name : ListDirFiles(workDir)) {
            File file;
            file.name = name;
            file.target = programDir / name;
            file.staged = stageDir_ / "new" / name;
            file.kept = stageDir_ / "old" / name;
            struct stat old {};
            unsigned mode = 0;
            if (::lstat(file.target.c_str(), &old) == 0) {
                if (!S_ISREG(old.st_mode)) throw InstallError("cannot replace " + file.target.string() + ": it is no file");
                file.hadOld = true;
                mode = old.st_mode & 07777;
            } else if (errno != ENOENT) {
                throw InstallError(ErrnoText("cannot look at", file.target));
            } else {
                struct stat source {};
                if (::stat((workDir / name).c_str(), &source) != 0)
                    throw InstallError(ErrnoText("cannot look at", workDir / name));
                mode = source.st_mode & 0777;
            }
            WriteTextFile(file.staged, ReadFileToString(workDir / name), mode);
            files_.push_back(std::move(file));
        }
    } catch (const std::exception& failure) {
        std::error_code ignored;
        fs::remove_all(stageDir_, ignored);
        if (dynamic_cast<const InstallError*>(&failure) != nullptr) throw;
        throw InstallError(std::string("cannot stage the update: ") + failure.what());
    }
}

StagedInstall::~StagedInstall() {
    std::error_code ignored;
    fs::remove_all(stageDir_, ignored);
}

void StagedInstall::Commit() {
    if (committed_) throw InstallError("the update was already installed");
    committed_ = true;
    for (File& file : files_) {
        std::string why;
        struct stat now {};
        const bool exists = ::lstat(file.target.c_str(), &now) == 0;
        if (exists != file.hadOld || (exists && !S_ISREG(now.st_mode))) {
            why = "cannot replace " + file.target.string() + ": it changed while the update was staged";
        } else if (file.hadOld) {
            // A hard link keeps the old file under its name until the rename
            // below replaces it in one step.
            if (::link(file.target.c_str(), file.kept.c_str()) == 0 ||
                ::rename(file.target.c_str(), file.kept.c_str()) == 0)
                file.keptAside = true;
            else
                why = ErrnoText("cannot keep", file.target);
        }
        if (why.empty()) {
            if (::rename(file.staged.c_str(), file.target.c_str()) == 0)
                file.placed = true;
            else
                why = ErrnoText("cannot replace", file.target);
        }
        if (!why.empty()) {
            RollBack(why);
            SyncFolder(programDir_);
            throw InstallError(why);
        }
    }
    SyncFolder(programDir_);
}

void StagedInstall::RollBack(std::string& why) {
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
        if (file->keptAside) {
            // Over the new file, or back to its name when it was moved aside.
            if (::rename(file->kept.c_str(), file->target.c_str()) != 0)
                why += "; " + ErrnoText("cannot put back", file->target);
        } else if (file->placed) {
            if (::unlink(file->target.c_str()) != 0) why += "; " + ErrnoText("cannot remove", file->target);
        }
    }
}

}  // namespace lingchuan
