// The desk on a desktop with a window manager (openbox) and a notification
// area (trayer), as the trader sees it. The window manager decides the
// stacking: a box that the manager does not know as a transient of the main
// window ends below it at the next click. Clicks here are real pointer
// clicks (XTEST), seen by the window manager first.
//   - a fresh installation's start box ("连接失败，...") is the top-most
//     window, stays so after clicks on the main window, and after the main
//     window was minimized to the tray and brought back by a click on the
//     tray icon: several starts in one test, since the fault was a race;
//   - a dialog, a box owned by a dialog and the exit question left open at
//     minimize come back with the main window, in front and not iconic; the
//     tray's "关闭" never opens a second exit question.
// Screenshots land beside the test program (wm-*.png).
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/session_rig.h"
#include "desk/tests/message_boxes.h"
#include "desk/tests/running_desk.h"
#include "desk/tests/screen_checks.h"
#include "desk/tests/wm/wm_display.h"
#include "desk/tests/x11/xvfb_server.h"

namespace lingchuan {
namespace {

using testing::VisibleBox;

const QString kConnectFailed = QStringLiteral("连接失败，请检查连接配置是否正确！");
const QString kCloseQuestion = QStringLiteral("真的要退出本系统吗？");

QImage Screenshot(const QString& name) { return testing::Screenshot(QStringLiteral("wm-%1.png").arg(name)); }

using testing::ShownShare;

// The topmost of `windows` in the window manager's stacking; 0 when none is managed.
unsigned long TopmostOf(const std::vector<const QWidget*>& windows) {
    for (unsigned long id : testing::ManagedStacking())
        for (const QWidget* window : windows)
            if (window->winId() == id) return id;
    return 0;
}

// The order of `windows` in the stacking, topmost first (managed ones only).
std::vector<unsigned long> StackOf(const std::vector<const QWidget*>& windows) {
    std::vector<unsigned long> order;
    for (unsigned long id : testing::ManagedStacking())
        for (const QWidget* window : windows)
            if (window->winId() == id) order.push_back(id);
    return order;
}

// The tray icon's own small window in the notification area.
QWidget* TrayIconWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 && widget->isVisible())
            return widget;
    return nullptr;
}

void ClickOn(const QWidget& widget, QPoint at) {
    const QPoint global = widget.mapToGlobal(at);
    testing::ClickAt(global.x(), global.y());
}

void ClickCentre(const QWidget& widget) { ClickOn(widget, widget.rect().center()); }

class DeskUnderWmTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::HaveXvfb()) GTEST_SKIP() << testing::NoDesktopReason();
        ASSERT_TRUE(testing::HaveDesktop()) << testing::NoDesktopReason();
        ASSERT_TRUE(desk_.Acquire());
        // An installation's data files and skins beside the program.
        desk_.Install(LINGCHUAN_DATA_FILES_DIR, {"products.dat", "stocks.dat"});
        desk_.Install(LINGCHUAN_SKIN_SOURCE_DIR, {"default.skn", "gray.skn"});
    }
    void TearDown() override {
        desk_.Stop();
        qApp->setStyleSheet({});
    }

    void StartDesk() {
        desk_.Start();
        ASSERT_TRUE(desk_.Exposed());
    }
    void StopDesk() {
        desk_.Stop();
        QTest::qWait(50);
    }
    MainWindow& Window() { return desk_.Window(); }

    // Minimizes the main window as its minimize box does: it goes to the tray.
    void MinimizeToTray() {
        testing::Iconify(Window().winId());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Window().isVisible(); }, 5000)) << "not hidden to the tray";
        QTest::qWait(200);
    }
    // A left click on the tray icon brings the desk back.
    void RestoreFromTray() {
        QWidget* icon = TrayIconWindow();
        ASSERT_NE(icon, nullptr) << "no tray icon";
        ClickCentre(*icon);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window().isVisible() && testing::InNormalState(Window().winId()); },
                                    5000))
            << "the tray click did not bring the window back";
        QTest::qWait(300);
    }
    // `front` is the top-most of `windows`, shown, and what the screen shows there.
    void ExpectInFront(QWidget& front, const std::vector<const QWidget*>& windows, const QString& shot) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return TopmostOf(windows) == front.winId(); }, 2000))
            << shot.toStdString() << ": not the top-most window";
        EXPECT_TRUE(testing::InNormalState(front.winId())) << shot.toStdString() << ": not shown (iconic?)";
        // The screen catches up with the stacking once the windows repainted.
        double shown = 0;
        const bool whole = QTest::qWaitFor([&] { return (shown = ShownShare(Screenshot(shot), front)) > 0.95; }, 3000);
        EXPECT_TRUE(whole) << shot.toStdString() << ": covered on the screen (" << shown << " shown)";
    }

    testing::RunningDesk desk_;
};

TEST_F(DeskUnderWmTest, TheStartBoxStaysInFrontAfterClicksAndATrayRestoreAtEveryStart) {
    // A fresh installation: no connection settings; minimizing goes to the tray.
    testing::EditSysConfig([](TSysConfig& config) { config.trans.minToTray = "1"; });
    constexpr int kStarts = 6;
    for (int start = 1; start <= kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        StartDesk();
        QMessageBox* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (box = VisibleBox(Window(), kConnectFailed)) != nullptr; }, 5000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        const std::vector<const QWidget*> windows{&Window(), box};
        ExpectInFront(*box, windows, QStringLiteral("start-%1").arg(start));

        // Clicks on the main window: the tree, the grid, the status bar.
        ClickOn(*Window().findChild<QTreeWidget*>("operateTree"), QPoint(30, 30));
        QTest::qWait(150);
        ClickCentre(*Window().Grid(DeskGrid::kMonitor));
        QTest::qWait(150);
        ClickOn(Window(), QPoint(Window().width() / 2, Window().height() - 8));
        ExpectInFront(*box, windows, QStringLiteral("start-%1-clicked").arg(start));

        MinimizeToTray();
        RestoreFromTray();
        ExpectInFront(*box, windows, QStringLiteral("start-%1-restored").arg(start));
        ClickCentre(*Window().Grid(DeskGrid::kMonitor));
        ExpectInFront(*box, windows, QStringLiteral("start-%1-restored-clicked").arg(start));

        // Answered, the box goes and the window takes clicks again.
        ClickCentre(*box->button(QMessageBox::Ok));
        EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleBox(Window(), kConnectFailed) == nullptr; }, 5000));
        StopDesk();
        if (HasFatalFailure()) return;
    }
}

TEST_F(DeskUnderWmTest, DialogsAndBoxesLeftOpenComeBackInFrontFromTheTray) {
    testing::EditSysConfig([](TSysConfig& config) {
        testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
        config.trans.minToTray = "1";
    });
    StartDesk();
    QTest::qWait(300);

    // 定价买入 left open at minimize.
    desk_.Dialogs().OpenStrategy(desk_.Session(), 0, 0);
    auto* dialog = Window().findChild<QDialog*>("TFixedPriceBuyForm");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    ExpectInFront(*dialog, {&Window(), dialog}, "dialog");
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        MinimizeToTray();
        RestoreFromTray();
        ExpectInFront(*dialog, {&Window(), dialog}, QStringLiteral("dialog-restored-%1").arg(round));
        ClickCentre(*Window().Grid(DeskGrid::kMonitor));
        ExpectInFront(*dialog, {&Window(), dialog}, QStringLiteral("dialog-restored-%1-clicked").arg(round));
    }

    // A box owned by the dialog: OK with an empty contract box.
    ClickCentre(*dialog->findChild<QPushButton*>("btn_ok"));
    QMessageBox* refusal = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (refusal = VisibleBox(*dialog)) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(refusal));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("box round " + std::to_string(round));
        MinimizeToTray();
        RestoreFromTray();
        ExpectInFront(*refusal, {&Window(), dialog, refusal}, QStringLiteral("dialog-box-restored-%1").arg(round));
        ClickCentre(*Window().Grid(DeskGrid::kMonitor));
        ExpectInFront(*refusal, {&Window(), dialog, refusal},
                      QStringLiteral("dialog-box-restored-%1-clicked").arg(round));
        const std::vector<unsigned long> order = StackOf({&Window(), dialog, refusal});
        EXPECT_EQ(order, (std::vector<unsigned long>{refusal->winId(), dialog->winId(), Window().winId()}));
    }
    ClickCentre(*refusal->button(QMessageBox::Ok));
    ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleBox(*dialog) == nullptr; }, 5000));
    dialog->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));

    // The exit question: one at a time, also from the tray's "关闭".
    Window().findChild<QToolButton*>("btn_exit")->click();
    QMessageBox* question = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (question = VisibleBox(Window(), kCloseQuestion)) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
    Window().TrayMenu()->findChild<QAction*>("menu_close")->trigger();
    Window().findChild<QToolButton*>("btn_exit")->click();
    QTest::qWait(300);
    int questions = 0;
    for (QMessageBox* box : Window().findChildren<QMessageBox*>())
        if (box->isVisible() && box->text() == kCloseQuestion) ++questions;
    EXPECT_EQ(questions, 1);
    MinimizeToTray();
    RestoreFromTray();
    ExpectInFront(*question, {&Window(), question}, "question-restored");
    ClickCentre(*Window().Grid(DeskGrid::kMonitor));
    ExpectInFront(*question, {&Window(), question}, "question-restored-clicked");
    ClickCentre(*question->button(QMessageBox::No));
    EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleBox(Window(), kCloseQuestion) == nullptr; }, 5000));
}

}  // namespace
}  // namespace lingchuan
