/*
 * Runs DbusKeepAwake against a private dbus-daemon that exports fake ScreenSaver and logind
 * objects, then checks the calls they receive and when the inhibitor is released. The logind fake
 * hands out a pipe's write end, so closing every copy of it shows as end of file on the read end.
 * A second test checks the object with unconnected buses, and the counting fake.
 */
#include "platform/os/dbus_keep_awake.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "platform/os/testing/fake_keep_awake.h"
#include "platform/os/tests/helper_process.h"

namespace lingchuan {

// The desktop's screen saver, as far as the desk talks to it.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Counts SimulateUserActivity calls as they arrive over the bus.
    int activity = 0;
public slots:
    void SimulateUserActivity() { ++activity; }
};

// logind's manager: hands out the write end of a pipe as the inhibitor, so
// the test sees on the read end when every copy of it has been closed.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    FakeLogind() {
        // On failure both ends become -1, so the destructor and DropWriteEnd skip them.
        if (::pipe2(pipe_, O_CLOEXEC) != 0) pipe_[0] = pipe_[1] = -1;
    }
    ~FakeLogind() override {
        for (int fd : pipe_) if (fd >= 0) ::close(fd);
    }
    int calls = 0;
    QString what;
    QString mode;
    int ReadEnd() const { return pipe_[0]; }
    void DropWriteEnd() {
        if (pipe_[1] >= 0) ::close(pipe_[1]);
        pipe_[1] = -1;
    }
public slots:
    // Records only the what and mode arguments, and returns the pipe's write end as the inhibitor;
    // the fake keeps its own end open until DropWriteEnd.
    QDBusUnixFileDescriptor Inhibit(const QString& inhibitWhat, const QString&, const QString&,
                                    const QString& inhibitMode) {
        ++calls;
        what = inhibitWhat;
        mode = inhibitMode;
        return QDBusUnixFileDescriptor(pipe_[1]);
    }

private:
    int pipe_[2];
};

namespace {

using testing::HelperProcess;

// True when every write end of the pipe is closed.
bool WriterGone(int readEnd) {
    // The zero timeout only checks what is ready now. A read that returns 0 means end of file, so
    // no writer is left; not ready, or a byte read, means a writer is still open.
    pollfd poll{readEnd, POLLIN, 0};
    if (::poll(&poll, 1, 0) <= 0) return false;
    char c;
    return ::read(readEnd, &c, 1) == 0;
}

TEST(DbusKeepAwakeTest, PokesTheScreenSaverAndHoldsOneIdleInhibitor) {
    // --print-address=1 writes the bus address to standard output; an empty first line is taken to
    // mean that the daemon is missing.
    HelperProcess bus("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (bus.FirstLine().isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
    const QString address = bus.FirstLine();

    QDBusConnection serviceSide = QDBusConnection::connectToBus(address, "keep-awake-services");
    ASSERT_TRUE(serviceSide.isConnected());
    FakeScreenSaver saver;
    FakeLogind logind;
    ASSERT_TRUE(serviceSide.registerService("org.freedesktop.ScreenSaver"));
    ASSERT_TRUE(serviceSide.registerService("org.freedesktop.login1"));
    ASSERT_TRUE(serviceSide.registerObject("/org/freedesktop/ScreenSaver", &saver, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceSide.registerObject("/org/freedesktop/login1", &logind, QDBusConnection::ExportAllSlots));

    {
        // One private bus plays both the session and the system bus.
        QDBusConnection client = QDBusConnection::connectToBus(address, "keep-awake-client");
        // The same connection serves as both the session and the system bus, so one daemon answers
        // both the screen saver and the logind calls.
        DbusKeepAwake awake(client, client);
        EXPECT_EQ(awake.Describe(),
                  "screen saver activity on the session bus + logind idle inhibitor on the system bus");
        awake.Poke();
        awake.Poke();
        awake.Poke();
        // Three pokes must reach the screen saver three times while logind sees one Inhibit call;
        // qWaitFor runs the event loop so that the asynchronous reply can arrive.
        EXPECT_TRUE(QTest::qWaitFor([&] { return saver.activity == 3 && awake.InhibitorFd() >= 0; }, 10000));
        EXPECT_EQ(logind.calls, 1);
        EXPECT_EQ(logind.what, "idle");
        EXPECT_EQ(logind.mode, "block");
        // Once the fake drops its end, the only writer left is the desk's duplicate, so the read
        // end must not report end of file yet.
        logind.DropWriteEnd();
        EXPECT_FALSE(WriterGone(logind.ReadEnd()));  // the desk still holds it
    }
    // Leaving the block destroyed awake, and its destructor closed the last write end.
    EXPECT_TRUE(WriterGone(logind.ReadEnd()));  // released with the keep-awake
    // Named connections stay registered until they are removed by name.
    QDBusConnection::disconnectFromBus("keep-awake-client");
    QDBusConnection::disconnectFromBus("keep-awake-services");
}

TEST(DbusKeepAwakeTest, WithoutABusNothingHappens) {
    // A path that cannot exist gives a connection that is not connected, so both buses are
    // skipped.
    QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "keep-awake-nobus");
    ASSERT_FALSE(none.isConnected());
    DbusKeepAwake awake(none, none);
    // A poke with no buses must return without making calls; Describe then falls back to its
    // no-D-Bus text, and no inhibitor is held.
    awake.Poke();
    EXPECT_EQ(awake.Describe(), "none (no D-Bus)");
    EXPECT_EQ(awake.InhibitorFd(), -1);
    QDBusConnection::disconnectFromBus("keep-awake-nobus");

    testing::FakeKeepAwake fake;
    fake.Poke();
    EXPECT_EQ(fake.Pokes(), 1);
}

}  // namespace
}  // namespace lingchuan

#include "dbus_keep_awake_test.moc"
