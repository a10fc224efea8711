/*
 * Carries SIGINT and SIGTERM into the Qt event loop through a socket pair. The handler sets an
 * atomic flag and writes one byte; a QSocketNotifier on the read end wakes the main thread, which
 * reads the byte and runs the close callback. StopSignalled can poll the flag at any time.
 */
#include "desk/stop_signals.h"

#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/files/logger.h"

namespace lingchuan {
namespace {

// Index 0 is read by the notifier on the main thread; index 1 is written by the signal handler.
int g_signalPipe[2] = {-1, -1};
std::atomic<bool> g_stopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnStopSignal(int) {
    const int savedErrno = errno;  // the interrupted code may be about to read it
    g_stopSignalled.store(true);
    const char byte = 1;
    // Never blocks (the write end is non-blocking): a full pipe holds a byte already.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void CloseOnStopSignals(QObject* context, std::function<void()> close) {
    // If the pair cannot be made, no handler is installed and both signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
    ::fcntl(g_signalPipe[1], F_SETFL, ::fcntl(g_signalPipe[1], F_GETFL) | O_NONBLOCK);
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [close = std::move(close)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
        WriteLog("stop signal: closing");
        close();
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignalled() { return g_stopSignalled.load(); }

}  // namespace lingchuan
