// The desk on a desktop with a window manager (openbox) and a notification
// area (trayer), as the trader sees it. The window manager decides the
// stacking, the placing and the keyboard: a box that the manager does not
// know as a transient of the main window ends below it at the next click.
// Clicks and keys here are real (XTEST), seen by the window manager first.
//   - a fresh installation's start box ("连接失败，...") is the top-most
//     window, stays so after clicks on the main window, and after the main
//     window was minimized to the tray and brought back by a click on the
//     tray icon: several starts in one test, since the fault was a race;
//   - a dialog, a box owned by a dialog and the exit question left open at
//     minimize come back with the main window, in front, not iconic and
//     where they were; the tray's "关闭" never opens a second exit question;
//   - a box or dialog keeps the keyboard when the trader clicks the window
//     it blocks: Enter answers the box, typing goes into the dialog;
//   - every dialog opens with the keyboard in its first box, the first time
//     as every later time.
// The tests wait for what the desk and the window manager show, never for a
// time: after a click, until both have handled it (Settle). Screenshots land
// beside the test program (wm-*.png).
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// Whether the window has the keyboard: the window manager holds it active
// and the desk does too.
bool HasKeyboard(const QWidget& window) {
    return testing::ActiveWindow() == window.winId() && QApplication::activeWindow() == &window;
}

// The object name of the widget with the keyboard.
std::string FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName().toStdString() : "nothing";
}

// Counts the pointer's arrivals on a window.
class EnterCount final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter) ++count;
        return false;
    }
};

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

    // Starts the desk: its window is on the screen and the window manager
    // has taken it in.
    void StartDesk() {
        desk_.Start();
        ASSERT_TRUE(desk_.Exposed());
        ASSERT_TRUE(QTest::qWaitFor([&] { return testing::InNormalState(Window().winId()); }, 5000));
        ASSERT_TRUE(testing::WindowManagerCaughtUp());
    }
    // Ends the desk; the window manager has let its windows go.
    void StopDesk() {
        desk_.Stop();
        ASSERT_TRUE(testing::WindowManagerCaughtUp());
    }
    MainWindow& Window() { return desk_.Window(); }

    // Waits until the desk and the window manager have handled everything
    // the trader did so far. The pointer goes off and then onto `marker` (a
    // window that takes the mouse): the desk hears the pointer arrive after
    // every earlier event of its own, clicks included. Then the window
    // manager catches up with what the desk asked of it meanwhile.
    void Settle(QWidget& marker) {
        EnterCount entered;
        marker.installEventFilter(&entered);
        testing::MovePointerTo(0, 0);
        const QPoint centre = marker.mapToGlobal(marker.rect().center());
        testing::MovePointerTo(centre.x(), centre.y());
        const bool arrived = QTest::qWaitFor([&] { return entered.count > 0; }, 10000);
        marker.removeEventFilter(&entered);
        ASSERT_TRUE(arrived) << "the desk did not catch up with the pointer";
        ASSERT_TRUE(testing::WindowManagerCaughtUp());
    }

    // Minimizes the main window as its minimize box does: it goes to the
    // tray, and what was open over it goes with it.
    void MinimizeToTray() {
        const QList<QWidget*> open = Window().ModalWindows();
        testing::Iconify(Window().winId());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Window().isVisible(); }, 5000)) << "not hidden to the tray";
        ASSERT_TRUE(testing::WindowManagerCaughtUp());
        for (QWidget* window : open)
            ASSERT_TRUE(QTest::qWaitFor([&] { return !testing::InNormalState(window->winId()); }, 5000))
                << window->objectName().toStdString() << " stayed on the screen";
    }
    // A left click on the tray icon brings the desk back, and with it what
    // was open over it.
    void RestoreFromTray() {
        QWidget* icon = TrayIconWindow();
        ASSERT_NE(icon, nullptr) << "no tray icon";
        ClickCentre(*icon);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window().isVisible() && testing::InNormalState(Window().winId()); },
                                    5000))
            << "the tray click did not bring the window back";
        for (QWidget* window : Window().ModalWindows())
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return window->windowHandle() != nullptr && window->windowHandle()->isExposed() &&
                           testing::InNormalState(window->winId());
                },
                5000))
                << window->objectName().toStdString() << " did not come back";
        ASSERT_TRUE(testing::WindowManagerCaughtUp());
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
    // The window has the keyboard (once the desk and the window manager
    // agree on it).
    void ExpectKeyboard(const QWidget& window, const std::string& what) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return HasKeyboard(window); }, 5000))
            << what << ": the keyboard is on window " << testing::ActiveWindow() << ", not on "
            << window.winId() << " (" << window.objectName().toStdString() << ")";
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
        Settle(*box);
        ClickCentre(*Window().Grid(DeskGrid::kMonitor));
        Settle(*box);
        ClickOn(Window(), QPoint(Window().width() / 2, Window().height() - 8));
        Settle(*box);
        ExpectInFront(*box, windows, QStringLiteral("start-%1-clicked").arg(start));

        MinimizeToTray();
        RestoreFromTray();
        ExpectInFront(*box, windows, QStringLiteral("start-%1-restored").arg(start));
        ClickCentre(*Window().Grid(DeskGrid::kMonitor));
        Settle(*box);
        ExpectInFront(*box, windows, QStringLiteral("start-%1-restored-clicked").arg(start));

        // Answered, the box goes and the window takes clicks again.
        ClickCentre(*box->button(QMessageBox::Ok));
        EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleBox(Window(), kConnectFailed) == nullptr; }, 5000));
        StopDesk();
        if (HasFatalFailure()) return;
    }
}

TEST_F(DeskUnderWmTest, DialogsAndBoxesLeftOpenComeBackInFrontAndWhereTheyWereFromTheTray) {
    testing::EditSysConfig([](TSysConfig& config) {
        testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
        config.trans.minToTray = "1";
    });
    StartDesk();

    // 定价买入 left open at minimize: where the desk put it, then where the
    // trader dragged it by its title bar.
    desk_.Dialogs().OpenStrategy(desk_.Session(), 0, 0);
    auto* dialog = Window().findChild<QDialog*>("TFixedPriceBuyForm");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    ASSERT_TRUE(testing::WindowManagerCaughtUp());
    ExpectInFront(*dialog, {&Window(), dialog}, "dialog");
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round == 3) {
            // Dragged by its title bar, just above its client area.
            const testing::ScreenPoint from = testing::ClientOrigin(dialog->winId());
            const testing::ScreenPoint grip{from.x + dialog->width() / 2, from.y - 6};
            ASSERT_TRUE(testing::DragFromTo(grip.x, grip.y, grip.x - 90, grip.y + 70));
            Settle(*dialog);
            ASSERT_EQ(testing::ClientOrigin(dialog->winId()), (testing::ScreenPoint{from.x - 90, from.y + 70}))
                << "the drag did not move the dialog";
        }
        const testing::ScreenPoint placed = testing::ClientOrigin(dialog->winId());
        MinimizeToTray();
        RestoreFromTray();
        ExpectInFront(*dialog, {&Window(), dialog}, QStringLiteral("dialog-restored-%1").arg(round));
        EXPECT_EQ(testing::ClientOrigin(dialog->winId()), placed) << "the dialog came back elsewhere";
        ClickCentre(*Window().Grid(DeskGrid::kMonitor));
        Settle(*dialog);
        ExpectInFront(*dialog, {&Window(), dialog}, QStringLiteral("dialog-restored-%1-clicked").arg(round));
    }

    // A box owned by the dialog: OK with an empty contract box.
    ClickCentre(*dialog->findChild<QPushButton*>("btn_ok"));
    QMessageBox* refusal = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (refusal = VisibleBox(*dialog)) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(refusal));
    ASSERT_TRUE(testing::WindowManagerCaughtUp());
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("box round " + std::to_string(round));
        const testing::ScreenPoint boxPlaced = testing::ClientOrigin(refusal->winId());
        const testing::ScreenPoint dialogPlaced = testing::ClientOrigin(dialog->winId());
        MinimizeToTray();
        RestoreFromTray();
        ExpectInFront(*refusal, {&Window(), dialog, refusal}, QStringLiteral("dialog-box-restored-%1").arg(round));
        EXPECT_EQ(testing::ClientOrigin(refusal->winId()), boxPlaced) << "the box came back elsewhere";
        EXPECT_EQ(testing::ClientOrigin(dialog->winId()), dialogPlaced) << "the dialog came back elsewhere";
        ClickCentre(*Window().Grid(DeskGrid::kMonitor));
        Settle(*refusal);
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
    QCoreApplication::processEvents();
    int questions = 0;
    for (QMessageBox* box : Window().findChildren<QMessageBox*>())
        if (box->isVisible() && box->text() == kCloseQuestion) ++questions;
    EXPECT_EQ(questions, 1);
    ASSERT_TRUE(testing::WindowManagerCaughtUp());
    const testing::ScreenPoint questionPlaced = testing::ClientOrigin(question->winId());
    MinimizeToTray();
    RestoreFromTray();
    ExpectInFront(*question, {&Window(), question}, "question-restored");
    EXPECT_EQ(testing::ClientOrigin(question->winId()), questionPlaced) << "the question came back elsewhere";
    ClickCentre(*Window().Grid(DeskGrid::kMonitor));
    Settle(*question);
    ExpectInFront(*question, {&Window(), question}, "question-restored-clicked");
    ClickCentre(*question->button(QMessageBox::No));
    EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleBox(Window(), kCloseQuestion) == nullptr; }, 5000));
}

// A click on the window a box blocks gives the box the keyboard back: Enter
// answers it. The start box, the exit question (Enter is its default "否"),
// and a box over a dialog, clicked on the dialog and on the main window.
TEST_F(DeskUnderWmTest, ABoxKeepsTheKeyboardWhenTheTraderClicksTheWindowItBlocks) {
    // The start box of a fresh installation.
    StartDesk();
    QMessageBox* start = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (start = VisibleBox(Window(), kConnectFailed)) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(start));
    ExpectKeyboard(*start, "start box");
    ClickCentre(*Window().Grid(DeskGrid::kMonitor));
    Settle(*start);
    ExpectKeyboard(*start, "start box after a click on the main window");
    Screenshot("start-box-keeps-the-keyboard");
    testing::PressEnter();
    EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleBox(Window(), kConnectFailed) == nullptr; }, 5000))
        << "Enter did not answer the start box";

    // The exit question: Enter answers "否", and the desk stays.
    Window().findChild<QToolButton*>("btn_exit")->click();
    QMessageBox* question = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (question = VisibleBox(Window(), kCloseQuestion)) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
    ClickOn(*Window().findChild<QTreeWidget*>("operateTree"), QPoint(30, 30));
    Settle(*question);
    ExpectKeyboard(*question, "exit question after a click on the tree");
    testing::PressEnter();
    EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleBox(Window(), kCloseQuestion) == nullptr; }, 5000))
        << "Enter did not answer the exit question";
    EXPECT_FALSE(desk_.Session().Closing());

    // A box over a dialog: clicks on the dialog and on the main window.
    desk_.Dialogs().OpenStrategy(desk_.Session(), 0, 0);
    auto* dialog = Window().findChild<QDialog*>("TFixedPriceBuyForm");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    for (QWidget* clicked : std::vector<QWidget*>{dialog, Window().findChild<QTreeWidget*>("operateTree")}) {
        SCOPED_TRACE(clicked->objectName().toStdString());
        dialog->findChild<QPushButton*>("btn_ok")->click();  // an empty contract box
        QMessageBox* refusal = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (refusal = VisibleBox(*dialog)) != nullptr; }, 5000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(refusal));
        ClickOn(*clicked, clicked == dialog ? QPoint(dialog->width() / 2, 12) : QPoint(30, 30));
        Settle(*refusal);
        ExpectKeyboard(*refusal, "a box over a dialog after a click beneath it");
        testing::PressEnter();
        EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleBox(*dialog) == nullptr; }, 5000))
            << "Enter did not answer the box";
    }
    dialog->reject();
}

// Every dialog opens with the keyboard in its first box: a strategy dialog
// in its contract box ("rb25" typed there, not into the product list),
// "我的合约" in its code box; the first opening as every later one, also
// after the trader left the keyboard in another box, and after a click on
// the main window.
TEST_F(DeskUnderWmTest, EveryDialogOpensWithTheKeyboardInItsFirstBoxTheFirstTimeAsLater) {
    testing::EditSysConfig([](TSysConfig& config) {
        testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
    });
    StartDesk();
    struct Opening {
        const char* what;
        std::function<void()> open;
        const char* dialog;
        const char* firstBox;
        const char* otherBox;  // where the trader leaves the keyboard
    };
    DeskSession& session = desk_.Session();
    DeskDialogSet& dialogs = desk_.Dialogs();
    const Opening openings[] = {
        {"定价买入", [&] { dialogs.OpenStrategy(session, 0, 0); }, "TFixedPriceBuyForm", "ccb_code", "edit_amount"},
        {"定价卖出", [&] { dialogs.OpenStrategy(session, 0, 1); }, "TFixedPriceSaleForm", "ccb_code", "edit_price"},
        {"低位买入", [&] { dialogs.OpenStrategy(session, 3, 0); }, "TLimitBuyForm", "ccb_code", "edit_time"},
        {"快速买入", [&] { dialogs.QuickBuy(session); }, "TQuickBuyForm", "ccb_code", "edit_amount"},
        {"我的合约", [&] { dialogs.AddMyContract(session); }, "TQelStockForm", "edit_code", "edit_stname"},
    };
    for (const Opening& opening : openings) {
        for (int time = 1; time <= 3; ++time) {
            SCOPED_TRACE(std::string(opening.what) + " opening " + std::to_string(time));
            opening.open();
            auto* dialog = Window().findChild<QDialog*>(opening.dialog);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            ExpectKeyboard(*dialog, "the dialog");
            if (time == 3) {
                // A click on the main window first: the dialog keeps the keyboard.
                ClickOn(*Window().findChild<QTreeWidget*>("operateTree"), QPoint(30, 30));
                Settle(*dialog);
                ExpectKeyboard(*dialog, "the dialog after a click on the main window");
            }
            QWidget* first = dialog->findChild<QWidget*>(opening.firstBox);
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 5000))
                << "the keyboard is in " << FocusName();
            if (time == 1) Screenshot(QStringLiteral("opening-%1").arg(opening.dialog));
            testing::TypeText("rb25");
            const auto typed = [&] {
                if (auto* combo = qobject_cast<QComboBox*>(first)) return combo->currentText();
                return static_cast<QLineEdit*>(first)->text();
            };
            EXPECT_TRUE(QTest::qWaitFor([&] { return typed() == "rb25"; }, 5000)) << typed().toStdString();
            if (auto* products = dialog->findChild<QComboBox*>("ccb_type")) {
                EXPECT_EQ(products->currentText(), "");
            }
            // The trader leaves the keyboard in another box and closes the dialog.
            dialog->findChild<QWidget*>(opening.otherBox)->setFocus();
            dialog->reject();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
        }
    }
}

}  // namespace
}  // namespace lingchuan
