/*
 * Gives the networking code an owning file-descriptor wrapper, an eventfd used to break a poll
 * from another thread, a TCP connect bounded by a deadline and by that wake descriptor, and a send
 * loop that waits for socket room up to a deadline. ConnectTcp tries each resolved address in turn
 * against one shared deadline. Both waiting helpers retry when interrupted and recompute the time
 * left.
 */
#include "platform/ctp/socket_util.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace lingchuan::ctp {

// The self-move guard matters: without it Reset would close the fd and then keep its now-closed
// number.
UniqueFd &UniqueFd::operator=(UniqueFd &&other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
}

int UniqueFd::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

// Closes whatever is held before taking the new value, so replacing one owned fd never leaks the
// old one.
void UniqueFd::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

// Non-blocking so that Clear on a zero counter returns at once instead of hanging the poll loop.
WakeEvent::WakeEvent() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (!fd_.valid()) throw std::runtime_error("eventfd failed");
}

// Adds 1 to the eventfd counter. Several signals before a Clear simply add up, and the fd stays
// readable.
void WakeEvent::Signal() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(fd_.get(), &one, sizeof one);
}

// A single 8-byte read returns the whole counter and resets it to zero, so one Clear undoes any
// number of Signals. On an empty counter the read fails with EAGAIN, which is ignored.
void WakeEvent::Clear() {
    std::uint64_t count = 0;
    [[maybe_unused]] auto read = ::read(fd_.get(), &count, sizeof count);
}

// If F_GETFL fails, the fd is left as it is.
void SetNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Turns off Nagle batching so small frames leave at once. A failure is ignored.
void SetNoDelay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because a negative poll timeout would wait forever. For example, a deadline
// already 30 ms past gives 0, so poll only checks and returns.
int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Finishes a non-blocking connect; true when it succeeded.
bool AwaitConnect(int fd, Clock::time_point deadline, int wakeFd) {
    // Loops only to retry after EINTR. A timeout or a readable wake fd both count as failure, and
    // the wake check comes before SO_ERROR, so a wake wins even if the connect had just completed.
    for (;;) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        if (wakeFd >= 0 && (fds[1].revents & POLLIN)) return false;
        int error = 0;
        socklen_t length = sizeof error;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
}

}  // namespace

// The deadline starts before the name lookup, but getaddrinfo itself is not bounded by it. The
// wake fd is never cleared here, so once it is readable every remaining address also fails at
// once. A failed socket closes when its UniqueFd leaves the loop body.
UniqueFd ConnectTcp(const FrontAddress &address, std::chrono::milliseconds timeout, int wakeFd) {
    const auto deadline = Clock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const std::string port = std::to_string(address.port);
    if (::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found) != 0) return {};

    UniqueFd result;
    for (addrinfo *ai = found; ai != nullptr && !result.valid(); ai = ai->ai_next) {
        UniqueFd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol));
        if (!fd.valid()) continue;
        int rc = ::connect(fd.get(), ai->ai_addr, ai->ai_addrlen);
        // A connect that returns 0 at once, which can happen on loopback, skips the wait below.
        if (rc != 0 && errno != EINPROGRESS) continue;
        if (rc != 0 && !AwaitConnect(fd.get(), deadline, wakeFd)) continue;
        SetNoDelay(fd.get());
        result = std::move(fd);
    }
    ::freeaddrinfo(found);
    return result;
}

// MSG_NOSIGNAL makes a closed peer show up as an error return instead of SIGPIPE. When this
// returns false, part of the data may already have been sent.
bool SendAll(int fd, const char *data, std::size_t size, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{fd, POLLOUT, 0};
            const int ready = ::poll(&pfd, 1, RemainingMs(deadline));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
            continue;
        }
        // A send of 0 bytes or any error other than EINTR or EAGAIN ends here.
        return false;
    }
    return true;
}

}  // namespace lingchuan::ctp
