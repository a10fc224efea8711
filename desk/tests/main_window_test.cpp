/*
 * Tests the main window on its own, built over a DeskModels instance with a RecordingHandler that
 * records each forwarded call as a string such as "OpenStrategy 0 2" or "ShowDetail 2". Each test
 * finds a widget by object name, acts on it by click, trigger or signal, and compares either the
 * widget's state or the calls recorded since the last Take. The checks cover the fixed layout
 * (caption, size, tool bar, tree, tabs, grid headers and row counts, detail pages), forwarding
 * from buttons, menus, timers and grid clicks, skin application and painting, the close decision
 * and the lack of a tray icon. Grid rows are numbered with row 0 as the header row, so view row n
 * is grid row n + 1.
 */
#include "desk/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "core/tasks/grid_rows.h"
#include "desk/desk_models.h"
#include "desk/tests/painted_colour.h"
#include "desk/tests/recording_handler.h"

namespace lingchuan {
namespace {

using testing::RecordingHandler;

// Reads each column's horizontal header text from the view's model, left to right.
QStringList Headers(const QTableView* view) {
    QStringList headers;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        headers << view->model()->headerData(column, Qt::Horizontal).toString();
    return headers;
}

class MainWindowTest : public ::testing::Test {
protected:
    // The handler is set before show(), so the first show reaches it; that is why "OnFirstShow" is
    // already recorded when a test starts.
    void SetUp() override {
        window_.SetHandler(&handler_);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    // Skins set the application-wide style sheet, so it is cleared after each test.
    void TearDown() override { qApp->setStyleSheet({}); }

    // Uses EXPECT rather than ASSERT, so a missing child fails the test but returns null and lets
    // the loop go on. Callers check for null before use.
    template <typename T>
    T* Find(const char* name) {
        T* child = window_.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QTableView* GridView(const char* name) { return Find<QTableView>(name); }
    // Needs exactly one item with that caption anywhere in the tree, and clicks its centre with
    // the mouse so the tree's own click handling runs.
    void ClickTree(const QString& caption) {
        auto* tree = Find<QTreeWidget>("operateTree");
        const auto items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        const QRect rect = tree->visualItemRect(items.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // One entry per tab of "PageControl1", true where the tab is visible.
    std::vector<bool> TabsVisible() {
        std::vector<bool> visible;
        auto* tabs = Find<QTabWidget>("PageControl1");
        for (int tab = 0; tab < tabs->count(); ++tab) visible.push_back(tabs->isTabVisible(tab));
        return visible;
    }

    // models_ is declared before window_ because the window is built over it.
    DeskModels models_;
    MainWindow window_{models_};
    RecordingHandler handler_;
};

// The height is 518 plus the menu bar, so 518 is the area below the menu. Equal minimum and
// maximum sizes, together with no maximize hint, make the size fixed.
TEST_F(MainWindowTest, ComesUpWithCaptionSizeToolBarAndStatusText) {
    EXPECT_EQ(window_.objectName(), "TMainForm");
    EXPECT_EQ(window_.windowTitle(), "翎川期货自动交易软件");
    EXPECT_EQ(window_.width(), 857);
    EXPECT_EQ(window_.height(), 518 + window_.menuBar()->height());
    EXPECT_EQ(window_.minimumSize(), window_.maximumSize());
    EXPECT_FALSE(window_.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Only the first show has reached the handler at this point.
    EXPECT_EQ(handler_.calls, (std::vector<std::string>{"OnFirstShow"}));

    const std::pair<const char*, const char*> buttons[] = {
        {"btn_connect", "连接下单软件"}, {"btn_connectConfig", "连接设置"}, {"btn_systemConfig", "系统设置"},
        {"btn_quickBuy", "快速买入"},    {"btn_quickSale", "快速卖出"},     {"btn_help", "帮助信息"},
        {"btn_exit", "退出软件"}};
    auto* bar = Find<QToolBar>("CoolBar1");
    for (const auto& [name, hint] : buttons) {
        auto* button = bar->findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint)) << name;
    }

    auto* status = Find<QStatusBar>("statusBar");
    // The status text is empty until it is set, and SetStatusText writes into the "statusText"
    // label of the status bar.
    EXPECT_EQ(window_.StatusText(), "");
    window_.SetStatusText("，行情连接中... | 交易连接中...");
    EXPECT_EQ(status->findChild<QLabel*>("statusText")->text(), "，行情连接中... | 交易连接中...");

    EXPECT_EQ(Find<QCheckBox>("cb_transMode")->text(), "自动下单");
    EXPECT_FALSE(window_.TransMode());
    EXPECT_EQ(Find<QLabel>("st_transactionRecord")->text(), "期货交易记录");
}

// Nine top nodes in a fixed order. Only nodes that have children must be expanded; "交易记录" and
// "我的合约" are leaves.
TEST_F(MainWindowTest, TreeHoldsTheTaskNodesExpandedAndReadOnly) {
    auto* tree = Find<QTreeWidget>("operateTree");
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    const std::vector<std::pair<QString, QStringList>> expected = {
        {"定价交易", {"定价买入", "定价卖出", "止盈止损"}}, {"定时交易", {"定时买入", "定时卖出"}},
        {"穿越交易", {"穿越买入", "穿越卖出"}},             {"波段交易", {"低位买入", "冲高卖出"}},
        {"分步交易", {"分步买入", "分步卖出"}},             {"跟踪交易", {"跟踪买入", "跟踪卖出"}},
        {"条件预警", {"预警买入", "预警卖出"}},             {"交易记录", {}},
        {"我的合约", {}}};
    ASSERT_EQ(tree->topLevelItemCount(), static_cast<int>(expected.size()));
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        const QTreeWidgetItem* item = tree->topLevelItem(top);
        EXPECT_EQ(item->text(0), expected[top].first);
        QStringList children;
        for (int child = 0; child < item->childCount(); ++child) children << item->child(child)->text(0);
        EXPECT_EQ(children, expected[top].second) << top;
        if (item->childCount() > 0) {
            EXPECT_TRUE(item->isExpanded()) << top;
        }
    }
}

// The "我的合约" tab (index 3) is hidden at start, and the first tab is current.
TEST_F(MainWindowTest, TabsAndGridsComeUpWithTheirHeadersAndRows) {
    auto* tabs = Find<QTabWidget>("PageControl1");
    QStringList captions;
    for (int tab = 0; tab < tabs->count(); ++tab) captions << tabs->tabText(tab);
    EXPECT_EQ(captions, QStringList({"监控中", "已提交", "已取消", "我的合约", "历史记录", "持仓", "资金"}));
    EXPECT_EQ(TabsVisible(), (std::vector<bool>{true, true, true, false, true, true, true}));
    EXPECT_EQ(tabs->currentIndex(), 0);

    const QStringList task = {"编号", "交易类型", "合约代码", "合约名称", "交易数量", "交易策略"};
    struct GridCase {
        const char* name;
        QStringList headers;
        int rows;  // data rows (without the header)
        bool wholeRows;
    };
    const GridCase grids[] = {
        {"monitorGrid", {"编号", "交易类型", "合约代码", "合约名称", "交易数量", "当前价格", "交易策略"}, 8, true},
        {"submitGrid", task, 17, true},
        {"cancelGrid", task, 16, true},
        {"mywatchGrid", {"合约代码", "合约名称"}, 17, true},
        {"historyGrid", task, 16, true},
        {"positionGrid",
         {"合约代码", "合约名称", "方向", "今日持仓", "多头冻结", "空头冻结", "开仓冻结金额", "开仓量", "平仓量", "持仓成本",
          "持仓盈亏"},
         12, false},
        {"accountGrid",
         {"冻结的保证金", "冻结的资金", "当前保证金总额", "持仓盈亏", "期货结算准备金", "可用资金", "可取资金",
          "质押金额", "交易所保证金"},
         12, false},
    };
    for (const auto& grid : grids) {
        QTableView* view = GridView(grid.name);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Headers(view), grid.headers) << grid.name;
        EXPECT_EQ(view->model()->rowCount(), grid.rows) << grid.name;
        EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers) << grid.name;
        // Every one of the seven grids has the same base colour, 216, 228, 248.
        EXPECT_EQ(view->palette().color(QPalette::Base), QColor(216, 228, 248)) << grid.name;
        // The five task and contract grids select whole rows in contiguous ranges. The position
        // and account grids select single cells.
        if (grid.wholeRows) {
            EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows) << grid.name;
            EXPECT_EQ(view->selectionMode(), QAbstractItemView::ContiguousSelection) << grid.name;
        } else {
            EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectItems) << grid.name;
        }
    }

    const std::pair<const char*, const char*> buttons[] = {
        {"btn_modify", "修改"},          {"btn_cancel", "取消"},          {"btn_cancelall", "全部取消"},
        {"btn_remonitor", "重新监控"},   {"btn_deleteselect", "删除选定"}, {"btn_deleteall", "删除全部"},
        {"btn_addmywatch", "增加"},      {"btn_modmywatch", "修改"},      {"btn_delmywatch", "删除"},
        {"btn_delHistory", "删除选定"},  {"btn_delHistoryAll", "删除所有"}, {"Button1", "刷新"},
        {"Button2", "刷新"}};
    for (const auto& [name, caption] : buttons) {
        auto* button = Find<QAbstractButton>(name);
        // Find has already flagged a missing button, so the caption check is skipped rather than
        // using a null pointer.
        if (button) {
            EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
        }
    }
}

// All 21 detail pages start hidden, both the tab widget itself and each of its tabs.
TEST_F(MainWindowTest, DetailPagesAreAllHiddenAtStartAndShowOnePageOnRequest) {
    auto* details = Find<QTabWidget>("detailPages");
    ASSERT_EQ(details->count(), 21);
    EXPECT_FALSE(details->isVisible());
    for (int tab = 0; tab < details->count(); ++tab) EXPECT_FALSE(details->isTabVisible(tab)) << tab;
    EXPECT_EQ(details->tabText(0), "跟踪卖出");
    EXPECT_EQ(details->tabText(18), "止盈止损");
    EXPECT_EQ(details->tabText(20), "紧盯卖出");

    // ShowOnlyPage works through the models: it shows the widget, makes page 3 current and leaves
    // only tab 3 visible.
    ShowOnlyPage(models_.detailPages, 3);
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(details->currentIndex(), 3);
    for (int tab = 0; tab < details->count(); ++tab) EXPECT_EQ(details->isTabVisible(tab), tab == 3) << tab;
    // SetDetailValue finds the label by object name and returns false when no label has that name.
    EXPECT_TRUE(window_.SetDetailValue("lbl_price3", "3500.000"));
    EXPECT_EQ(details->findChild<QLabel*>("lbl_price3")->text(), "3500.000");
    EXPECT_FALSE(window_.SetDetailValue("lbl_nothing", "x"));
    for (const char* label : {"lbl_latestZsPrice", "lbl_trackPrice0", "lbl_transNo11", "lbl_transAmount18",
                              "lbl_condition21", "lbl_saleCondition8"})
        EXPECT_NE(details->findChild<QLabel*>(label), nullptr) << label;

    HideAllPages(models_.detailPages);
    EXPECT_FALSE(details->isVisible());
}

// Leaf top nodes switch tab sets: "我的合约" shows only tab 3, while "交易记录" restores the start set
// with tab 0 current. A top node that has children records nothing. Child nodes forward
// OpenStrategy with top and child index; for example, "止盈止损" is child 2 of top 0, giving
// "OpenStrategy 0 2", and "预警卖出" is child 1 of top 6.
TEST_F(MainWindowTest, LeafTreeNodesChooseTabSetsAndBuyOrSaleNodesOpenTheirStrategy) {
    handler_.Take();
    ClickTree("我的合约");
    EXPECT_EQ(TabsVisible(), (std::vector<bool>{false, false, false, true, false, false, false}));
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentIndex(), 3);
    ClickTree("交易记录");
    EXPECT_EQ(TabsVisible(), (std::vector<bool>{true, true, true, false, true, true, true}));
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentIndex(), 0);
    ClickTree("定价交易");  // another top node: nothing
    EXPECT_TRUE(handler_.calls.empty());

    ClickTree("止盈止损");
    ClickTree("预警卖出");
    ClickTree("低位买入");
    ClickTree("止盈止损");  // again: opens again
    EXPECT_EQ(handler_.Take(), (std::vector<std::string>{"OpenStrategy 0 2", "OpenStrategy 6 1", "OpenStrategy 3 0",
                                                          "OpenStrategy 0 2"}));
}

// Each button forwards exactly one call.
TEST_F(MainWindowTest, ButtonsAndMenusForwardToTheHandler) {
    handler_.Take();
    const std::pair<const char*, const char*> buttons[] = {
        {"btn_connect", "Connect"},
        {"btn_connectConfig", "ConnectConfig"},
        {"btn_systemConfig", "SystemConfig"},
        {"btn_quickBuy", "QuickBuy"},
        {"btn_quickSale", "QuickSale"},
        {"btn_help", "Help"},
        {"btn_exit", "Exit"},
        {"btn_modify", "ModifyTask"},
        {"btn_cancel", "CancelTask"},
        {"btn_cancelall", "CancelAllTasks"},
        {"btn_remonitor", "Remonitor"},
        {"btn_deleteselect", "DeleteSelectedCancelled"},
        {"btn_deleteall", "DeleteAllCancelled"},
        {"btn_addmywatch", "AddMyContract"},
        {"btn_modmywatch", "ModifyMyContract"},
        {"btn_delmywatch", "DeleteMyContract"},
        {"btn_delHistory", "DeleteSelectedHistory"},
        {"btn_delHistoryAll", "DeleteAllHistory"},
        {"Button1", "RefreshPositions"},
        {"Button2", "RefreshAccount"},
    };
    for (const auto& [name, call] : buttons) {
        auto* button = Find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(handler_.Take(), std::vector<std::string>{call}) << name;
    }

    // Menu items forward the same calls as the matching buttons. The tray's "menu_close" forwards
    // Exit just as "menu_exit" does.
    const std::tuple<const char*, const char*, const char*> actions[] = {
        {"menu_connect", "连接下单软件", "Connect"}, {"menu_exit", "退出系统", "Exit"},
        {"menu_clientConfig", "连接设置", "ConnectConfig"}, {"menu_systemConfig", "系统设置", "SystemConfig"},
        {"menu_notice", "注意事项", "Notice"},       {"menu_help", "帮助手册", "Help"},
        {"menu_version", "版本信息", "Version"},     {"menu_update", "检查更新", "CheckUpdate"},
        {"menu_close", "关闭", "Exit"}};
    for (const auto& [name, text, call] : actions) {
        auto* action = Find<QAction>(name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(text)) << name;
        action->trigger();
        EXPECT_EQ(handler_.Take(), std::vector<std::string>{call}) << name;
    }
    QStringList menus;
    for (QAction* menu : window_.menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, QStringList({"系统", "设置", "界面", "帮助"}));
    QStringList tray;
    for (QAction* item : Find<QMenu>("PopupMenu1")->actions()) tray << item->objectName() + "=" + item->text();
    EXPECT_EQ(tray, QStringList({"menu_open=打开", "menu_close=关闭"}));

    // The click ticks the box. SetTransMode(true) on an already-ticked box still reaches the
    // handler, so every set is forwarded, not only a change.
    Find<QCheckBox>("cb_transMode")->click();
    window_.SetTransMode(true);  // already ticked: heard all the same
    window_.SetTransMode(false);
    EXPECT_EQ(handler_.Take(), (std::vector<std::string>{"SetTransMode 1", "SetTransMode 1", "SetTransMode 0"}));
}

// The price timer starts stopped; the system and timeout timers start running. invokeMethod with a
// direct connection emits timeout at once, so the forwarded tick can be read without waiting out
// the interval.
TEST_F(MainWindowTest, TimersRunAsDesignedAndForwardTheirTicks) {
    struct TimerCase {
        const char* name;
        int interval;
        bool active;
        const char* call;
    };
    const TimerCase timers[] = {{"priceMonitor", 2000, false, "TracePrice"},
                                {"SystemTimer", 60000, true, "CheckSystem"},
                                {"DameonTimer", 20000, true, "TrackTimer"}};
    handler_.Take();
    for (const auto& timer : timers) {
        auto* object = Find<QTimer>(timer.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->interval(), timer.interval) << timer.name;
        EXPECT_EQ(object->isActive(), timer.active) << timer.name;
        ASSERT_TRUE(QMetaObject::invokeMethod(object, "timeout", Qt::DirectConnection));
        EXPECT_EQ(handler_.Take(), std::vector<std::string>{timer.call}) << timer.name;
    }
    // PriceMonitor returns the same timer object found by the name "priceMonitor".
    EXPECT_EQ(window_.PriceMonitor(), Find<QTimer>("priceMonitor"));
}

// The loop fills grid rows 1 up to RowCount minus 1, leaving no free data row; row 1 gets
// "2026121700" + "1" = "20261217001" and shows at view row 0. FirstFreeGridRow must then add a
// row: 16 data rows become 17, and the new row's third column is view index (16, 2).
TEST_F(MainWindowTest, GridsShowWhatTheCoreWritesAndTellTheSelection) {
    GridModel& cancel = models_.cancelGrid;
    QTableView* view = GridView("cancelGrid");
    for (int row = 1; row < cancel.RowCount(); ++row) cancel.SetRow(row, {"2026121700" + std::to_string(row), "定价买入"});
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "20261217001");
    // Every row taken: the next task grows the grid by one row.
    const int row = FirstFreeGridRow(cancel);
    cancel.SetRow(row, {"202612170099", "定价卖出", "rb2610"});
    EXPECT_EQ(view->model()->rowCount(), 17);
    EXPECT_EQ(view->model()->index(16, 2).data().toString(), "rb2610");

    // With nothing selected the top is 0. Selecting view row 1 and shift-clicking view row 3 gives
    // grid rows 2 to 4.
    EXPECT_EQ(window_.Selection(DeskGrid::kCancel).top, 0);
    view->selectRow(1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(view->model()->index(3, 0)).center());
    const RowRange range = window_.Selection(DeskGrid::kCancel);
    EXPECT_EQ(range.top, 2);
    EXPECT_EQ(range.bottom, 4);

    handler_.Take();
    // Grid row 2 shows at view row 1, and clicking any cell of it forwards the grid row number, 2.
    models_.monitorGrid.SetRow(2, {"202612170005", "定价买入"});
    QTableView* monitor = GridView("monitorGrid");
    QTest::mouseClick(monitor->viewport(), Qt::LeftButton, {}, monitor->visualRect(monitor->model()->index(1, 3)).center());
    EXPECT_EQ(handler_.Take(), std::vector<std::string>{"ShowDetail 2"});

    // The header row and the empty area below the last row hit no cell:
    // they show the header row (row 0), which hides the detail pages.
    QHeaderView* header = monitor->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(handler_.Take(), std::vector<std::string>{"ShowDetail 0"});
    const QRect last = monitor->visualRect(monitor->model()->index(monitor->model()->rowCount() - 1, 0));
    // The empty-area click needs space below the last row; without it the click would land on a
    // row.
    ASSERT_LT(last.bottom() + 5, monitor->viewport()->height()) << "no empty area below the rows";
    QTest::mouseClick(monitor->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 5));
    EXPECT_EQ(handler_.Take(), std::vector<std::string>{"ShowDetail 0"});
}

// Choosing a skin puts "√" after its menu text and removes it from the other. SkinChosen records
// gray white as 1 and steel blue as 0. The gray-white sheet is recognised by the text "灰白色".
TEST_F(MainWindowTest, SkinMenuAppliesTheSkinAndReportsTheChoice) {
    window_.ApplySkin(Skin::kSteelBlue, LINGCHUAN_SKIN_SOURCE_DIR);
    EXPECT_TRUE(qApp->styleSheet().contains("QToolBar"));
    handler_.Take();
    Find<QAction>("N9")->trigger();
    EXPECT_EQ(window_.CurrentSkin(), Skin::kGrayWhite);
    EXPECT_EQ(Find<QAction>("N8")->text(), "钢青色");
    EXPECT_EQ(Find<QAction>("N9")->text(), "灰白色√");
    EXPECT_TRUE(qApp->styleSheet().contains("灰白色"));
    Find<QAction>("N8")->trigger();
    EXPECT_EQ(Find<QAction>("N8")->text(), "钢青色√");
    EXPECT_EQ(Find<QAction>("N9")->text(), "灰白色");
    EXPECT_EQ(handler_.Take(), (std::vector<std::string>{"SkinChosen 1", "SkinChosen 0"}));

    // A program folder without skin files keeps the platform's look.
    window_.ApplySkin(Skin::kGrayWhite, "/nonexistent");
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// For each skin, the tree and each grid must paint the skin's background colour. Each tab is made
// visible and current in turn, so every grid gets a chance to be shown and painted. Ending on gray
// white checks the switch back from steel blue as well.
TEST_F(MainWindowTest, TheSkinsColourPaintsTheTreeAndTheSevenGrids) {
    const char* grids[] = {"monitorGrid", "submitGrid", "cancelGrid", "mywatchGrid",
                           "historyGrid", "positionGrid", "accountGrid"};
    auto* tabs = Find<QTabWidget>("PageControl1");
    for (const Skin skin : {Skin::kGrayWhite, Skin::kSteelBlue, Skin::kGrayWhite}) {
        window_.ApplySkin(skin, LINGCHUAN_SKIN_SOURCE_DIR);
        const QColor colour = LookOf(skin).background;
        EXPECT_EQ(testing::PaintedBackground(Find<QTreeWidget>("operateTree")), colour.name());
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setTabVisible(tab, true);
            tabs->setCurrentIndex(tab);
            for (const char* name : grids) {
                QTableView* grid = GridView(name);
                if (grid->isVisible()) {
                    EXPECT_EQ(testing::PaintedBackground(grid), colour.name()) << name;
                }
            }
        }
    }
}

// Every close attempt asks the handler. allowClose decides, and close() returns false while it is
// refused, leaving the window shown.
TEST_F(MainWindowTest, TheHandlerDecidesWhetherTheWindowCloses) {
    handler_.Take();
    handler_.allowClose = false;
    EXPECT_FALSE(window_.close());
    EXPECT_TRUE(window_.isVisible());
    handler_.allowClose = true;
    EXPECT_TRUE(window_.close());
    EXPECT_EQ(handler_.Take(), (std::vector<std::string>{"OnWindowClose", "OnWindowClose"}));
}

// With no tray icon added, minimizing must not hide the window. ShowFromTray still restores it
// from the minimized state.
TEST_F(MainWindowTest, WithoutANotificationAreaMinimizingKeepsTheWindow) {
    // The offscreen platform has no notification area.
    EXPECT_FALSE(window_.AddTrayIcon());
    window_.showMinimized();
    QTest::qWait(20);
    EXPECT_TRUE(window_.isVisible());
    window_.ShowFromTray();
    EXPECT_FALSE(window_.isMinimized());
    window_.RemoveTrayIcon();
}

// An empty or "0" policy gives steel blue, and any other value gives gray white. Each skin names
// its own .skn file.
TEST(SkinPolicyTest, EmptyOrZeroIsSteelBlueAnythingElseGrayWhite) {
    EXPECT_EQ(SkinForPolicy(""), Skin::kSteelBlue);
    EXPECT_EQ(SkinForPolicy("0"), Skin::kSteelBlue);
    EXPECT_EQ(SkinForPolicy("1"), Skin::kGrayWhite);
    EXPECT_EQ(SkinForPolicy("2"), Skin::kGrayWhite);
    EXPECT_STREQ(LookOf(Skin::kSteelBlue).file, "default.skn");
    EXPECT_STREQ(LookOf(Skin::kGrayWhite).file, "gray.skn");
}

}  // namespace
}  // namespace lingchuan
