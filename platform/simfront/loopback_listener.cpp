#include "platform/simfront/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "platform/common/system_error_text.h"
#include "platform/simfront/simfront_error.h"

namespace lingchuan::simfront {

ctp::UniqueFd ListenLoopback(std::uint16_t port, std::uint16_t &boundPort) {
    ctp::UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.valid()) throw SimFrontError("socket: " + platform::SystemErrorText(errno));
    const int one = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(fd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        // errno is saved first, because building the message could change it.
        const int cause = errno;
        throw SimFrontError("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + platform::SystemErrorText(cause));
    }
    if (::listen(fd.get(), 64) != 0) throw SimFrontError("listen: " + platform::SystemErrorText(errno));
    socklen_t length = sizeof address;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr *>(&address), &length);
    boundPort = ntohs(address.sin_port);
    return fd;
}

}  // namespace lingchuan::simfront
