// GoogleTest main for the desk's tests under a window manager: each test
// program starts its own Xvfb, the openbox window manager and the trayer
// panel (the notification area the tray icon goes to) on it, runs the desk's
// Qt application there as the program sets it up, and ends them at the end.
// Without Xvfb the tests skip; with Xvfb but without openbox or trayer they
// fail (scripts/install-deps installs all three).
#include <QApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desk/desk_app.h"
#include "desk/tests/wm/wm_display.h"
#include "desk/tests/x11/xvfb_server.h"

// As in the x11 tests: the D-Bus buffers of Qt's desktop integration.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

bool g_haveXvfb = false;
bool g_haveDesktop = false;

bool Listing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    return false;
}

template <class Ready>
bool WaitUntil(Ready ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ready();
}

}  // namespace

namespace lingchuan::testing {
bool HaveDesktop() { return g_haveDesktop; }
bool HaveXvfb() { return g_haveXvfb; }
}  // namespace lingchuan::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (Listing(argc, argv)) return RUN_ALL_TESTS();
    using lingchuan::testing::SetNoDesktopReason;
    std::unique_ptr<lingchuan::testing::XvfbServer> server;
    lingchuan::testing::DesktopProgram windowManager;
    lingchuan::testing::DesktopProgram tray;
    // A busy machine may keep a helper from coming up: each gets a few tries.
    const auto startUntil = [](lingchuan::testing::DesktopProgram& program, const std::vector<std::string>& words,
                               bool (*ready)()) {
        for (int attempt = 0; attempt < 3; ++attempt)
            if (program.Start(words) && WaitUntil(ready)) return true;
        return false;
    };
    // A desktop whose display the window manager cannot reach (a server that
    // went away under it) is begun again on a server of its own.
    for (int desktop = 0; desktop < 3 && !g_haveDesktop; ++desktop) {
        tray.Stop();
        windowManager.Stop();
        server = std::make_unique<lingchuan::testing::XvfbServer>();
        g_haveXvfb = server->Start();
        if (!g_haveXvfb) break;
        setenv("DISPLAY", server->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (!startUntil(windowManager, {"openbox", "--sm-disable"}, &lingchuan::testing::WindowManagerRunning)) {
            SetNoDesktopReason("openbox did not start on " + server->Display() +
                               " (scripts/install-deps installs it): " + windowManager.Output());
        } else if (!startUntil(tray,
                               {"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height",
                                "24", "--SetDockType", "true", "--transparent", "false"},
                               &lingchuan::testing::TrayRunning)) {
            SetNoDesktopReason("trayer did not start on " + server->Display() +
                               " (scripts/install-deps installs it): " + tray.Output());
        } else {
            g_haveDesktop = true;
        }
    }
    if (!g_haveXvfb) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        SetNoDesktopReason("Xvfb is not installed");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        lingchuan::SetUpDeskApplication(app);
        result = RUN_ALL_TESTS();
    }
    return result;
}
