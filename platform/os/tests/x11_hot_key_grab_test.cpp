/*
 * Runs X11HotKeyGrab against a private Xvfb server and types with xdotool, which sends key events
 * through XTEST like a real keyboard. The tests check that grabbed keys reach the handler, that a
 * second grab fails, and that Unregister gives the keys back. The fixture skips when either tool
 * is missing. The file also checks ChooseHotKeyPlan's choice for each Qt platform and that
 * SetUpHotKeys falls back to the application shortcut under the offscreen platform.
 */
#include "platform/os/x11_hot_key_grab.h"

#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/os/hot_key_setup.h"
#include "platform/os/tests/helper_process.h"

namespace lingchuan {
namespace {

using testing::HelperProcess;
using testing::RunToEnd;

// Types keys on the test's X server the way a keyboard would (XTEST).
bool Type(const QString& display, const QStringList& keys) {
    // The target server is chosen only through DISPLAY in xdotool's environment; --delay 20 puts
    // 20 ms between keys.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    return RunToEnd("xdotool", QStringList{"key", "--delay", "20"} + keys, environment);
}

class X11HotKeyGrabTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        // -displayfd 1 makes Xvfb pick a free display number and print it on stdout, which
        // HelperProcess reads as its first line; -nolisten tcp keeps the server on local sockets.
        server_ = std::make_unique<HelperProcess>(
            "Xvfb", QStringList{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        ASSERT_FALSE(server_->FirstLine().isEmpty()) << "Xvfb did not start";
        // The printed number becomes the display name: for example, "1" gives ":1".
        display_ = ":" + server_->FirstLine();
    }

    std::unique_ptr<HelperProcess> server_;
    QString display_;
};

TEST_F(X11HotKeyGrabTest, TypedCtrlF11AndCtrlF12ReachTheHandlerOnTheMainThread) {
    std::vector<HotKey> seen;
    std::string error;
    auto grab = X11HotKeyGrab::Open(display_.toStdString(),
                                    [&](const HotKey& key) { seen.push_back(key); }, &error);
    ASSERT_TRUE(grab) << error;
    EXPECT_EQ(grab->Mode(), "X11 key grab on " + display_.toStdString());

    // Presses that are not hot keys are not grabbed and never arrive; the
    // X server keeps the order, so they would have come before ctrl+F12.
    ASSERT_TRUE(Type(display_, {"ctrl+alt+F11", "F11", "ctrl+F11", "shift+ctrl+F12", "ctrl+F12"}));
    // The handler runs from the main thread's event loop, so qWaitFor must spin that loop until
    // both presses have arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2; }, 10000));
    EXPECT_EQ(seen, (std::vector<HotKey>{{kModControl, kVkF11}, {kModControl, kVkF12}}));

    // With Num Lock and Caps Lock on, the keys still work.
    seen.clear();
    // Num Lock and Caps Lock are switched off again at the end so the lock state does not carry
    // into later typing.
    ASSERT_TRUE(Type(display_, {"Num_Lock", "Caps_Lock", "ctrl+F12", "Caps_Lock", "Num_Lock"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 10000));
    EXPECT_EQ(seen, (std::vector<HotKey>{{kModControl, kVkF12}}));
}

TEST_F(X11HotKeyGrabTest, KeysHeldByAnotherProgramAreReportedAndGivenBackOnUnregister) {
    std::vector<HotKey> seen;
    std::string error;
    auto first = X11HotKeyGrab::Open(display_.toStdString(), [&](const HotKey& key) { seen.push_back(key); },
                                     &error);
    ASSERT_TRUE(first) << error;
    // The server refuses a second grab of the same keys, so Open returns null and names the
    // conflict in error.
    auto second = X11HotKeyGrab::Open(display_.toStdString(), [](const HotKey&) {}, &error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("another program holds"), std::string::npos) << error;

    first->Unregister();
    ASSERT_TRUE(Type(display_, {"ctrl+F11"}));
    // There is no condition to wait for, so a fixed 200 ms gives any late event time to arrive
    // before checking that none came.
    QTest::qWait(200);
    EXPECT_TRUE(seen.empty());
    // After Unregister the keys are free, so a new grab succeeds.
    auto third = X11HotKeyGrab::Open(display_.toStdString(), [](const HotKey&) {}, &error);
    EXPECT_TRUE(third) << error;
}

TEST(X11HotKeyGrabOpenTest, NoDisplayIsReported) {
    std::string error;
    // A display number with no server behind it, so XOpenDisplay fails.
    EXPECT_FALSE(X11HotKeyGrab::Open(":65000", [](const HotKey&) {}, &error));
    EXPECT_EQ(error, "no X11 display");
}

TEST(HotKeyPlanTest, GrabWhereX11IsShortcutElsewhere) {
    struct Case {
        const char* platform;
        const char* display;
        bool grab;
        bool shortcut;
    };
    const Case cases[] = {
        {"xcb", ":0", true, false},
        {"wayland", ":0", true, true},  // XWayland: X11 windows and our own
        {"wayland-egl", "", false, true},
        {"offscreen", ":0", false, true},
        {"minimal", "", false, true},
    };
    for (const auto& c : cases) {
        const HotKeyPlan plan = ChooseHotKeyPlan(c.platform, c.display);
        EXPECT_EQ(plan.x11Grab, c.grab) << c.platform;
        EXPECT_EQ(plan.shortcut, c.shortcut) << c.platform;
    }
}

TEST(HotKeyPlanTest, OffscreenSetUpUsesTheApplicationShortcut) {
    // Under the offscreen platform no X11 grab is planned, so the shortcut way is used; a second
    // Unregister call must also go through.
    auto keys = SetUpHotKeys([](const HotKey&) {});
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->Mode(), "application shortcut");
    keys->Unregister();
    keys->Unregister();
}

}  // namespace
}  // namespace lingchuan
