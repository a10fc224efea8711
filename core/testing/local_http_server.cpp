/*
 * Runs a one-thread HTTP server on the loopback address: the constructor binds a port the kernel
 * picks and starts Run, which accepts connections and serves them one at a time. Serve reads the
 * request head, records its target and looks up the route under the mutex; plain routes answer and
 * close at once, hung routes keep the socket open until destruction, and drip routes move to a
 * thread of their own. An eventfd is the stop signal: writing to it ends Run and cuts short any
 * drip wait, after which the destructor joins the threads and closes the held sockets.
 */
#include "core/testing/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lingchuan::testing {
namespace {

// Any other code gets the generic phrase "Status".
const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Loops because send may write only part of the data; MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE, and an error or zero return ends the send without reporting it.
void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (listenFd_ < 0 || wakeFd_ < 0) throw std::runtime_error("cannot make the test server's sockets");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // a free port
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    // getsockname has filled address with the port the kernel chose, in network byte order.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
    const std::uint64_t one = 1;
    if (::write(wakeFd_, &one, sizeof one) < 0) {
        // The thread then ends when the listening socket closes below.
    }
    thread_.join();
    for (std::thread& drip : drips_) drip.join();
    for (int fd : hanging_) ::close(fd);
    ::close(listenFd_);
    ::close(wakeFd_);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Answer(const std::string& path, int status, std::string body) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{status, std::move(body), false};
}

void LocalHttpServer::Hang(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{0, {}, true};
}

void LocalHttpServer::Drip(const std::string& path, std::string body, std::chrono::milliseconds interval) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{200, std::move(body), false, true, interval};
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalHttpServer::Run() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (::poll(fds, 2, -1) < 0) continue;
        // Any event on the eventfd ends the loop before accepting, so connections still waiting
        // are not served.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) Serve(fd);
    }
}

void LocalHttpServer::Serve(int fd) {
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the headers, until the peer closes, or until 64 KiB
    // have arrived; a request body is not read.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET <target> HTTP/1.1"
    const auto first = request.find(' ');
    // For "GET /update?v=2 HTTP/1.1" the target is "/update?v=2" and the path "/update"; a request
    // without two spaces gives an empty target.
    const auto second = first == std::string::npos ? std::string::npos : request.find(' ', first + 1);
    const std::string target =
        second == std::string::npos ? std::string() : request.substr(first + 1, second - first - 1);
    const std::string path = target.substr(0, target.find('?'));
    Route route{404, "not found", false};
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(target);
        if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
        // The hung socket stays open until the destructor closes it, so the client waits for its
        // own time-out.
        if (route.hang) {
            hanging_.push_back(fd);
            return;
        }
        if (route.drip) {
            // The route is copied into the thread, so a later Answer or Drip on the same path
            // leaves a drip in progress unchanged, and Run goes on accepting meanwhile.
            drips_.emplace_back([this, fd, route] { DripTo(fd, route); });
            return;
        }
    }
    SendAll(fd, "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
                    "\r\nContent-Length: " + std::to_string(route.body.size()) +
                    "\r\nConnection: close\r\n\r\n" + route.body);
    ::close(fd);
}

void LocalHttpServer::DripTo(int fd, const Route& route) {
    // With no Content-Length, closing the socket is what marks the end of the body.
    SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    if (route.interval.count() == 0) {
        SendAll(fd, route.body);
    } else {
        for (char byte : route.body) {
            if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) break;  // the client gave up
            // Wait the interval, or stop at once when the server goes.
            pollfd wake{wakeFd_, POLLIN, 0};
            // poll returns above 0 only when the eventfd was written, i.e. the server is being
            // destroyed; a timeout returns 0 and the next byte follows.
            if (::poll(&wake, 1, static_cast<int>(route.interval.count())) > 0) break;
        }
    }
    ::close(fd);
}

}  // namespace lingchuan::testing
