/*
 * Runs one thread per API object that cycles through the registered fronts, connects, and serves
 * frames to the listener until the link is lost, then waits reconnectInterval and tries the next
 * front. Send may be called from any thread; sendMutex_ guards fd_ and lastSend_, so a request
 * never races the thread handing the socket over. Stopping raises stopping_ and signals the wake
 * event to cut short any poll. On exit the thread sets finished_ under stateMutex_ so Join callers
 * wake, and the object is not released until those callers have left their wait.
 */
#include "platform/ctp/front_connection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/ctp/front_address.h"

namespace lingchuan::ctp {

// Options are copied once here, so this connection keeps these values for its whole life.
FrontConnection::FrontConnection(Listener &listener, wire::Channel channel)
    : listener_(listener), channel_(channel), options_(GetApiOptions()) {}

FrontConnection::~FrontConnection() { Stop(); }

void FrontConnection::AddFront(std::string address) {
    std::lock_guard lock(frontsMutex_);
    fronts_.push_back(std::move(address));
}

void FrontConnection::Start() {
    std::lock_guard lock(stateMutex_);
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] { Run(); });
}

// The flag is set before the wake signal, so any poll it interrupts sees stopping_ when it
// rechecks. A thread cannot join itself, hence the IsOwnThread test.
void FrontConnection::Stop() {
    stopping_ = true;
    wake_.Signal();
    if (thread_.joinable() && !IsOwnThread()) thread_.join();
    WaitForJoinersToLeave();
}

// Returns at once if the thread never finished. Otherwise it waits until every Join caller has
// left.
void FrontConnection::WaitForJoinersToLeave() {
    std::unique_lock lock(stateMutex_);
    finishedCv_.wait(lock, [this] { return joiners_ == 0 || !finished_; });
}

// Only records afterExit and raises the flag. Run calls afterExit after its loop ends, so the
// callback that asked for the stop has already returned.
void FrontConnection::StopFromOwnThread(std::function<void()> afterExit) {
    afterExit_ = std::move(afterExit);
    stopping_ = true;
    wake_.Signal();
}

// joiners_ counts waiting callers so the owner is not destroyed while they still sleep on
// finishedCv_.
int FrontConnection::Join() {
    if (IsOwnThread()) return -1;
    std::unique_lock lock(stateMutex_);
    if (!started_) return -1;
    ++joiners_;
    finishedCv_.wait(lock, [this] { return finished_; });
    --joiners_;
    // Under the lock: once joiners_ is 0 the owner may be deleted right away.
    finishedCv_.notify_all();
    return 0;
}

bool FrontConnection::IsOwnThread() const { return threadId_.load() == std::this_thread::get_id(); }

int FrontConnection::Send(wire::MessageType type, const void *body, std::size_t size) {
    // Encoding happens before the lock, keeping the locked section to the socket write.
    const std::string frame = wire::EncodeFrame(type, body, size);
    std::lock_guard lock(sendMutex_);
    // fd_ is -1 between connections and after a failed write.
    if (fd_ < 0) return -1;
    if (!SendAll(fd_, frame.data(), frame.size(), options_.sendTimeout)) {
        // A frame may be half written: the stream is unusable. The thread sees
        // the shut-down socket and reports the loss.
        writeFailed_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        fd_ = -1;
        return -1;
    }
    // Only a successful write moves lastSend_, which postpones the next heartbeat by a full
    // heartbeatInterval.
    lastSend_ = SteadyClock::now();
    return 0;
}

bool FrontConnection::NextFront(std::string &address) {
    std::lock_guard lock(frontsMutex_);
    if (fronts_.empty()) return false;
    // Round robin: with fronts A and B, calls return A, B, A, and so on. A front added later joins
    // the rotation at once.
    address = fronts_[nextFront_ % fronts_.size()];
    ++nextFront_;
    return true;
}

void FrontConnection::WaitUnlessStopping(std::chrono::milliseconds wait) {
    const auto deadline = SteadyClock::now() + wait;
    while (!stopping_) {
        // The remaining time is recomputed after each wakeup, because poll can return early on a
        // signal or on the wake event.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return;
        pollfd pfd{wake_.fd(), POLLIN, 0};
        ::poll(&pfd, 1, static_cast<int>(left.count()));
    }
}

void FrontConnection::Run() {
    // Set first, so IsOwnThread is true inside every listener callback.
    threadId_ = std::this_thread::get_id();
    while (!stopping_) {
        std::string address;
        if (!NextFront(address)) {
            WaitUnlessStopping(options_.reconnectInterval);
            continue;
        }
        UniqueFd socket;
        // An unparsable address leaves the socket invalid and is treated like a failed connect.
        if (auto parsed = ParseFrontAddress(address)) {
            socket = ConnectTcp(*parsed, options_.connectTimeout, wake_.fd());
        }
        // Checked before using the socket, so a stop during the connect reports no connection.
        if (stopping_) break;
        if (!socket.valid()) {
            WaitUnlessStopping(options_.reconnectInterval);
            continue;
        }
        {
            std::lock_guard lock(sendMutex_);
            // Publishing fd_ together with a fresh lastSend_ and a cleared writeFailed_ lets the
            // first Send use this socket with no stale state.
            fd_ = socket.get();
            lastSend_ = SteadyClock::now();
            writeFailed_ = false;
        }
        // Runs before OnConnected, so handshake frames go out before anything the spi sends from
        // OnFrontConnected.
        listener_.OnTransportUp();
        int reason = 0;
        if (!stopping_) {
            listener_.OnConnected();
            reason = Serve(socket.get());
        }
        {
            std::lock_guard lock(sendMutex_);
            // fd_ is cleared before the socket is closed, so no Send can write to a closed or
            // reused descriptor.
            fd_ = -1;
        }
        socket.Reset();
        // A deliberate stop does not report OnDisconnected.
        if (stopping_) break;
        listener_.OnDisconnected(reason);
        WaitUnlessStopping(options_.reconnectInterval);
    }

    {
        std::lock_guard lock(stateMutex_);
        finished_ = true;
    }
    finishedCv_.notify_all();
    if (afterExit_) {
        // Released from inside a callback: nobody will join this thread, and
        // afterExit deletes the object that holds it.
        thread_.detach();
        WaitForJoinersToLeave();
        auto afterExit = std::move(afterExit_);
        afterExit();
    }
}

int FrontConnection::Serve(int fd) {
    wire::FrameDecoder decoder(channel_, wire::Side::kClient);
    wire::Frame frame;
    auto lastReceive = SteadyClock::now();
    // Starting one interval in the past means the first warning waits only for heartbeatWarning,
    // not for the repeat spacing.
    auto lastWarning = lastReceive - options_.heartbeatInterval;
    char buffer[64 * 1024];

    while (!stopping_) {
        if (writeFailed_) return kReasonWriteFailed;

        // Sleep until data arrives or the next heartbeat check is due.
        const auto now = SteadyClock::now();
        SteadyClock::time_point sendDue;
        {
            std::lock_guard lock(sendMutex_);
            sendDue = lastSend_ + options_.heartbeatInterval;
        }
        // With the defaults and the last frame at t=0, warnings fall at 15s, 20s, 25s and so on,
        // and the connection ends at 60s.
        const auto warnDue = std::max(lastReceive + options_.heartbeatWarning, lastWarning + options_.heartbeatInterval);
        const auto due = std::min({sendDue, warnDue, lastReceive + options_.heartbeatTimeout});
        // The extra millisecond keeps poll from waking just before a deadline and spinning; an
        // overdue deadline is clamped to 0.
        const auto waitMs = std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1);

        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(waitMs, 60'000)));
        // EINTR is handled like a timeout and the checks below still run.
        if (ready < 0 && errno != EINTR) return kReasonReadFailed;
        if (stopping_) return 0;
        // Clears a pending signal so the next poll blocks again.
        if (ready > 0 && (fds[1].revents & POLLIN)) wake_.Clear();

        // POLLHUP and POLLERR also lead to recv, so the loss shows up as 0 or as an error.
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t received = ::recv(fd, buffer, sizeof buffer, 0);
            // writeFailed_ tells a loss caused by Send's shutdown apart from one the reader saw
            // first.
            if (received == 0) return writeFailed_ ? kReasonWriteFailed : kReasonReadFailed;
            if (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return writeFailed_ ? kReasonWriteFailed : kReasonReadFailed;
            }
            // A frame can span several reads; the inner loop drains every complete frame now
            // buffered.
            if (received > 0) decoder.Append(buffer, static_cast<std::size_t>(received));
            for (;;) {
                const auto status = decoder.Next(frame);
                if (status == wire::FrameDecoder::Status::kNeedMore) break;
                if (status == wire::FrameDecoder::Status::kError) return kReasonBadMessage;
                // Any frame that passes the decoder, heartbeats included, counts as a sign of
                // life.
                lastReceive = SteadyClock::now();
                if (frame.type == wire::MessageType::kHeartbeat) continue;
                if (!listener_.OnFrame(frame)) return kReasonBadMessage;
                // A callback may have called StopFromOwnThread; no further frames are delivered
                // after that.
                if (stopping_) return 0;
            }
        }

        const auto later = SteadyClock::now();
        bool heartbeatDue;
        {
            std::lock_guard lock(sendMutex_);
            heartbeatDue = later - lastSend_ >= options_.heartbeatInterval;
        }
        // Send takes sendMutex_ itself, so the lock above is released first.
        if (heartbeatDue && Send(wire::MessageType::kHeartbeat, nullptr, 0) != 0) return kReasonHeartbeatSendFailed;

        const auto silence = later - lastReceive;
        if (silence >= options_.heartbeatTimeout) return kReasonHeartbeatTimeout;
        if (silence >= options_.heartbeatWarning && later - lastWarning >= options_.heartbeatInterval) {
            lastWarning = later;
            // The lapse is whole seconds, truncated: 15.9s of silence reports 15.
            listener_.OnHeartBeatWarning(
                static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(silence).count()));
        }
    }
    return 0;
}

}  // namespace lingchuan::ctp
