#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and a free port, for tests of the
// HTTP helpers, the update check and the updater. Each path answers with a
// set status and body, or hangs (accepts and never answers) to test the read
// time-out, or drips its body slowly to test the whole-request limit.
// Unknown paths answer 404.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lingchuan::testing {

class LocalHttpServer {
public:
    LocalHttpServer();   // listening when constructed
    ~LocalHttpServer();  // stops and closes every connection
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" + path
    std::string Url(const std::string& path) const;

    void Answer(const std::string& path, int status, std::string body);
    void Hang(const std::string& path);
    // Answers 200 with `body` and no Content-Length, one byte every
    // `interval` (the whole body at once for 0), then closes.
    void Drip(const std::string& path, std::string body, std::chrono::milliseconds interval);

    // The request targets received so far (path and query), in order.
    std::vector<std::string> requests() const;

private:
    struct Route {
        int status = 200;
        std::string body;
        bool hang = false;
        bool drip = false;
        std::chrono::milliseconds interval{0};
    };
    void Run();
    void Serve(int fd);
    void DripTo(int fd, const Route& route);

    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requests_;
    std::vector<int> hanging_;
    std::vector<std::thread> drips_;
    std::thread thread_;
};

}  // namespace lingchuan::testing
