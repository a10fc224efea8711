#include "platform/os/single_instance.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/common/system_error_text.h"
#include "platform/os/private_folder.h"

namespace lingchuan {
namespace {

// Fills a local socket address; false when the path does not fit.
bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Result SingleInstance::Acquire() {
    if (lockFd_ >= 0) return Result::kFirst;
    error_ = PreparePrivateFolder(folder_);
    if (!error_.empty()) return Result::kFailed;

    const int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int cause = errno;
        error_ = "cannot open " + LockPath().string() + ": " + platform::SystemErrorText(cause);
        return Result::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            Knock();
            return Result::kAlreadyRunning;
        }
        error_ = "cannot lock " + LockPath().string() + ": " + platform::SystemErrorText(cause);
        return Result::kFailed;
    }
    lockFd_ = fd;
    // The holder's process id, for a person looking at the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    Listen();
    return Result::kFirst;
}

void SingleInstance::Listen() {
    sockaddr_un address{};
    if (!MakeAddress(SocketPath(), address)) return;  // the lock alone still decides
    // A socket file left by an ended run: we hold the lock, so it is stale.
    ::unlink(SocketPath().c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    listenFd_ = fd;
}

void SingleInstance::Knock() {
    sockaddr_un address{};
    if (!MakeAddress(SocketPath(), address)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Non-blocking throughout: a running desk that is busy must not hold up
    // the refused start; the knock is only a courtesy.
    static constexpr char kKnock[] = "knock\n";
    knocked_ = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
               ::send(fd, kKnock, sizeof kKnock - 1, MSG_NOSIGNAL) > 0;
    ::close(fd);
}

int SingleInstance::AcceptKnocks() {
    if (listenFd_ < 0) return 0;
    int count = 0;
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        static constexpr char kAnswer[] = "lingchuan\n";
        [[maybe_unused]] const ssize_t sent = ::send(fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
        ::close(fd);
        ++count;
    }
    return count;
}

void SingleInstance::Release() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        ::unlink(SocketPath().c_str());
    }
    if (lockFd_ >= 0) {
        // The lock file stays: removing it could let a start that opened it
        // just now lock an orphaned file beside a new one.
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

}  // namespace lingchuan
