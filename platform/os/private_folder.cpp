/*
 * Makes and checks the desk's private folder with POSIX calls. The parent is vetted with stat, and
 * the folder is created with mode 0700 when it is missing. The folder is then vetted with lstat,
 * so a symbolic link in its place is reported rather than followed. The first failing check
 * returns its reason text.
 */
#include "platform/os/private_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/system_error_text.h"

namespace lingchuan {
namespace {

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
    // errno is saved before the string building below can change it.
    const int code = errno;
    return what + " " + path.string() + ": " + platform::SystemErrorText(code);
}

}  // namespace

std::string PreparePrivateFolder(const std::filesystem::path& folder) {
    const uid_t me = ::getuid();
    // A bare name such as "run" has an empty parent path, so the current folder is checked
    // instead.
    const std::filesystem::path parent = folder.parent_path().empty() ? "." : folder.parent_path();

    struct stat parentInfo {};
    if (::stat(parent.c_str(), &parentInfo) != 0) return SystemError("cannot read", parent);
    if (parentInfo.st_uid != me && parentInfo.st_uid != 0)
        return "folder " + parent.string() + " belongs to another user";
    // A parent writable by group or others passes only when it has the sticky bit, as /tmp with
    // mode 1777 does.
    if ((parentInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (parentInfo.st_mode & S_ISVTX) == 0)
        return "folder " + parent.string() + " can be changed by other users";

    // EEXIST is accepted because an existing folder is checked by the same steps below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return SystemError("cannot create", folder);

    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return SystemError("cannot read", folder);
    if (S_ISLNK(info.st_mode)) return "folder " + folder.string() + " is a symbolic link";
    if (!S_ISDIR(info.st_mode)) return folder.string() + " is not a folder";
    if (info.st_uid != me) return "folder " + folder.string() + " belongs to another user";
    // For example, mode 0755 has bits inside 077, so it is narrowed to 0700; a folder already at
    // 0700 is left alone.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return SystemError("cannot close", folder);
    return {};
}

}  // namespace lingchuan
