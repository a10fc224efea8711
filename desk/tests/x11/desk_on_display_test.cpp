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
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_quolink.h"
#include "core/testing/session_rig.h"
#include "core/testing/test_folders.h"
#include "desk/desk_app.h"
#include "desk/desk_run.h"
#include "desk/dialogs/desk_dialog_set.h"
#include "desk/tests/message_boxes.h"
#include "desk/tests/x11/x11_stacking.h"
#include "desk/tests/x11/xvfb_server.h"
#include "platform/os/single_instance.h"
#include "platform/os/testing/fake_keep_awake.h"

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
    QTest::qWait(200);  // let the server process what was asked of it
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(QStringLiteral("x11-%1.png").arg(QString::fromUtf8(name)));
    return image;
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

// How much of a window's own drawing the screen shows where the window is.
double ShownShare(const QImage& screen, QWidget& window) {
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    int same = 0;
    int all = 0;
    for (int y = 0; y < drawn.height(); y += 2) {
        for (int x = 0; x < drawn.width(); x += 2) {
            const QPoint at = origin + QPoint(x, y);
            if (!screen.rect().contains(at)) continue;
            ++all;
            if ((screen.pixel(at) & 0xFFFFFF) == (drawn.pixel(x, y) & 0xFFFFFF)) ++same;
        }
    }
    return all == 0 ? 0 : static_cast<double>(same) / all;
}

class DeskOnDisplayTest : public ::testing::Test {
protected:
    DeskOnDisplayTest() : instance_(folders_.runtimeDir() / "lingchuan") {}
    void SetUp() override {
        if (!testing::HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_EQ(instance_.Acquire(), SingleInstance::Result::kFirst);
        for (const char* skin : {"default.skn", "gray.skn"})
            std::filesystem::copy_file(std::filesystem::path(LINGCHUAN_SKIN_SOURCE_DIR) / skin,
                                       folders_.programDir() / skin);
    }
    void TearDown() override { qApp->setStyleSheet({}); }

    // The desk as the program starts it, over fake gateways.
    void StartDesk() {
        desk_ = std::make_unique<DeskApp>(instance_, std::make_unique<testing::FakeKeepAwake>());
        run_ = std::make_unique<DeskRun>(*desk_, ordlink_.Api(), quolink_.Api());
        dialogs_ = std::make_unique<DeskDialogSet>(desk_->Window());
        run_->SetDialogs(dialogs_.get());
        run_->Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk_->Window()));
    }
    MainWindow& Window() { return desk_->Window(); }

    testing::ScopedTestFolders folders_;
    SingleInstance instance_;
    testing::FakeOrdlink ordlink_;
    testing::FakeQuolink quolink_;
    std::unique_ptr<DeskApp> desk_;
    std::unique_ptr<DeskRun> run_;
    std::unique_ptr<DeskDialogSet> dialogs_;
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
    dialogs_->OpenStrategy(run_->Session(), 5, 1);  // 跟踪交易 / 跟踪卖出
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
