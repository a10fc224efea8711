#pragma once
// Keep-awake over D-Bus: each poke calls the desktop's screen saver
// (org.freedesktop.ScreenSaver SimulateUserActivity on the session bus), and
// the first poke also takes an idle inhibitor from logind
// (org.freedesktop.login1 Inhibit "idle" on the system bus), held until this
// object goes. Every call is asynchronous, so a slow or missing service
// never holds the desk up; where a bus is missing, its part does nothing.
#include <QDBusConnection>
#include <QObject>

#include "platform/os/keep_awake.h"

namespace lingchuan {

class DbusKeepAwake final : public QObject, public KeepAwake {
public:
    // The desktop's own buses.
    DbusKeepAwake();
    // Given buses (a private bus in tests); a bus that is not connected is skipped.
    DbusKeepAwake(QDBusConnection sessionBus, QDBusConnection systemBus);
    ~DbusKeepAwake() override;

    void Poke() override;
    std::string Describe() const override;

    // The inhibitor's file descriptor while logind's answer holds one, else -1.
    int InhibitorFd() const { return inhibitorFd_; }

private:
    void RequestInhibitor();

    QDBusConnection sessionBus_;
    QDBusConnection systemBus_;
    bool inhibitorRequested_ = false;
    int inhibitorFd_ = -1;
};

}  // namespace lingchuan
