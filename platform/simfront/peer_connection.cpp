/*
 * Queues a peer's output and writes it to the socket. Write appends and flushes at once. Bytes the
 * socket will not take yet (EAGAIN) stay queued for later Flush calls. A backlog beyond 16 MiB, or
 * a send failure, closes the peer. Close shuts the socket down without releasing the descriptor.
 */
#include "platform/simfront/peer_connection.h"

#include <sys/socket.h>

#include <cerrno>

namespace lingchuan::simfront {
namespace {
constexpr std::size_t kMaxOutput = 16 * 1024 * 1024;
}

// Only trade and market-data peers get a frame decoder; control peers use the line buffer.
Peer::Peer(PeerKind kind, ctp::UniqueFd socketFd) : kind(kind), socket(std::move(socketFd)) {
    if (kind == PeerKind::kTrade) decoder.emplace(ctp::wire::Channel::kTrade, ctp::wire::Side::kFront);
    if (kind == PeerKind::kMarketData) decoder.emplace(ctp::wire::Channel::kMarketData, ctp::wire::Side::kFront);
}

void Peer::Write(const std::string &bytes) {
    if (closing) return;
    output += bytes;
    if (output.size() > kMaxOutput || !Flush()) Close();
}

bool Peer::Flush() {
    std::size_t written = 0;
    while (written < output.size()) {
        const ssize_t sent = ::send(socket.get(), output.data() + written, output.size() - written, MSG_NOSIGNAL);
        if (sent > 0) {
            written += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return false;
    }
    // Erased once after the loop, keeping whatever the socket refused for the next Flush.
    output.erase(0, written);
    return true;
}

void Peer::Close() {
    if (closing) return;
    closing = true;
    output.clear();
    ::shutdown(socket.get(), SHUT_RDWR);
}

}  // namespace lingchuan::simfront
