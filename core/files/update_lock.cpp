#include "core/files/update_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "core/files/file_io.h"
#include "core/text/errors.h"

namespace lingchuan {

std::optional<UpdateLock> UpdateLock::TryTake(const std::filesystem::path& programDir) {
    const std::filesystem::path file = programDir / kUpdateLockFile;
    // O_CLOEXEC: a desk started from the updater must not inherit the lock.
    // Read only: an flock needs no write access, so a lock file made by
    // another user serves as well.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644));
    if (fd.get() < 0) throw ErrnoError("cannot open", file);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw FileError("cannot use " + file.string() + ": it is no regular file");
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return std::nullopt;
        throw ErrnoError("cannot lock", file);
    }
    return UpdateLock(std::move(fd));
}

}  // namespace lingchuan
