#include "desk/tests/x11/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <X11/Xlib.h>

extern char** environ;

namespace lingchuan::testing {

namespace {

// Whether a client can connect to the display.
bool Connects(const std::string& display) {
    ::Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) return false;
    XCloseDisplay(connection);
    return true;
}

}  // namespace

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    display_.clear();
}

bool XvfbServer::Start() {
    // Servers started at the same moment by other test programs may end up
    // with one display between them, and the loser ends after it announced
    // the number: a server is taken once a client connected to it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (StartOnce() && Connects(display_)) return true;
        Stop();
    }
    return false;
}

bool XvfbServer::StartOnce() {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(ends[1]);
    std::vector<std::string> words = {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        pid_ = -1;
        ::close(ends[0]);
        return false;
    }
    // The server writes its display number and a newline once it is ready.
    std::string number;
    pollfd wait{ends[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && ::poll(&wait, 1, 10000) > 0) {
        char chunk[16];
        const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
        if (got <= 0) break;
        number.append(chunk, static_cast<size_t>(got));
    }
    ::close(ends[0]);
    if (number.find('\n') == std::string::npos) return false;
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
}

}  // namespace lingchuan::testing
