// The desk's dialogs wired to the running window on the offscreen platform:
// a node of the task tree and the quick buttons open their kind's strategy
// dialog, "修改" and "重新监控" open the selected task's dialog in its mode,
// a click in the monitoring grid fills and shows the row's detail page, and
// "检查更新" reports the server's answer through the main thread.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "core/dialogs/dialog_catalog.h"
#include "core/session/desk_session.h"
#include "core/session/detail_pages.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_tree_kinds.h"
#include "core/testing/dialog_rig.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_quolink.h"
#include "core/testing/local_http_server.h"
#include "core/testing/scripted_prompter.h"
#include "core/testing/session_rig.h"
#include "core/testing/test_folders.h"
#include "desk/desk_app.h"
#include "desk/desk_run.h"
#include "desk/detail_page_table.h"
#include "desk/dialogs/desk_dialog_set.h"
#include "platform/os/single_instance.h"
#include "platform/os/testing/fake_keep_awake.h"

namespace lingchuan {
namespace {

// A ProgramStarter that never starts a program: each Start call only adds one to starts and
// reports success. This lets the update check run its whole path while the test waits for starts
// to reach 1.
class NoProgram final : public ProgramStarter {
public:
    bool Start(const std::filesystem::path&, const std::vector<std::string>&) override {
        ++starts;
        return true;
    }
    int starts = 0;
};

// Builds the real main window with a DeskApp, drives it with a DeskRun over the fake order and
// quote gateways, and hangs the DeskDialogSet on that window. Tests then click real widgets and
// read back the strategy dialogs, their models and the scripted prompter.
class DeskDialogSetTest : public ::testing::Test {
protected:
    // folders_ is declared before instance_, so the test folders exist before the runtime path is
    // used. The system settings are edited here, before SetUp builds the desk and session that
    // read them.
    DeskDialogSetTest() : instance_(folders_.runtimeDir() / "lingchuan") {
        testing::EditSysConfig([](TSysConfig& config) {
            testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
            config.trans.defaultFloatPrice = "2";
        });
        testing::InstallDialogTestProducts();
    }
    // The order of construction matters: DeskRun needs the DeskApp, and the dialog set needs the
    // desk's window. The dialogs are handed to the run before Start, and the window must be
    // exposed before any test clicks on it.
    void SetUp() override {
        ASSERT_EQ(instance_.Acquire(), SingleInstance::Result::kFirst);
        desk_ = std::make_unique<DeskApp>(instance_, std::make_unique<testing::FakeKeepAwake>());
        run_ = std::make_unique<DeskRun>(*desk_, ordlink_.Api(), quolink_.Api());
        dialogs_ = std::make_unique<DeskDialogSet>(desk_->Window(), &prompter_, &starter_, UrlOpener{},
                                                   [this] { return "127.0.0.1:" + std::to_string(server_.port()); });
        run_->SetDialogs(dialogs_.get());
        run_->Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }
    // Message boxes still open are deleted first. The owners are then reset in the reverse order
    // of SetUp: the dialogs (built on the desk's window), then the run (which holds the desk),
    // then the desk. Clearing the application style sheet keeps a skin from carrying into the next
    // test.
    void TearDown() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget) != nullptr) delete widget;
        dialogs_.reset();
        run_.reset();
        desk_.reset();
        qApp->setStyleSheet({});
    }

    MainWindow& Window() { return desk_->Window(); }
    DeskSession& Session() { return run_->Session(); }
    StrategyDialogModel* Model(int kind) { return dialogs_->Strategies().models().Model(kind); }
    StrategyDialog* Dialog(int kind) { return dialogs_->Strategies().Dialog(kind); }
    // Clicks by object name through click(), so the button's clicked signal fires without mouse
    // geometry.
    void Click(const char* button) { Window().findChild<QAbstractButton*>(button)->click(); }

    // Scrolling first puts the item inside the viewport, so its visualItemRect centre is a point a
    // real click could hit. The click then goes through the tree's own mouse handling.
    void ClickNode(QTreeWidgetItem* item) {
        auto* tree = Window().findChild<QTreeWidget*>("operateTree");
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // Selects a data row (grid row) of a grid's view, as a click would.
    void SelectRow(DeskGrid grid, int row) { Window().Grid(grid)->selectRow(row - 1); }

    // A task as the dialogs leave it: in the session list and a row of the
    // monitoring grid (active) or of the cancelled grid (cancelled).
    TQelDataPtr AddTask(int kind, int status, const std::string& id) {
        auto task = std::make_shared<TQelData>();
        task->id = id;
        task->kind = kind;
        task->code = "cu1209";
        task->name = "沪铜1209";
        task->amount = 4;
        task->buyPrice = 3010;
        task->status = status;
        Session().MonitorList().push_back(task);
        // A kStatusActive task goes into the monitoring grid; every other status goes into the
        // cancelled grid.
        AppendTaskRow(status == kStatusActive ? Session().Models().monitorGrid : Session().Models().cancelGrid, *task);
        return task;
    }

    // The unique_ptr members come last, so every fake they use already exists when SetUp builds
    // them.
    testing::ScopedTestFolders folders_;
    SingleInstance instance_;
    testing::FakeOrdlink ordlink_;
    testing::FakeQuolink quolink_;
    testing::ScriptedPrompter prompter_;
    NoProgram starter_;
    testing::LocalHttpServer server_;
    std::unique_ptr<DeskApp> desk_;
    std::unique_ptr<DeskRun> run_;
    std::unique_ptr<DeskDialogSet> dialogs_;
};

// Walks every child node of the task tree. NewTaskKindOfNode(top, child) gives the kind that node
// must open. A new task shows up as an empty mode and an empty task id, and Cancel must hide the
// window-modal dialog again.
TEST_F(DeskDialogSetTest, ATreeNodeOpensItsKindsDialogForANewTask) {
    auto* tree = Window().findChild<QTreeWidget*>("operateTree");
    int opened = 0;
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        QTreeWidgetItem* node = tree->topLevelItem(top);
        for (int child = 0; child < node->childCount(); ++child) {
            const int kind = NewTaskKindOfNode(top, child);
            SCOPED_TRACE(node->child(child)->text(0).toStdString());
            ASSERT_NE(kind, 0);
            ClickNode(node->child(child));
            StrategyDialog* dialog = Dialog(kind);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            EXPECT_EQ(dialog->objectName().toStdString(), FindDialogLayout(kind)->className);
            EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
            EXPECT_EQ(Model(kind)->mode(), "");
            EXPECT_EQ(Model(kind)->taskId(), "");
            Model(kind)->Cancel();
            EXPECT_FALSE(dialog->isVisible());
            ++opened;
        }
    }
    // 15 is 3 children under the first branch plus 2 under each of the other six.
    EXPECT_EQ(opened, 15);  // every child node of the seven strategy branches

    // "定价买入" again opens the dialog again.
    ClickNode(tree->topLevelItem(0)->child(0));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Dialog(kFixedPriceBuy)));
    Model(kFixedPriceBuy)->Cancel();
    // No message was shown at any point while the dialogs opened and closed.
    EXPECT_TRUE(prompter_.entries().empty());
}

TEST_F(DeskDialogSetTest, TheQuickButtonsOpenTheQuickDialogs) {
    for (const auto& [button, kind] : {std::pair{"btn_quickBuy", kQuickBuy}, std::pair{"btn_quickSale", kQuickSale}}) {
        SCOPED_TRACE(button);
        Click(button);
        ASSERT_NE(Dialog(kind), nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Dialog(kind)));
        EXPECT_EQ(Dialog(kind)->objectName().toStdString(), FindDialogLayout(kind)->className);
        Model(kind)->Cancel();
    }
}

// The two active tasks become monitoring-grid rows 1 and 2, and the cancelled task becomes
// cancelled-grid row 1. So SelectRow(kMonitor, 2) selects view row 1, which is the fixed-price
// task.
TEST_F(DeskDialogSetTest, ModifyOpensTheSelectedMonitoredTaskAndRemonitorTheCancelledOne) {
    AddTask(kTrailingBuy, kStatusActive, "20260310001");
    const TQelDataPtr fixed = AddTask(kFixedPriceBuy, kStatusActive, "20260310002");
    const TQelDataPtr cancelled = AddTask(kFixedPriceBuy, kStatusCancelled, "20260310003");

    SelectRow(DeskGrid::kMonitor, 2);
    Click("btn_modify");
    StrategyDialog* dialog = Dialog(kFixedPriceBuy);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(Model(kFixedPriceBuy)->mode(), "modify");
    EXPECT_EQ(Model(kFixedPriceBuy)->taskId(), fixed->id);
    // buyPrice 3010 shows with three decimals as "3010.000", and amount 4 shows as "4".
    EXPECT_EQ(dialog->findChild<QLineEdit*>("edit_price")->text(), "3010.000");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("edit_amount")->text(), "4");
    Model(kFixedPriceBuy)->Cancel();

    // Cancelled-grid row 1 is the only cancelled task, so remonitoring opens the same fixed-price
    // dialog in "remonitoring" mode with that task's id.
    SelectRow(DeskGrid::kCancel, 1);
    Click("btn_remonitor");
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(Model(kFixedPriceBuy)->mode(), "remonitoring");
    EXPECT_EQ(Model(kFixedPriceBuy)->taskId(), cancelled->id);
    Model(kFixedPriceBuy)->Cancel();
    EXPECT_TRUE(prompter_.entries().empty());

    // Nothing selected: the message, and no dialog.
    Window().Grid(DeskGrid::kMonitor)->clearSelection();
    Click("btn_modify");
    Window().Grid(DeskGrid::kCancel)->clearSelection();
    Click("btn_remonitor");
    EXPECT_EQ(prompter_.messages(), (std::vector<std::string>{"请选择一行交易任务！", "请选择一行交易任务！"}));
    EXPECT_FALSE(dialog->isVisible());
}

// The first half checks that every label ComposeDetailPage fills for every page name exists in the
// window, because SetDetailValue reports false for an unknown label name. The second half clicks a
// grid row.
TEST_F(DeskDialogSetTest, EveryComposedValueHasItsLabelAndAClickedRowShowsItsPage) {
    ASSERT_EQ(DetailPageNames(), DetailPageCaptions());
    TQelData sample;
    sample.id = "20260310009";
    sample.code = "cu1209";
    for (const std::string& name : DetailPageNames()) {
        const std::optional<DetailPageValues> page = ComposeDetailPage(name, sample);
        ASSERT_TRUE(page.has_value()) << name;
        for (const DetailValue& value : page->values)
            EXPECT_TRUE(Window().SetDetailValue(QString::fromStdString(value.label), {})) << name << " " << value.label;
    }

    AddTask(kTrailingBuy, kStatusActive, "20260310001");
    AddTask(kFixedPriceBuy, kStatusActive, "20260310002");
    QTableView* grid = Window().Grid(DeskGrid::kMonitor);
    auto* pages = Window().findChild<QTabWidget*>("detailPages");
    // View row 1 is grid row 2, the fixed-price task. Clicking it shows only that kind's page,
    // index 3, and fills it from the task.
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(pages->isVisible());
    EXPECT_EQ(pages->currentIndex(), 3);
    for (int page = 0; page < pages->count(); ++page) EXPECT_EQ(pages->isTabVisible(page), page == 3) << page;
    EXPECT_EQ(pages->findChild<QLabel*>("lbl_transNo3")->text(), "20260310002");
    EXPECT_EQ(pages->findChild<QLabel*>("lbl_price3")->text(), "3010.000");
    EXPECT_EQ(pages->findChild<QLabel*>("lbl_amount3")->text(), "4");

    // An empty row hides every page.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(4, 0)).center());
    EXPECT_FALSE(pages->isVisible());
}

// The check runs off the main thread, so qWaitFor spins the event loop for up to 5000 ms until a
// result arrives. An answer of "0" yields the up-to-date message, and the request carries
// clientType, status and buildVersion=0.
TEST_F(DeskDialogSetTest, TheMenuCheckReportsTheServersAnswerWhileTheWindowRunsOn) {
    server_.Answer("/versionInfo.php", 200, "0");
    Window().findChild<QAction*>("menu_update")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompter_.entries().empty(); }, 5000));
    EXPECT_EQ(prompter_.messages(), std::vector<std::string>{"软件已经是最新版本，不需要更新！"});
    EXPECT_EQ(server_.requests(), std::vector<std::string>{"/versionInfo.php?clientType=4&status=1&buildVersion=0"});

    // Clearing the prompter makes the second check's single entry the only one counted.
    prompter_.Clear();
    server_.Answer("/versionInfo.php", 200, "1,x,2.1,3,pkg/new.zip");
    // Called directly, not through the menu. With this answer the test waits for one program start
    // through starter_ and one prompt captioned "更新提示".
    dialogs_->CheckUpdateAtStart();
    EXPECT_TRUE(QTest::qWaitFor([&] { return starter_.starts == 1; }, 5000));
    ASSERT_EQ(prompter_.entries().size(), 1u);
    EXPECT_EQ(prompter_.entries()[0].caption, "更新提示");
}

}  // namespace
}  // namespace lingchuan
