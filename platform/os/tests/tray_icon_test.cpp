/*
 * Checks which tray activations show the window, and that Add reports whether a notification area
 * exists, on a platform that normally has none.
 */
#include "platform/os/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace lingchuan {
namespace {

TEST(TrayIconTest, OnlyALeftClickShowsTheWindow) {
    EXPECT_TRUE(TrayIcon::ClickShowsWindow(QSystemTrayIcon::Trigger));
    EXPECT_TRUE(TrayIcon::ClickShowsWindow(QSystemTrayIcon::DoubleClick));
    EXPECT_FALSE(TrayIcon::ClickShowsWindow(QSystemTrayIcon::Context));
    EXPECT_FALSE(TrayIcon::ClickShowsWindow(QSystemTrayIcon::MiddleClick));
}

TEST(TrayIconTest, WithoutANotificationAreaNothingIsShown) {
    QMenu menu;
    TrayIcon tray(QIcon(), "翎川期货自动交易软件", &menu, [] {});
    // The offscreen platform has no notification area.
    EXPECT_EQ(tray.Add(), QSystemTrayIcon::isSystemTrayAvailable());
    tray.Remove();
    EXPECT_FALSE(tray.Shown());
}

}  // namespace
}  // namespace lingchuan
