// Building the main window's widgets, menus and timers.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/engine/transaction_engine.h"
#include "core/tasks/task_grid.h"
#include "desk/desk_models.h"
#include "desk/detail_page_table.h"
#include "desk/grid_table_model.h"
#include "desk/main_window.h"
#include "desk/page_binder.h"
#include "desk/task_selection.h"
#include "desk/task_tree.h"

namespace lingchuan {
namespace {

// Every caption in this file passes through here, so the Chinese literals are read as UTF-8.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Adds a menu item with its caption and object name, and returns the action so the caller can
// connect its triggered signal.
QAction* AddAction(QMenu* menu, const char* name, const char* text) {
    QAction* action = menu->addAction(Text(text));
    action->setObjectName(name);
    return action;
}

// The widest text of the monitoring grid's "当前价格": the longest price a
// contract has (six digits and three decimals) with the mark of an order
// that could not go out after it.
QString WidestCurrentPrice() { return QStringLiteral("888888.888") + QString::fromUtf8(kUnsentMark.data(), kUnsentMark.size()); }

// Column widths in pixels; the last column takes the rest.
std::vector<int> ColumnWidths(DeskGrid grid) {
    // Widths for the leading columns only. For example, the monitoring grid sets columns 0 to 5 to
    // 96, 66, 66, 80, 60 and 80 pixels. The position and account grids set none, so they keep Qt's
    // defaults, and in every grid the last section stretches.
    switch (grid) {
        case DeskGrid::kMonitor: return {96, 66, 66, 80, 60, 80};
        case DeskGrid::kSubmit:
        case DeskGrid::kCancel:
        case DeskGrid::kHistory: return {96, 66, 66, 80, 60};
        case DeskGrid::kMyWatch: return {120};
        case DeskGrid::kPosition:
        case DeskGrid::kAccount: return {};
    }
    // The switch covers every enumerator, so this is reached only for a value outside the enum.
    return {};
}

// Maps a grid kind to the DeskModels member it shows. MakeGrid wraps the result in a
// GridTableModel, so the view reads the same GridModel object that the session fills.
GridModel& ModelOf(DeskModels& models, DeskGrid grid) {
    switch (grid) {
        case DeskGrid::kMonitor: return models.monitorGrid;
        case DeskGrid::kSubmit: return models.submitGrid;
        case DeskGrid::kCancel: return models.cancelGrid;
        case DeskGrid::kMyWatch: return models.mywatchGrid;
        case DeskGrid::kHistory: return models.historyGrid;
        case DeskGrid::kPosition: return models.positionGrid;
        case DeskGrid::kAccount: return models.accountGrid;
    }
    // Only a value outside the enum falls through to here, and it gets the monitoring grid's
    // model.
    return models.monitorGrid;
}

}  // namespace

// Builds a fixed tool bar: it cannot be moved, floated or hidden. Each button's caption doubles as
// its tooltip.
void MainWindow::BuildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName("CoolBar1");
    bar->setMovable(false);
    bar->setFloatable(false);
    // With the toggle action disabled, the main window's context menu cannot hide the tool bar.
    bar->toggleViewAction()->setEnabled(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, bar);

    // One row per button: object name, caption, standard icon, and the handler method its click
    // should reach.
    struct Button {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
        void (MainWindowHandler::*method)();
    };
    const Button buttons[] = {
        {"btn_connect", "连接下单软件", QStyle::SP_DriveNetIcon, &MainWindowHandler::Connect},
        {"btn_connectConfig", "连接设置", QStyle::SP_FileDialogDetailedView, &MainWindowHandler::ConnectConfig},
        {"btn_systemConfig", "系统设置", QStyle::SP_ComputerIcon, &MainWindowHandler::SystemConfig},
        {"btn_quickBuy", "快速买入", QStyle::SP_ArrowUp, &MainWindowHandler::QuickBuy},
        {"btn_quickSale", "快速卖出", QStyle::SP_ArrowDown, &MainWindowHandler::QuickSale},
        {"btn_help", "帮助信息", QStyle::SP_DialogHelpButton, &MainWindowHandler::Help},
        {"btn_exit", "退出软件", QStyle::SP_DialogCloseButton, &MainWindowHandler::Exit},
    };
    for (const auto& form : buttons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(form.name);
        button->setToolTip(Text(form.hint));
        button->setText(Text(form.hint));
        button->setIcon(style()->standardIcon(form.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        bar->addWidget(button);
        // ConnectButton receives the object name with the handler method; BuildCentre uses the
        // same helper for the buttons under the grids.
        ConnectButton(form.name, form.method);
    }
}

// Each menu item calls Handler() only when it is triggered, so the handler in place at click time
// gets the event.
void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("menu_main");

    QMenu* system = bar->addMenu(Text("系统"));
    system->setObjectName("menu_systemGroup");
    connect(AddAction(system, "menu_connect", "连接下单软件"), &QAction::triggered, this, [this] { Handler().Connect(); });
    system->addSeparator();
    connect(AddAction(system, "menu_exit", "退出系统"), &QAction::triggered, this, [this] { Handler().Exit(); });

    QMenu* settings = bar->addMenu(Text("设置"));
    settings->setObjectName("menu_settingsGroup");
    connect(AddAction(settings, "menu_clientConfig", "连接设置"), &QAction::triggered, this,
            [this] { Handler().ConnectConfig(); });
    connect(AddAction(settings, "menu_systemConfig", "系统设置"), &QAction::triggered, this,
            [this] { Handler().SystemConfig(); });

    QMenu* skins = bar->addMenu(Text("界面"));
    skins->setObjectName("menu_skinGroup");
    // Two skin items named N8 and N9; their captions are fixed here, with the check mark in the
    // steel-blue caption's text.
    for (const Skin skin : {Skin::kSteelBlue, Skin::kGrayWhite}) {
        const char* name = skin == Skin::kSteelBlue ? "N8" : "N9";
        connect(AddAction(skins, name, skin == Skin::kSteelBlue ? "钢青色√" : "灰白色"), &QAction::triggered, this,
                [this, skin] {
                    // The window applies the skin first; only afterwards does the handler learn
                    // the colour policy to store.
                    ApplySkin(skin, skinFolder_);
                    Handler().SkinChosen(LookOf(skin).colorPolicy);
                });
    }

    QMenu* help = bar->addMenu(Text("帮助"));
    help->setObjectName("menu_helpGroup");
    connect(AddAction(help, "menu_notice", "注意事项"), &QAction::triggered, this, [this] { Handler().Notice(); });
    connect(AddAction(help, "menu_help", "帮助手册"), &QAction::triggered, this, [this] { Handler().Help(); });
    connect(AddAction(help, "menu_version", "版本信息"), &QAction::triggered, this, [this] { Handler().Version(); });
    connect(AddAction(help, "menu_update", "检查更新"), &QAction::triggered, this,
            [this] { Handler().CheckUpdate(); });

    // The tray menu is a separate popup, not part of the menu bar. "Open" brings the window back
    // through ShowFromTray, and "Close" goes to the same Exit as the menus.
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName("PopupMenu1");
    connect(AddAction(trayMenu_, "menu_open", "打开"), &QAction::triggered, this, [this] { ShowFromTray(); });
    connect(AddAction(trayMenu_, "menu_close", "关闭"), &QAction::triggered, this, [this] { Handler().Exit(); });
}

// Puts the task tree on the left at a fixed 140 pixels. The right column holds the heading with
// the auto-order box and the tab control, which gets all spare space.
QWidget* MainWindow::BuildCentre() {
    auto* centre = new QWidget(this);
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    operateTree_ = new QTreeWidget(centre);
    operateTree_->setObjectName("operateTree");
    operateTree_->setHeaderHidden(true);
    operateTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    operateTree_->setFixedWidth(140);
    // The tree is filled before its click signal is connected; OnTreeClicked then decides what a
    // clicked node means.
    FillTaskTree(operateTree_);
    connect(operateTree_, &QTreeWidget::itemClicked, this, [this] { OnTreeClicked(); });
    layout->addWidget(operateTree_);

    auto* right = new QVBoxLayout;
    auto* heading = new QHBoxLayout;
    auto* record = new QLabel(Text("期货交易记录"), centre);
    record->setObjectName("st_transactionRecord");
    transMode_ = new QCheckBox(Text("自动下单"), centre);
    transMode_->setObjectName("cb_transMode");
    // toggled also fires when the program sets the box, so SetTransModeBox from the session
    // reaches SetTransMode as well.
    connect(transMode_, &QCheckBox::toggled, this, [this](bool ticked) { Handler().SetTransMode(ticked); });
    heading->addWidget(record);
    heading->addStretch(1);
    heading->addWidget(transMode_);
    right->addLayout(heading);

    // The tab order must match the pages of models_.pageControl, because PageBinder addresses tabs
    // by index (one widget page per model page).
    pageControl_ = new QTabWidget(centre);
    pageControl_->setObjectName("PageControl1");
    pageControl_->addTab(BuildMonitorTab(), Text("监控中"));
    pageControl_->addTab(BuildGridTab(DeskGrid::kSubmit, {}), Text("已提交"));
    pageControl_->addTab(BuildGridTab(DeskGrid::kCancel, {{"btn_remonitor", "重新监控"},
                                                          {"btn_deleteselect", "删除选定"},
                                                          {"btn_deleteall", "删除全部"}}),
                         Text("已取消"));
    pageControl_->addTab(BuildGridTab(DeskGrid::kMyWatch, {{"btn_addmywatch", "增加"},
                                                           {"btn_modmywatch", "修改"},
                                                           {"btn_delmywatch", "删除"}}),
                         Text("我的合约"));
    pageControl_->addTab(BuildGridTab(DeskGrid::kHistory, {{"btn_delHistory", "删除选定"},
                                                           {"btn_delHistoryAll", "删除所有"}}),
                         Text("历史记录"));
    pageControl_->addTab(BuildGridTab(DeskGrid::kPosition, {{"Button1", "刷新"}}), Text("持仓"));
    pageControl_->addTab(BuildGridTab(DeskGrid::kAccount, {{"Button2", "刷新"}}), Text("资金"));
    // Names the pages TabSheet1 to TabSheet7 by their position.
    for (int tab = 0; tab < pageControl_->count(); ++tab)
        pageControl_->widget(tab)->setObjectName(QString("TabSheet%1").arg(tab + 1));
    // The binder is parented to the tab widget and dies with it. It must come after the last
    // addTab, because its constructor already runs Refresh over count() tabs.
    new PageBinder(models_.pageControl, pageControl_);
    right->addWidget(pageControl_, 1);
    layout->addLayout(right, 1);

    // This runs after every tab is built, so each named button below already exists when it is
    // connected.
    for (const auto& [name, method] : std::initializer_list<std::pair<const char*, void (MainWindowHandler::*)()>>{
             {"btn_modify", &MainWindowHandler::ModifyTask},
             {"btn_cancel", &MainWindowHandler::CancelTask},
             {"btn_cancelall", &MainWindowHandler::CancelAllTasks},
             {"btn_remonitor", &MainWindowHandler::Remonitor},
             {"btn_deleteselect", &MainWindowHandler::DeleteSelectedCancelled},
             {"btn_deleteall", &MainWindowHandler::DeleteAllCancelled},
             {"btn_addmywatch", &MainWindowHandler::AddMyContract},
             {"btn_modmywatch", &MainWindowHandler::ModifyMyContract},
             {"btn_delmywatch", &MainWindowHandler::DeleteMyContract},
             {"btn_delHistory", &MainWindowHandler::DeleteSelectedHistory},
             {"btn_delHistoryAll", &MainWindowHandler::DeleteAllHistory},
             {"Button1", &MainWindowHandler::RefreshPositions},
             {"Button2", &MainWindowHandler::RefreshAccount}}) {
        ConnectButton(name, method);
    }
    return centre;
}

// The monitoring tab holds its grid, the modify and cancel buttons, and the detail pages beneath
// them.
QWidget* MainWindow::BuildMonitorTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    QTableView* grid = MakeGrid(DeskGrid::kMonitor, "monitorGrid", true);
    // A click reports the top row of the current selection, which is 0 when nothing is selected.
    connect(grid, &QTableView::clicked, this, [this] { Handler().ShowDetail(Selection(DeskGrid::kMonitor).top); });
    // Clicks on the header row and below the last row hit no cell (eventFilter).
    grid->viewport()->installEventFilter(this);
    // The header has its own viewport, so it needs its own filter as well.
    grid->horizontalHeader()->viewport()->installEventFilter(this);
    layout->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // These buttons are only created here; BuildCentre connects them by name.
    for (const auto& [name, caption] : {std::pair{"btn_modify", "修改"}, std::pair{"btn_cancel", "取消"},
                                        std::pair{"btn_cancelall", "全部取消"}}) {
        auto* button = new QPushButton(Text(caption), page);
        button->setObjectName(name);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    BuildDetailPages();
    layout->addWidget(detailPages_);
    return page;
}

// kNames is indexed by the DeskGrid value, so its order has to follow the enum's. Position and
// account grids get cell selection; all others select whole rows.
QWidget* MainWindow::BuildGridTab(DeskGrid grid, const std::vector<std::pair<const char*, const char*>>& buttons) {
    static const char* const kNames[] = {"monitorGrid", "submitGrid",   "cancelGrid", "mywatchGrid",
                                         "historyGrid", "positionGrid", "accountGrid"};
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    const bool rowSelection = grid != DeskGrid::kPosition && grid != DeskGrid::kAccount;
    layout->addWidget(MakeGrid(grid, kNames[static_cast<int>(grid)], rowSelection), 1);
    if (!buttons.empty()) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        for (const auto& [name, caption] : buttons) {
            auto* button = new QPushButton(Text(caption), page);
            button->setObjectName(name);
            row->addWidget(button);
        }
        layout->addLayout(row);
    }
    return page;
}

QTableView* MainWindow::MakeGrid(DeskGrid grid, const char* name, bool rowSelection) {
    auto* view = new QTableView(this);
    view->setObjectName(name);
    // The table model is parented to the view and deleted with it, while the GridModel it wraps
    // stays in models_.
    auto* model = new GridTableModel(ModelOf(models_, grid), view);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->setWordWrap(false);
    if (rowSelection) {
        // Whole rows, and a range of them, held on their tasks.
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::ContiguousSelection);
        // The TaskSelection is parented to the view and works on the same table model.
        new TaskSelection(view, *model);
    } else {
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // Only columns with a listed width are set; the rest keep Qt's default width.
    const std::vector<int> widths = ColumnWidths(grid);
    for (size_t column = 0; column < widths.size(); ++column)
        view->setColumnWidth(static_cast<int>(column), widths[column]);
    // Widens the price column but never narrows it. For example, with a text advance of 90 pixels
    // and a margin of 3, whole is 90 + 6 + 2 = 98, so a column of 80 becomes 98. A missing column
    // (index below 0) is skipped.
    if (grid == DeskGrid::kMonitor) {
        // "当前价格" holds its widest text whole: the text and the cell's
        // margins on both sides (the style's focus frame margin and one pixel).
        const int column = models_.monitorGrid.ColumnIndex(kCurrentPriceColumn);
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int whole = view->fontMetrics().horizontalAdvance(WidestCurrentPrice()) + 2 * margin + 2;
        if (column >= 0 && view->columnWidth(column) < whole) view->setColumnWidth(column, whole);
    }
    // grids_ is indexed by the DeskGrid value, like kNames.
    grids_[static_cast<int>(grid)] = view;
    return view;
}

// Builds one scrolling tab per entry of DetailPageTable, then binds the tab widget to
// models_.detailPages.
void MainWindow::BuildDetailPages() {
    detailPages_ = new QTabWidget(this);
    detailPages_->setObjectName("detailPages");
    detailPages_->setFixedHeight(150);
    for (const auto& form : DetailPageTable()) {
        // Each page scrolls when its wrapped texts need more than its height:
        // nothing is ever cut.
        auto* scroll = new QScrollArea(detailPages_);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* page = new QWidget(scroll);
        auto* layout = new QGridLayout(page);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->setHorizontalSpacing(6);
        layout->setVerticalSpacing(2);
        // Three short values a line; a composed text (wide) has a line of its
        // own across the value columns and wraps.
        int row = 0;
        int column = 0;
        // Lays labels on a six-column grid: captions at columns 0, 2 and 4, values at 1, 3 and 5.
        // For example, two short fields fill row 0 up to column 4. A wide field after them moves
        // to row 1, spans columns 1 to 5, and leaves the next field on row 2.
        auto place = [&](QLabel* caption, QLabel* value, bool wide) {
            // A wide field never shares a line: if the current line already holds something, it
            // starts a new one.
            if (wide && column > 0) ++row, column = 0;
            layout->addWidget(caption, row, column, Qt::AlignRight | Qt::AlignTop);
            if (wide) {
                value->setWordWrap(true);
                layout->addWidget(value, row, 1, 1, 5);
                ++row;
                return;
            }
            layout->addWidget(value, row, column + 1, Qt::AlignTop);
            column += 2;
            // After the third short pair the line is full, so the next field starts on a new line.
            if (column == 6) ++row, column = 0;
        };
        for (const auto& field : form.fields) {
            auto* value = new QLabel(page);
            // The value label is named after the field's label; that name is the only handle this
            // function leaves on it.
            value->setObjectName(field.label);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            place(new QLabel(Text(field.caption), page), value, field.wide);
        }
        // A form's fixed trigger condition always comes last, on a wide line of its own.
        if (form.fixedCondition != nullptr)
            place(new QLabel(Text("触发条件："), page), new QLabel(Text(form.fixedCondition), page), true);
        // An empty stretching row below the last line keeps the labels packed at the top.
        layout->setRowStretch(layout->rowCount(), 1);
        // Only the value columns 1, 3 and 5 stretch, so each caption column stays as wide as its
        // text.
        for (int value = 1; value < 6; value += 2) layout->setColumnStretch(value, 1);
        scroll->setWidget(page);
        detailPages_->addTab(scroll, Text(form.caption));
    }
    // Created after the last addTab for the same reason as the page control's binder: its
    // constructor runs Refresh.
    new PageBinder(models_.detailPages, detailPages_);
}

// The price monitor (every 2 s) starts stopped; QtDeskView::SetPriceMonitor starts and stops it.
// The system timer (60 s) and the DameonTimer (20 s) run from the start.
void MainWindow::BuildTimers() {
    struct TimerSetup {
        const char* name;
        int interval;
        bool running;
        void (MainWindowHandler::*method)();
        QTimer** slot;
    };
    const TimerSetup timers[] = {
        {"priceMonitor", 2000, false, &MainWindowHandler::TracePrice, &priceMonitor_},
        {"SystemTimer", 60000, true, &MainWindowHandler::CheckSystem, &systemTimer_},
        {"DameonTimer", 20000, true, &MainWindowHandler::TrackTimer, &dameonTimer_},
    };
    for (const auto& form : timers) {
        auto* timer = new QTimer(this);
        timer->setObjectName(form.name);
        timer->setInterval(form.interval);
        // The method pointer is copied into the lambda because the timers array is local and is
        // gone once this function returns.
        const auto method = form.method;
        connect(timer, &QTimer::timeout, this, [this, method] { (Handler().*method)(); });
        if (form.running) timer->start();
        *form.slot = timer;
    }
}

}  // namespace lingchuan
