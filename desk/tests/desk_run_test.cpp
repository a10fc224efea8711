// The desk wired to its session over fake gateways, on the offscreen
// platform: the window comes up connected-looking, states from the gateway
// threads reach the status bar, and the close question opens without
// holding anything up.
#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <thread>

#include "core/ports/message_pump.h"
#include "core/session/desk_session.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_quolink.h"
#include "core/testing/session_rig.h"
#include "core/testing/test_folders.h"
#include "desk/desk_app.h"
#include "desk/desk_run.h"
#include "platform/os/single_instance.h"
#include "platform/os/testing/fake_keep_awake.h"

namespace lingchuan {
namespace {

QStringList Headers(const QTableView* view) {
    QStringList headers;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        headers << view->model()->headerData(column, Qt::Horizontal).toString();
    return headers;
}

QMessageBox* OpenBox(QWidget& window) {
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        if (box->isVisible()) return box;
    }
    return nullptr;
}

class DeskRunTest : public ::testing::Test {
protected:
    DeskRunTest() : instance_(folders_.runtimeDir() / "lingchuan") {
        testing::EditSysConfig([](TSysConfig& config) {
            testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
            config.trans.optimize = "1";
        });
    }
    void SetUp() override { ASSERT_EQ(instance_.Acquire(), SingleInstance::Result::kFirst); }
    void TearDown() override { qApp->setStyleSheet({}); }

    testing::ScopedTestFolders folders_;
    SingleInstance instance_;
    testing::FakeOrdlink ordlink_;
    testing::FakeQuolink quolink_;
};

// Settings that cannot be read stop the start with the reason, at once.
TEST_F(DeskRunTest, ASettingsFileThatCannotBeReadStopsTheStartWithAReason) {
    const std::filesystem::path file = folders_.programDir() / "system.ini";
    const struct {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        c.make();
        DeskApp desk(instance_, std::make_unique<testing::FakeKeepAwake>());
        std::vector<std::string> told;
        const auto run = MakeDeskRun(desk, ordlink_.Api(), quolink_.Api(),
                                     [&](const std::string& text, const std::string&) { told.push_back(text); });
        EXPECT_EQ(run, nullptr);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].rfind(kCannotStartText, 0), 0u) << told[0];
        EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
    }
    std::filesystem::remove(file);
    DeskApp desk(instance_, std::make_unique<testing::FakeKeepAwake>());
    EXPECT_NE(MakeDeskRun(desk, ordlink_.Api(), quolink_.Api(), [](const std::string&, const std::string&) {}),
              nullptr);
}

TEST_F(DeskRunTest, TheWindowComesUpWithItsTabsHeadersTreeAndStatus) {
    DeskApp desk(instance_, std::make_unique<testing::FakeKeepAwake>());
    DeskRun run(desk, ordlink_.Api(), quolink_.Api());
    run.Start();
    MainWindow& window = desk.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.StatusText(), "，行情连接中... | 交易连接中...");
    EXPECT_TRUE(window.PriceMonitor()->isActive());
    auto* tabs = window.findChild<QTabWidget*>("PageControl1");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 7);
    const bool visible[] = {true, true, true, false, true, true, true};
    for (int tab = 0; tab < 7; ++tab) EXPECT_EQ(tabs->isTabVisible(tab), visible[tab]) << tab;
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Headers(window.findChild<QTableView*>("monitorGrid")),
              (QStringList{"编号", "交易类型", "合约代码", "合约名称", "交易数量", "当前价格", "交易策略"}));
    EXPECT_EQ(Headers(window.findChild<QTableView*>("accountGrid")).first(), "冻结的保证金");
    auto* tree = window.findChild<QTreeWidget*>("operateTree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 9);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());

    // The gateways answer on their own threads; the status bar follows on the main thread.
    std::thread gateway([this] {
        CThostFtdcRspUserLoginField answer{};
        quolink_.handlers().OnFrontConnected();
        quolink_.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
        ordlink_.handlers().OnFrontConnected();
        ordlink_.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
    });
    gateway.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.StatusText() == "，行情连接成功！ | 交易连接成功！"; }, 5000))
        << window.StatusText().toStdString();

    // "退出软件" asks in a window-modal box that holds nothing up: the event
    // loop, and with it the monitoring, goes on while it is open.
    window.findChild<QToolButton*>("btn_exit")->click();
    QMessageBox* box = OpenBox(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "真的要退出本系统吗？");
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    run.Session().OnTradeState(9);
    QTest::qWait(20);
    EXPECT_EQ(window.StatusText(), "，行情连接成功！");
    // A wait of the pass runs the event loop on the main thread.
    QTimer::singleShot(0, [&] { run.Session().OnTradeState(1); });
    DelayWithMessages(30);
    EXPECT_EQ(window.StatusText(), "，行情连接成功！ | 交易连接成功！");
    box->button(QMessageBox::No)->click();
    QTest::qWait(20);
    EXPECT_FALSE(run.Session().Closing());
    EXPECT_TRUE(window.isVisible());
}

// A refused quick order stays readable in a part of the status bar of its
// own: the connection states that follow show beside it; what the trader
// does next (a tool button, a tree node, a hot key) ends it, while a look at
// a task in the monitoring grid and the timers do not.
TEST_F(DeskRunTest, ARefusedQuickOrderStaysInTheStatusBarUntilTheTradersNextAction) {
    DeskApp desk(instance_, std::make_unique<testing::FakeKeepAwake>());
    DeskRun run(desk, ordlink_.Api(), quolink_.Api());
    run.Start();
    MainWindow& window = desk.Window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString refused = QStringLiteral("快速买入未下单：交易未连接！");
    const auto refuse = [&] {
        QTest::keyClick(&window, Qt::Key_F11, Qt::ControlModifier);
        ASSERT_EQ(window.StatusNote(), refused);
    };

    refuse();
    // The trade client logs in a moment later: the connection shows beside the note.
    run.Session().OnMdState(1);
    run.Session().OnTradeState(0);
    EXPECT_EQ(window.StatusText(), "，行情连接成功！ | 交易连接中...");
    EXPECT_EQ(window.StatusNote(), refused);
    for (QTimer* timer : {window.PriceMonitor(), window.SystemTimer(), window.DameonTimer()})
        ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    QTableView* monitor = window.Grid(DeskGrid::kMonitor);
    QTest::mouseClick(monitor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window.StatusNote(), refused);

    // A button of the tool bar: "帮助信息".
    window.findChild<QToolButton*>("btn_help")->click();
    EXPECT_EQ(window.StatusNote(), "");

    // A node of the task tree: "波段交易" / "低位买入".
    refuse();
    auto* tree = window.findChild<QTreeWidget*>("operateTree");
    QTreeWidgetItem* lowBuy = tree->topLevelItem(3)->child(0);
    tree->setCurrentItem(lowBuy);
    emit tree->itemClicked(lowBuy, 0);
    EXPECT_EQ(window.StatusNote(), "");

    // The next hot key: refused again, the new note; ordered, none.
    refuse();
    QTest::keyClick(&window, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(window.StatusNote(), QStringLiteral("快速卖出未下单：交易未连接！"));
}

}  // namespace
}  // namespace lingchuan
