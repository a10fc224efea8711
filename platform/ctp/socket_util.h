#pragma once
// Small POSIX socket helpers shared by the API and simfront.
#include <chrono>
#include <cstddef>

#include "platform/ctp/front_address.h"

namespace lingchuan::ctp {

// Owns a file descriptor and closes it.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd &&other) noexcept : fd_(other.Release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept;
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Release();
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// An eventfd that wakes a poll() from another thread.
class WakeEvent {
public:
    WakeEvent();
    int fd() const { return fd_.get(); }
    void Signal();
    void Clear();

private:
    UniqueFd fd_;
};

void SetNonBlocking(int fd);
void SetNoDelay(int fd);

// Connects to the address, waiting at most `timeout`; gives up early when
// `wakeFd` becomes readable. Returns a non-blocking socket, or an invalid one.
UniqueFd ConnectTcp(const FrontAddress &address, std::chrono::milliseconds timeout, int wakeFd);

// Writes all bytes to a non-blocking socket, waiting at most `timeout` for room.
bool SendAll(int fd, const char *data, std::size_t size, std::chrono::milliseconds timeout);

}  // namespace lingchuan::ctp
