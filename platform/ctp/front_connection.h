#pragma once
// The connection of one API object to its front: a thread that connects to the
// registered front addresses in turn, reads and checks frames, keeps the
// heartbeats, and reconnects after a loss. Requests are written from any
// thread through Send.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ctp/api_options.h"
#include "platform/ctp/socket_util.h"
#include "platform/ctp/wire_frame.h"

namespace lingchuan::ctp {

// Reasons given to OnFrontDisconnected, as the vendor API numbers them.
inline constexpr int kReasonReadFailed = 0x1001;
inline constexpr int kReasonWriteFailed = 0x1002;
inline constexpr int kReasonHeartbeatTimeout = 0x2001;
inline constexpr int kReasonHeartbeatSendFailed = 0x2002;
inline constexpr int kReasonBadMessage = 0x2003;

class FrontConnection {
public:
    // Called on the connection's thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        // The socket is up; the first frames (the handshake) go out here.
        virtual void OnTransportUp() {}
        virtual void OnConnected() = 0;
        virtual void OnDisconnected(int reason) = 0;
        virtual void OnHeartBeatWarning(int lapseSeconds) = 0;
        // A checked frame from the front (heartbeats excluded); false when its
        // content is malformed, which ends the connection.
        virtual bool OnFrame(const wire::Frame &frame) = 0;
    };

    FrontConnection(Listener &listener, wire::Channel channel);
    ~FrontConnection();
    FrontConnection(const FrontConnection &) = delete;
    FrontConnection &operator=(const FrontConnection &) = delete;

    void AddFront(std::string address);
    // Starts the thread once; later calls do nothing.
    void Start();
    // Ends the thread and waits for it; not from the connection's own thread.
    void Stop();
    // From the connection's own thread (inside a callback): the thread ends
    // after the callback returns and then calls afterExit, its last act.
    void StopFromOwnThread(std::function<void()> afterExit);
    // Waits until the thread has ended: 0, or -1 when it never started or when
    // called from the connection's own thread.
    int Join();
    bool IsOwnThread() const;

    // Writes one frame: 0 when written to the socket, -1 when not connected or
    // the write failed (the connection is then dropped).
    int Send(wire::MessageType type, const void *body, std::size_t size);

private:
    using SteadyClock = std::chrono::steady_clock;

    void Run();
    // Serves one connection until it is lost (the reason) or the thread stops (0).
    int Serve(int fd);
    bool NextFront(std::string &address);
    void WaitUnlessStopping(std::chrono::milliseconds wait);
    void WaitForJoinersToLeave();

    Listener &listener_;
    const wire::Channel channel_;
    const ApiOptions options_;

    std::mutex frontsMutex_;
    std::vector<std::string> fronts_;
    std::size_t nextFront_ = 0;

    WakeEvent wake_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::atomic<std::thread::id> threadId_{};
    std::function<void()> afterExit_;  // touched only on the connection's thread

    std::mutex sendMutex_;
    int fd_ = -1;                    // guarded by sendMutex_; owned by the thread
    SteadyClock::time_point lastSend_;  // guarded by sendMutex_
    std::atomic<bool> writeFailed_{false};

    std::mutex stateMutex_;
    std::condition_variable finishedCv_;
    bool started_ = false;
    bool finished_ = false;
    int joiners_ = 0;  // callers inside Join; the owner is not deleted before they leave
};

}  // namespace lingchuan::ctp
