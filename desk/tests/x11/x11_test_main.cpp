// GoogleTest main for the desk's tests on a real X display: each test
// program starts its own Xvfb (the display number it picks itself), runs the
// desk's Qt application on it as the program sets it up, and ends the server
// at the end. Without Xvfb the tests skip (HaveXvfb()); listing the tests
// needs no display.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "desk/desk_app.h"
#include "desk/tests/x11/xvfb_server.h"

// Qt's integration with an X11 desktop opens D-Bus connections of its own
// (accessibility, the desktop's services) whose libdbus buffers are still
// held when the program ends: not leaks of the desk's. Read only by
// LeakSanitizer, in the sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

bool g_haveXvfb = false;

bool Listing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    return false;
}

}  // namespace

namespace lingchuan::testing {
bool HaveXvfb() { return g_haveXvfb; }
}  // namespace lingchuan::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (Listing(argc, argv)) return RUN_ALL_TESTS();
    lingchuan::testing::XvfbServer server;
    g_haveXvfb = server.Start();
    if (g_haveXvfb) {
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        lingchuan::SetUpDeskApplication(app);
        result = RUN_ALL_TESTS();
    }
    return result;
}
