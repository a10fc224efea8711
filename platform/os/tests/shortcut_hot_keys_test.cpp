/*
 * Tests ShortcutHotKeys by clicking keys into a shown, focused QLineEdit. Only Ctrl+F11 and
 * Ctrl+F12 reach the handler, presses built by code are refused, and Unregister stops delivery.
 * Each test builds its ShortcutHotKeys after SetUp, so the window already has focus when the first
 * key is sent.
 */
#include "platform/os/shortcut_hot_keys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace lingchuan {
namespace {

class ShortcutHotKeysTest : public ::testing::Test {
protected:
    // Keys go to the focused window, so it must be shown, active and exposed before a click means
    // anything; a window that never appears fails the fixture.
    void SetUp() override {
        window_.show();
        window_.activateWindow();
        window_.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    QLineEdit window_;
    std::vector<HotKey> seen_;
};

TEST_F(ShortcutHotKeysTest, CtrlF11AndCtrlF12AreCaughtAndConsumed) {
    ShortcutHotKeys keys([this](const HotKey& key) { seen_.push_back(key); });
    QTest::keyClick(&window_, Qt::Key_F11, Qt::ControlModifier);
    QTest::keyClick(&window_, Qt::Key_F12, Qt::ControlModifier);
    QTest::keyClick(&window_, Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&window_, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&window_, Qt::Key_F11);
    QTest::keyClick(&window_, Qt::Key_A, Qt::ControlModifier);
    // Keypad flag alone does not spoil it.
    QTest::keyClick(&window_, Qt::Key_F12, Qt::ControlModifier | Qt::KeypadModifier);
    // Three arrivals: the plain Ctrl+F11, the plain Ctrl+F12 and the keypad-flagged Ctrl+F12; the
    // Alt, Shift, lone F11 and Ctrl+A clicks are dropped.
    EXPECT_EQ(seen_, (std::vector<HotKey>{{kModControl, kVkF11}, {kModControl, kVkF12}, {kModControl, kVkF12}}));
}

TEST_F(ShortcutHotKeysTest, PressesMadeByCodeAreIgnored) {
    ShortcutHotKeys keys([this](const HotKey& key) { seen_.push_back(key); });
    // sendEvent hands a built event straight to the widget, and TranslateQtKey marks such an event
    // synthetic, as the last check shows, so the handler must not see it.
    QKeyEvent made(QEvent::KeyPress, Qt::Key_F11, Qt::ControlModifier);
    QCoreApplication::sendEvent(&window_, &made);
    EXPECT_TRUE(seen_.empty());
    EXPECT_TRUE(TranslateQtKey(made).synthetic);
}

TEST_F(ShortcutHotKeysTest, NothingArrivesAfterUnregister) {
    ShortcutHotKeys keys([this](const HotKey& key) { seen_.push_back(key); });
    keys.Unregister();
    QTest::keyClick(&window_, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(seen_.empty());
}

}  // namespace
}  // namespace lingchuan
