// The desk on a real X display (Xvfb, no window manager), as the trader sees
// it: what the screen shows is grabbed and sampled.
//   - the first start without connection settings: the message box stands
//     in front of the main window (top-most on the server, and on the
//     screen), so the modal box is not hidden behind a window that ignores
//     every click;
//   - the windows' captions on the server are exactly their own, and the
//     boxes' buttons read Chinese;
//   - the skins colour the tree and the grids on the screen.
// Each test saves its screenshot beside the test program (x11-*.png).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/ports/x11_windows.h"
#include "core/testing/session_rig.h"
#include "desk/tests/message_boxes.h"
#include "desk/tests/running_desk.h"
#include "desk/tests/screen_checks.h"
#include "desk/tests/x11/x11_stacking.h"
#include "desk/tests/x11/xvfb_server.h"

namespace lingchuan {
namespace {

using testing::ButtonTexts;
using testing::VisibleBox;

// The caption the X server holds for a window (_NET_WM_NAME).
std::string ServerCaption(const QWidget& window) {
    return X11WindowCaption(window.winId()).value_or("<none>");
}

// The whole screen as the X server holds it, saved beside the test program.
QImage Screenshot(const char* name) {
    return testing::Screenshot(QStringLiteral("x11-%1.png").arg(QString::fromUtf8(name)));
}

// The colour covering most of a column of the screen, between two rows.
QString MostColour(const QImage& screen, int x, int top, int bottom) {
    std::map<QRgb, int> counts;
    for (int y = std::max(top, 0); y < std::min(bottom, screen.height()); ++y) ++counts[screen.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QString() : QColor(most->first).name();
}

// The colour the screen shows along the right end of a view's viewport.
QString ScreenBackground(const QImage& screen, QAbstractScrollArea* view) {
    const QWidget* viewport = view->viewport();
    const QPoint topRight = viewport->mapToGlobal(QPoint(viewport->width() - 4, 0));
    return MostColour(screen, topRight.x(), topRight.y(), topRight.y() + viewport->height());
}

using testing::ShownShare;

class DeskOnDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(desk_.Acquire());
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
    MainWindow& Window() { return desk_.Window(); }

    testing::RunningDesk desk_;
};

TEST_F(DeskOnDisplayTest, TheFirstStartsConnectionBoxStandsInFrontOfTheMainWindow) {
    // A new installation: no connection settings.
    StartDesk();
    const QString failed = QStringLiteral("连接失败，请检查连接配置是否正确！");
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = VisibleBox(Window(), failed)) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    const QImage screen = Screenshot("first-start");

    // Top-most of the desk's windows on the server...
    const std::vector<unsigned long> stacking = testing::ViewableTopLevelWindows();
    const auto topmost = std::find_if(stacking.begin(), stacking.end(), [&](unsigned long id) {
        return id == box->winId() || id == Window().winId();
    });
    ASSERT_NE(topmost, stacking.end());
    EXPECT_EQ(*topmost, box->winId()) << "the main window covers the box";
    // ...and what the screen shows where the box is.
    EXPECT_GT(ShownShare(screen, *box), 0.95);

    // The captions on the server are the windows' own; the button reads Chinese.
    EXPECT_EQ(ServerCaption(Window()), MainWindow::kTitle);
    EXPECT_EQ(ServerCaption(*box), MainWindow::kTitle);
    EXPECT_EQ(ButtonTexts(*box), QStringList{QStringLiteral("确定")});

    // Once it is answered the window takes clicks again.
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleBox(Window(), failed) == nullptr; }, 5000));
}

TEST_F(DeskOnDisplayTest, CaptionsAndButtonsAreTheDesksOwn) {
    testing::EditSysConfig([](TSysConfig& config) {
        testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
    });
    StartDesk();

    // "退出软件" asks under "提示" with 是 and 否.
    Window().findChild<QToolButton*>("btn_exit")->click();
    const QString question = QStringLiteral("真的要退出本系统吗？");
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = VisibleBox(Window(), question)) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    const QImage screen = Screenshot("question");
    EXPECT_GT(ShownShare(screen, *box), 0.95);
    EXPECT_EQ(ServerCaption(*box), "提示");
    EXPECT_EQ(ButtonTexts(*box), (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);

    // A settings dialog and a strategy dialog under their captions alone.
    Window().findChild<QToolButton*>("btn_systemConfig")->click();
    QDialog* settings = Window().findChild<QDialog*>("TTransForm");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    EXPECT_EQ(ServerCaption(*settings), "系统设置");
    settings->reject();
    desk_.Dialogs().OpenStrategy(desk_.Session(), 5, 1);  // 跟踪交易 / 跟踪卖出
    QDialog* trailing = Window().findChild<QDialog*>("TTrackSaleForm");
    ASSERT_NE(trailing, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(trailing));
    EXPECT_EQ(ServerCaption(*trailing), "跟踪卖出");
    Screenshot("dialog");
    trailing->reject();
}

TEST_F(DeskOnDisplayTest, TheSkinsColourTheTreeAndTheGridsOnTheScreen) {
    testing::EditSysConfig([](TSysConfig& config) {
        testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
        config.trans.colorPolicy = "1";
    });
    StartDesk();
    auto* tree = Window().findChild<QTreeWidget*>("operateTree");
    QTableView* monitor = Window().Grid(DeskGrid::kMonitor);
    const QString grey = LookOf(Skin::kGrayWhite).background.name();
    const QString steel = LookOf(Skin::kSteelBlue).background.name();

    QImage screen = Screenshot("skin-grey");
    EXPECT_EQ(ScreenBackground(screen, tree), grey);
    EXPECT_EQ(ScreenBackground(screen, monitor), grey);

    Window().findChild<QAction*>("N8")->trigger();
    screen = Screenshot("skin-steel");
    EXPECT_EQ(ScreenBackground(screen, tree), steel);
    EXPECT_EQ(ScreenBackground(screen, monitor), steel);

    // The other grids, each on its page.
    Window().findChild<QAction*>("N9")->trigger();
    for (const DeskGrid grid : {DeskGrid::kSubmit, DeskGrid::kCancel, DeskGrid::kHistory, DeskGrid::kPosition,
                                DeskGrid::kAccount}) {
        QTableView* view = Window().Grid(grid);
        auto* tabs = Window().findChild<QTabWidget*>("PageControl1");
        tabs->setCurrentWidget(view->parentWidget());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        EXPECT_EQ(ScreenBackground(Screenshot("skin-grid"), view), grey) << view->objectName().toStdString();
    }
}

}  // namespace
}  // namespace lingchuan
