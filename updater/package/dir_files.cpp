#include "updater/package/dir_files.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lingchuan {
namespace fs = std::filesystem;
namespace {

// The entries of the open folder `folderFd` (without "." and ".."); the
// descriptor stays open.
std::vector<std::string> EntriesOf(int folderFd) {
    std::vector<std::string> names;
    const int fd = ::dup(folderFd);
    if (fd < 0) return names;
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    return names;
}

// Every name is looked at without following it, and a sub-folder is opened
// with O_NOFOLLOW, so nothing outside the folder can be reached, not even
// through a link swapped in meanwhile.
void EmptyFolder(int folderFd) {
    for (const std::string& name : EntriesOf(folderFd)) {
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            const int sub = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) continue;
            EmptyFolder(sub);
            ::close(sub);
        } else {
            ::unlinkat(folderFd, name.c_str(), 0);
        }
    }
}

}  // namespace

bool DeleteDirFiles(const fs::path& dir) {
    // "update.d/" names what the link points to; the link itself is "update.d".
    const fs::path folder = dir.has_filename() ? dir : dir.parent_path();
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return true;
    if (S_ISLNK(info.st_mode)) {
        ::unlink(folder.c_str());
        return true;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    EmptyFolder(fd);
    ::close(fd);
    return true;
}

std::vector<std::string> ListDirFiles(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) return names;
    for (const fs::directory_entry& entry : it) {
        std::error_code ignored;
        if (entry.symlink_status(ignored).type() == fs::file_type::regular)
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lingchuan
