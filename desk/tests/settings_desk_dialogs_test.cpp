// The settings dialogs plugged into the running desk: the main window's tool
// bar, menus and my-contract buttons open them through the session, over
// the session's own settings and grid, and the monitoring timer runs on
// while one is open.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/session/desk_session.h"
#include "core/tasks/my_watch.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_quolink.h"
#include "core/testing/session_rig.h"
#include "core/testing/test_folders.h"
#include "desk/desk_app.h"
#include "desk/desk_run.h"
#include "desk/dialogs/notice_form.h"
#include "desk/dialogs/settings_desk_dialogs.h"
#include "desk/dialogs/stock_form.h"
#include "desk/dialogs/trans_form.h"
#include "desk/dialogs/version_form.h"
#include "platform/os/single_instance.h"
#include "platform/os/testing/fake_keep_awake.h"

namespace lingchuan {
namespace {

// Returns the first visible box among the window's descendants in findChildren order, or null when
// none is showing.
QMessageBox* OpenBox(QWidget& window) {
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        if (box->isVisible()) return box;
    }
    return nullptr;
}

// The constructor edits the system config before any desk is built, so the desk starts with these
// logins and trade defaults. A cross time of 5 is what the first check later reads back.
class SettingsDeskDialogsTest : public ::testing::Test {
protected:
    SettingsDeskDialogsTest() : instance_(folders_.runtimeDir() / "lingchuan") {
        testing::EditSysConfig([](TSysConfig& config) {
            testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
            config.trans.defaultFloatPrice = "1";
            config.trans.defaultTrackPrice0 = "1";
            config.trans.defaultPopback = "1";
            config.trans.defaultTrackPrice = "1";
            config.trans.defaultFallback = "1";
            config.trans.defaultCrossTime = "5";
            config.trans.defaultPopback1 = "1";
            config.trans.defaultFallback1 = "1";
        });
    }
    // Fails the test at once unless this fixture is the lock's first holder in its own runtime
    // folder.
    void SetUp() override { ASSERT_EQ(instance_.Acquire(), SingleInstance::Result::kFirst); }
    // The application's style sheet and the global my-watch list outlive the desk, so both are
    // cleared before the next test.
    void TearDown() override {
        qApp->setStyleSheet({});
        ResetMyWatchForTesting();
    }

    // Must stay declared before instance_, whose initialiser reads folders_.runtimeDir(); members
    // are built in declaration order.
    testing::ScopedTestFolders folders_;
    SingleInstance instance_;
    testing::FakeOrdlink ordlink_;
    testing::FakeQuolink quolink_;
};

TEST_F(SettingsDeskDialogsTest, MainWindowOpensTheDialogsOverTheSessionsObjects) {
    DeskApp desk(instance_, std::make_unique<testing::FakeKeepAwake>());
    SettingsDeskDialogs dialogs(&desk.Window());
    // The dialogs exist before the run that receives them. Destruction goes in reverse, so the run
    // goes first, then the dialogs, then the desk.
    DeskRun run(desk, ordlink_.Api(), quolink_.Api(), &dialogs);
    run.Start();
    MainWindow& window = desk.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // "系统设置": window-modal over the main window, and the timers go on.
    window.findChild<QToolButton*>("btn_systemConfig")->click();
    TTransForm* trans = dialogs.TransForm();
    ASSERT_TRUE(trans->isVisible());
    EXPECT_EQ(trans->parentWidget(), &window);
    EXPECT_EQ(trans->windowModality(), Qt::WindowModal);
    // The click has already returned with the window-modal dialog open, and the price timer is
    // still active.
    EXPECT_TRUE(window.PriceMonitor()->isActive());
    EXPECT_EQ(trans->findChild<QLineEdit*>("edit_crossTime")->text(), "5");
    trans->findChild<QLineEdit*>("edit_crossTime")->setText("9");
    // OK closes the form and writes the edited value into the session's own config, as the next
    // checks show.
    trans->findChild<QPushButton*>("btn_ok")->click();
    EXPECT_FALSE(trans->isVisible());
    EXPECT_EQ(run.Session().SysConfig().trans.defaultCrossTime, "9");

    window.findChild<QAction*>("menu_version")->trigger();
    EXPECT_TRUE(dialogs.VersionForm()->isVisible());
    // Each form is closed before the next menu item is triggered.
    dialogs.VersionForm()->accept();
    window.findChild<QAction*>("menu_notice")->trigger();
    EXPECT_TRUE(dialogs.NoticeForm()->isVisible());
    dialogs.NoticeForm()->accept();

    // "增加" adds to the session's my-contract grid.
    window.findChild<QPushButton*>("btn_addmywatch")->click();
    TQelStockForm* stock = dialogs.StockForm();
    ASSERT_TRUE(stock->isVisible());
    stock->findChild<QLineEdit*>("edit_code")->setText("ag1212");
    stock->findChild<QLineEdit*>("edit_stname")->setText("白银1212");
    stock->findChild<QPushButton*>("btn_ok")->click();
    EXPECT_FALSE(stock->isVisible());
    // The grid row holds the code and the name as separate cells.
    EXPECT_EQ(desk.Models().mywatchGrid.Row(1), (std::vector<std::string>{"ag1212", "白银1212"}));
    // The global my-watch list keeps each contract as "code|name".
    EXPECT_EQ(GetMyWatch().items(), std::vector<std::string>{"ag1212|白银1212"});

    // "修改" with no row selected says so in a box that holds nothing up.
    window.findChild<QPushButton*>("btn_modmywatch")->click();
    // The click has returned while the box is still showing, so the box does not block.
    QMessageBox* box = OpenBox(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "请选择一个合约！");
    EXPECT_FALSE(stock->isVisible());
    // Accepted here, so no box remains open when the desk is torn down.
    box->accept();
}

}  // namespace
}  // namespace lingchuan
