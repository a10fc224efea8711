#include "desk/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "core/files/paths.h"
#include "core/tasks/page_model.h"
#include "desk/desk_models.h"
#include "desk/task_tree.h"
#include "desk/window_exposed.h"
#include "platform/os/tray_icon.h"

namespace lingchuan {
namespace {

// Stands in while no handler is set.
MainWindowHandler& IdleHandler() {
    static MainWindowHandler idle;
    return idle;
}

}  // namespace

MainWindow::MainWindow(DeskModels& models, QWidget* parent)
    : QMainWindow(parent), models_(models), skinFolder_(ProgramDir()) {
    setObjectName("TMainForm");
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    // A fixed frame with the system menu and the minimize box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    BuildMenus();
    BuildToolBar();
    setCentralWidget(BuildCentre());
    statusBar()->setObjectName("statusBar");
    statusBar()->setSizeGripEnabled(false);
    statusText_ = new QLabel(statusBar());
    statusText_->setObjectName("statusText");
    statusBar()->addWidget(statusText_, 1);
    statusNote_ = new QLabel(statusBar());
    statusNote_->setObjectName("statusNote");
    statusBar()->addWidget(statusNote_, 1);
    BuildTimers();
    ApplySkinLook(skin_);  // the colours and captions of the default skin until one is applied

    // The client area is 857 x 518 below the menu bar.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() = default;

void MainWindow::SetHandler(MainWindowHandler* handler) { handler_ = handler; }

MainWindowHandler& MainWindow::Handler() const { return handler_ != nullptr ? *handler_ : IdleHandler(); }

void MainWindow::ConnectButton(const char* name, void (MainWindowHandler::*method)()) {
    auto* button = findChild<QAbstractButton*>(name);
    if (button == nullptr) return;
    connect(button, &QAbstractButton::clicked, this, [this, method] { (Handler().*method)(); });
}

void MainWindow::SetStatusText(const QString& text) { statusText_->setText(text); }

QString MainWindow::StatusText() const { return statusText_->text(); }

void MainWindow::SetStatusNote(const QString& note) { statusNote_->setText(note); }

QString MainWindow::StatusNote() const { return statusNote_->text(); }

void MainWindow::ApplySkin(Skin skin, const std::filesystem::path& programDir) {
    skin_ = skin;
    skinFolder_ = programDir;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(LoadSkinStyleSheet(programDir, skin));
    ApplySkinLook(skin);
}

void MainWindow::ApplySkinLook(Skin skin) {
    const SkinLook& look = LookOf(skin);
    if (auto* steel = findChild<QAction*>("N8")) steel->setText(QString::fromUtf8(look.steelCaption));
    if (auto* gray = findChild<QAction*>("N9")) gray->setText(QString::fromUtf8(look.grayCaption));
    // In each view's own style sheet: a palette set on a widget does not
    // survive the re-polish of an application style sheet (a skin's file),
    // and a hidden grid would keep the last skin's colour.
    QList<QWidget*> coloured{operateTree_};
    for (QTableView* grid : grids_) coloured.append(grid);
    const QString sheet = QStringLiteral("QAbstractItemView { background-color: %1; }").arg(look.background.name());
    for (QWidget* widget : coloured) widget->setStyleSheet(sheet);
}

QTableView* MainWindow::Grid(DeskGrid grid) const { return grids_[static_cast<int>(grid)]; }

RowRange MainWindow::Selection(DeskGrid grid) const {
    QTableView* view = Grid(grid);
    const QItemSelectionModel* selection = view->selectionModel();
    RowRange range;
    for (const QItemSelectionRange& part : selection->selection()) {
        const int top = part.top() + 1;
        const int bottom = part.bottom() + 1;
        range.top = range.top == 0 ? top : std::min(range.top, top);
        range.bottom = std::max(range.bottom, bottom);
    }
    return range;
}

bool MainWindow::SetDetailValue(const QString& labelName, const QString& text) {
    auto* label = detailPages_->findChild<QLabel*>(labelName);
    if (label == nullptr) return false;
    label->setText(text);
    return true;
}

void MainWindow::SetTransMode(bool ticked) {
    if (transMode_->isChecked() == ticked) {
        Handler().SetTransMode(ticked);  // set by the program: heard all the same
        return;
    }
    transMode_->setChecked(ticked);  // the toggled signal tells the handler
}

bool MainWindow::TransMode() const { return transMode_->isChecked(); }

bool MainWindow::AddTrayIcon() {
    if (!tray_) {
        tray_ = std::make_unique<TrayIcon>(windowIcon(), QString::fromUtf8(kTitle), trayMenu_,
                                           [this] { ShowFromTray(); });
    }
    // Without a notification area a hidden window could not be brought back,
    // so minimizing hides it only while the icon shows.
    hideOnMinimize_ = tray_->Add();
    return hideOnMinimize_;
}

void MainWindow::RemoveTrayIcon() {
    if (tray_) tray_->Remove();
    hideOnMinimize_ = false;
}

void MainWindow::ShowFromTray() {
    // Back from the tray or the task bar (not a window already shown).
    const bool returning = !isVisible() || isMinimized();
    // With a dialog or box open over it the window is not made active: the
    // window manager would raise it over them; the front one gets the focus.
    const bool blocked = !ModalWindows().isEmpty();
    setWindowState((windowState() & ~Qt::WindowMinimized) | (blocked ? Qt::WindowNoState : Qt::WindowActive));
    show();
    raise();
    if (!blocked) activateWindow();
    // What the trader left open comes back with the window, once the window
    // is on the screen again (under a window manager: after it mapped it).
    WhenExposed(this, [window = QPointer<MainWindow>(this), returning] {
        if (window) window->RestoreModalWindows(returning);
    });
}

QList<QWidget*> MainWindow::ModalWindows() const {
    // Every shown modal window owned by this one, directly or through
    // another (a box over a dialog), owners before what they own.
    QList<std::pair<int, QWidget*>> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || window->windowModality() == Qt::NonModal) continue;
        int depth = 0;
        const QWidget* owner = window->parentWidget();
        while (owner != nullptr && owner != this) {
            if (owner->isWindow()) ++depth;
            owner = owner->parentWidget();
        }
        if (owner == this) found.append({depth, window});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> windows;
    for (const auto& [depth, window] : found) windows.append(window);
    return windows;
}

void MainWindow::RestoreModalWindows(bool returning) {
    // Each comes back un-minimized, in front of its owner, the last one
    // opened on top and active. A window manager minimizes a window's
    // transients with it, and forgets them as its transients while it is
    // away in the tray: on its return each is shown anew (owners first), so
    // the manager takes it again as the transient of its owner, which keeps
    // it in front at every click. A window that was not away (a box still
    // on its way to the screen at the first showing) is only raised.
    QWidget* front = nullptr;
    for (QWidget* window : ModalWindows()) {
        if (returning) {
            // Shown anew, a dialog would be placed afresh over its owner
            // (QDialog centres a window that was not moved by the program),
            // and a box over the wrong corner of its frame. It comes back
            // where it was: its frame's place, read while the frame is known,
            // is given back as the program's own move, which Qt turns into
            // the same place of the window inside the frame. Whether it
            // counts as moved by the program stays as it was, so the next
            // opening places it as every opening does.
            const QPoint at = window->pos();
            const bool moved = window->testAttribute(Qt::WA_Moved);
            window->hide();
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->move(at);
            window->show();
            window->setAttribute(Qt::WA_Moved, moved);
        } else if (window->windowState() & Qt::WindowMinimized) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        }
        window->raise();
        front = window;
    }
    if (front != nullptr) front->activateWindow();
}

void MainWindow::OnTreeClicked() {
    const TreePosition position = PositionOf(operateTree_->currentItem());
    if (position.top < 0) return;
    if (position.child >= 0) {
        Handler().OpenStrategy(position.top, position.child);
        return;
    }
    PageModel& pages = models_.pageControl;
    if (position.top == kTreeRecords) {
        for (int tab = 0; tab < pages.PageCount(); ++tab) pages.SetTabVisible(tab, tab != kTabMyContracts);
        pages.SetActivePage(kTabMonitoring);
    } else if (position.top == kTreeMyContracts) {
        for (int tab = 0; tab < pages.PageCount(); ++tab) pages.SetTabVisible(tab, tab == kTabMyContracts);
        pages.SetActivePage(kTabMyContracts);
    }
}

void MainWindow::CentreOnScreen() {
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A click in the monitoring grid that hits no cell, on the header row or
    // below the last row, shows no task: the header row (row 0) hides the
    // detail pages. A click on a cell is the view's clicked signal.
    if (event->type() == QEvent::MouseButtonRelease) {
        QTableView* monitor = Grid(DeskGrid::kMonitor);
        const auto* click = static_cast<QMouseEvent*>(event);
        if (watched == monitor->horizontalHeader()->viewport() ||
            (watched == monitor->viewport() && !monitor->indexAt(click->position().toPoint()).isValid()))
            Handler().ShowDetail(0);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    CentreOnScreen();
    operateTree_->expandAll();
    Handler().OnFirstShow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (Handler().OnWindowClose())
        event->accept();
    else
        event->ignore();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // With the tray icon, a minimized desk shows only in the tray.
    if (event->type() == QEvent::WindowStateChange && hideOnMinimize_ && isMinimized())
        QTimer::singleShot(0, this, [this] { hide(); });
}

}  // namespace lingchuan
