#pragma once
// One desk per user. The first start takes an exclusive lock on
// "lingchuan.lock" in a user-private folder and listens on the local socket
// "lingchuan.sock" beside it. A later start finds the lock taken and is
// refused; it knocks on the socket so that the running desk can note the
// refused start. The kernel drops the lock when its holder ends, however it
// ends, so the files left behind by a crashed run never block a start.
#include <filesystem>
#include <string>

namespace lingchuan {

class SingleInstance {
public:
    enum class Result { kFirst, kAlreadyRunning, kFailed };

    // `folder` is made private (PreparePrivateFolder) by Acquire.
    explicit SingleInstance(std::filesystem::path folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Tries to become the running instance. kFailed: the folder is unfit or
    // the lock file cannot be opened (Error() says why).
    Result Acquire();
    const std::string& Error() const { return error_; }

    // After kAlreadyRunning: whether the running instance's socket took the knock.
    bool Knocked() const { return knocked_; }

    // After kFirst: the listening socket (non-blocking), -1 when there is
    // none; the caller watches it and calls AcceptKnocks when it is readable.
    int ListenFd() const { return listenFd_; }
    // Accepts every waiting connection, answers each with "lingchuan\n" and
    // closes it; returns how many there were.
    int AcceptKnocks();

    // Gives the lock and the socket up (also done by the destructor).
    void Release();

    std::filesystem::path LockPath() const { return folder_ / "lingchuan.lock"; }
    std::filesystem::path SocketPath() const { return folder_ / "lingchuan.sock"; }

private:
    void Listen();
    void Knock();

    std::filesystem::path folder_;
    std::string error_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    bool knocked_ = false;
};

}  // namespace lingchuan
