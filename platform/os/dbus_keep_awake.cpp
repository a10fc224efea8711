/*
 * Implements keep-awake over D-Bus. Each Poke sends a one-way SimulateUserActivity call on the
 * session bus and, once per object, starts an asynchronous logind Inhibit call. The reply callback
 * keeps a duplicated descriptor in inhibitorFd_, and the destructor closes it, which ends the
 * inhibition.
 */
#include "platform/os/dbus_keep_awake.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <fcntl.h>
#include <unistd.h>

namespace lingchuan {

DbusKeepAwake::DbusKeepAwake() : DbusKeepAwake(QDBusConnection::sessionBus(), QDBusConnection::systemBus()) {}

DbusKeepAwake::DbusKeepAwake(QDBusConnection sessionBus, QDBusConnection systemBus)
    : sessionBus_(std::move(sessionBus)), systemBus_(std::move(systemBus)) {}

DbusKeepAwake::~DbusKeepAwake() {
    if (inhibitorFd_ >= 0) ::close(inhibitorFd_);  // closing it ends the inhibition
}

void DbusKeepAwake::Poke() {
    if (sessionBus_.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
            "SimulateUserActivity");
        sessionBus_.send(call);  // no answer awaited
    }
    // inhibitorRequested_ is set first in RequestInhibitor, so the inhibitor is asked for only
    // once per object even when the system bus is down or the call fails, not on every poke.
    if (!inhibitorRequested_) RequestInhibitor();
}

void DbusKeepAwake::RequestInhibitor() {
    inhibitorRequested_ = true;
    if (!systemBus_.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "Inhibit");
    // The four arguments go in logind's order: what, who, why and mode; "block" holds idle off
    // until the returned descriptor is closed.
    call << QString("idle") << QString("翎川期货自动交易软件") << QString("monitoring trading tasks")
         << QString("block");
    // The watcher is parented to this object, and the connection uses this as its context. A reply
    // still pending when the object goes is dropped with it, so the lambda capturing this cannot
    // run afterwards.
    auto* watcher = new QDBusPendingCallWatcher(systemBus_.asyncCall(call), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = *done;
        // deleteLater, not delete, because the watcher is still in the middle of emitting
        // finished.
        done->deleteLater();
        if (reply.isError() || !reply.value().isValid()) return;
        // The reply's descriptor closes with the reply; keep our own copy.
        const int fd = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return;
        // Only one descriptor is held; a later reply would replace the earlier one and close it.
        if (inhibitorFd_ >= 0) ::close(inhibitorFd_);
        inhibitorFd_ = fd;
    });
}

// Reports which buses are connected, not whether the calls to them succeeded.
std::string DbusKeepAwake::Describe() const {
    std::string text;
    if (sessionBus_.isConnected()) text = "screen saver activity on the session bus";
    if (systemBus_.isConnected()) {
        if (!text.empty()) text += " + ";
        text += "logind idle inhibitor on the system bus";
    }
    return text.empty() ? "none (no D-Bus)" : text;
}

}  // namespace lingchuan
