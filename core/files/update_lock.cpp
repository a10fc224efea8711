#include "core/files/update_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "core/text/errors.h"

namespace lingchuan {

std::optional<UpdateLock> UpdateLock::TryTake(const std::filesystem::path& programDir) {
    const std::filesystem::path file = programDir / kUpdateLockFile;
    // O_CLOEXEC: a desk started from the updater must not inherit the lock.
    // Read only: an flock needs no write access, so a lock file made by
    // another user serves as well.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) throw FileError("cannot open " + file.string() + ": " + std::strerror(errno));
    UpdateLock lock(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw FileError("cannot use " + file.string() + ": it is no regular file");
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return std::nullopt;
        throw FileError("cannot lock " + file.string() + ": " + std::strerror(errno));
    }
    return std::optional<UpdateLock>(std::move(lock));
}

UpdateLock::UpdateLock(UpdateLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UpdateLock& UpdateLock::operator=(UpdateLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

UpdateLock::~UpdateLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace lingchuan
