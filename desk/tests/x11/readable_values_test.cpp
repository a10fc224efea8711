// Every value the trader types or reads is shown whole on the screen: the
// price, level and amount boxes of the strategy dialogs hold the longest
// price a contract allows (six digits and three decimals), no label is cut,
// the detail pages wrap their long texts, and the grid's "交易策略" cell
// tells its whole description in a tooltip. Checked on the screenshot: the
// ink of a box's text is as wide as the same text drawn whole in the box's
// font. Screenshots land beside the test program (x11-*.png).
#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/paths.h"
#include "core/session/desk_session.h"
#include "core/engine/transaction_engine.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/tasks/trans_record.h"
#include "core/testing/session_rig.h"
#include "desk/tests/running_desk.h"
#include "desk/tests/screen_checks.h"
#include "desk/tests/x11/xvfb_server.h"

namespace lingchuan {
namespace {

QImage Screenshot(const QString& name) { return testing::Screenshot(QStringLiteral("x11-%1.png").arg(name)); }

// The columns (left to right) of `area` of `image` that hold ink: pixels
// clearly lighter or darker than the area's background (its most common colour).
struct Ink {
    int left = -1;
    int right = -1;
    int width() const { return left < 0 ? 0 : right - left + 1; }
};

Ink InkOf(const QImage& image, const QRect& area) {
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    Ink ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 40) {
                if (ink.left < 0) ink.left = x;
                ink.right = x;
                break;
            }
        }
    }
    return ink;
}

// The ink width of `text` drawn whole in `font`.
int InkWidthOf(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, metrics.ascent() + 2, text);
    painter.end();
    return InkOf(image, image.rect()).width();
}

// The text area of a line edit on the screen.
QRect ScreenRect(const QWidget& widget, QRect local) {
    return QRect(widget.mapToGlobal(local.topLeft()), local.size());
}

// The widest text a box of the dialogs takes, by its role.
QString WidestText(const QString& box) {
    if (box.contains("amount", Qt::CaseInsensitive)) return "99999999";
    if (box.contains("Time") || box == "edit_time") return box == "edit_crossTime" ? "999" : "15:00";
    if (box == "edit_stcode") return "600000";
    return "888888.888";
}

TQelDataPtr Task(int kind, const std::string& id) {
    auto task = std::make_shared<TQelData>();
    task->id = id;
    task->kind = kind;
    task->code = "rb2610";
    task->name = "螺纹2610";
    task->amount = 99999999;
    task->status = kStatusActive;
    return task;
}

class ReadableValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(desk_.Acquire());
        desk_.Install(LINGCHUAN_DATA_FILES_DIR, {"products.dat", "stocks.dat"});
        testing::EditSysConfig([](TSysConfig& config) {
            testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
            config.trans.optimize = "1";
            // The trading defaults the trailing dialogs propose from.
            for (std::string* percent : {&config.trans.defaultTrackPrice0, &config.trans.defaultPopback,
                                         &config.trans.defaultTrackPrice, &config.trans.defaultFallback})
                *percent = "1";
        });
    }
    void StartDesk() {
        desk_.Start();
        ASSERT_TRUE(desk_.Exposed());
    }
    MainWindow& Window() { return desk_.Window(); }
    DeskSession& Session() { return desk_.Session(); }

    // Every edit box of the open dialog holds its widest text whole on the
    // screen, and no label of it is cut. The text is typed as the trader
    // types it (through the box's key filter, so the box holds the widest
    // text it takes); a disabled box gets it set.
    void ExpectWholeValues(QDialog& dialog, const QString& shot) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        std::vector<QLineEdit*> boxes;
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
            if (box->isVisible() && box->parent() == &dialog) boxes.push_back(box);  // not the combos' own edits
        for (QLineEdit* box : boxes) {
            if (!box->isEnabled()) continue;
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, WidestText(box->objectName()));
            box->setCursorPosition(0);
        }
        for (QLineEdit* box : boxes) {
            if (box->isEnabled()) continue;
            box->setText(WidestText(box->objectName()));
            box->setCursorPosition(0);
        }
        const QImage screen = Screenshot(shot);
        for (QLineEdit* box : boxes) {
            EXPECT_FALSE(box->text().isEmpty()) << shot.toStdString() << " " << box->objectName().toStdString();
            const int whole = InkWidthOf(box->text(), box->font());
            const QRect inside = box->rect().adjusted(2, 3, -2, -3);
            const int shown = InkOf(screen, ScreenRect(*box, inside)).width();
            EXPECT_GE(shown, whole - 1) << shot.toStdString() << " " << box->objectName().toStdString() << " "
                                        << box->text().toStdString() << ": cut (" << box->width() << " px wide)";
        }
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
            EXPECT_GE(label->width(), label->sizeHint().width())
                << shot.toStdString() << " label " << label->text().toStdString() << " is cut";
        }
    }

    testing::RunningDesk desk_;
};

TEST_F(ReadableValuesTest, TheStrategyDialogsShowTheWidestPriceWholeAndNoLabelIsCut) {
    {
        // Stored index-watching tasks: their dialogs open only for a stored task.
        TTransRecord monitoring(0, UserDataDir() / "monitoring_kiv.dat");
        auto buy = Task(kIndexBuy, "20261217301");
        buy->code = "000001";
        buy->stockCode = "600000";
        auto sale = Task(kIndexSale, "20261217302");
        sale->code = "000001";
        sale->stockCode = "2|600000";
        monitoring.tasks() = {buy, sale};
        monitoring.Save();
    }
    StartDesk();
    // Every dialog of the task tree, then the quick buy and sale of the tool bar.
    std::vector<std::function<void()>> openers;
    for (int top = 0; top <= 6; ++top)
        for (int child = 0; child <= 2; ++child)
            openers.push_back([this, top, child] { desk_.Dialogs().OpenStrategy(Session(), top, child); });
    openers.push_back([this] { desk_.Dialogs().QuickBuy(Session()); });
    openers.push_back([this] { desk_.Dialogs().QuickSale(Session()); });
    for (const auto& open : openers) {
        open();
        QDialog* dialog = nullptr;
        for (QDialog* shown : Window().findChildren<QDialog*>())
            if (shown->isVisible()) dialog = shown;
        if (dialog == nullptr) continue;  // no such node
        ExpectWholeValues(*dialog, dialog->objectName());
        dialog->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    }
    for (int row : {1, 2}) {
        desk_.Dialogs().ModifyTask(Session(), row);
        const char* className = row == 1 ? "TTrendBuyForm" : "TTrendSaleForm";
        auto* dialog = Window().findChild<QDialog*>(className);
        ASSERT_NE(dialog, nullptr) << className;
        ExpectWholeValues(*dialog, className);
        dialog->reject();
    }
}

TEST_F(ReadableValuesTest, TheDetailPagesWrapLongTextsAndTheGridTellsTheWholeDescription) {
    const auto stepped = Task(kSteppedBuy, "20261217401");
    stepped->direction = "向上";
    stepped->buyPrice = 888888.875f;
    stepped->intervalPrice = 888888.875f;
    stepped->intervalAmount = 99999999;
    stepped->popback = 888888.875f;
    stepped->remainPolicy = "All";
    stepped->floatPrice = 888888.875f;
    const auto zyzs = Task(kStopProfitLoss, "20261217402");
    zyzs->closeType = 30;
    zyzs->zyPrice = 888888.875f;
    zyzs->zsPrice = 777777.875f;
    zyzs->floatPrice = 888888.875f;
    zyzs->orderPrice = 888888.875f;
    {
        TTransRecord monitoring(0, UserDataDir() / "monitoring_kiv.dat");
        monitoring.tasks() = {stepped, zyzs};
        monitoring.Save();
    }
    StartDesk();
    QTableView* monitor = Window().Grid(DeskGrid::kMonitor);
    struct Shown {
        int row;
        std::vector<const char*> labels;
        const char* shot;
    };
    for (const Shown& shown : {Shown{1, {"lbl_condition17", "lbl_policy17"}, "detail-stepped"},
                               Shown{2, {"lbl_condition19"}, "detail-zyzs"}}) {
        QTest::mouseClick(monitor->viewport(), Qt::LeftButton, {},
                          monitor->visualRect(monitor->model()->index(shown.row - 1, 1)).center());
        for (const char* name : shown.labels) {
            auto* label = Window().findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            ASSERT_FALSE(label->text().isEmpty()) << name;
            EXPECT_TRUE(label->wordWrap()) << name;
            // Its whole text fits the label as laid out, and the label is on the screen.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name << " is cut below";
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text().left(20))) << name;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(label));
            EXPECT_GT(testing::ShownShare(Screenshot(shown.shot), *label, 1), 0.95) << name << " is not all on the screen";
            const QRect visible = label->visibleRegion().boundingRect();
            EXPECT_EQ(visible, label->rect()) << name << " is partly hidden";
        }
    }
    // The stepped page's texts need two lines at this width: they wrap.
    auto* condition = Window().findChild<QLabel*>("lbl_condition19");
    EXPECT_GT(condition->height(), condition->fontMetrics().height() * 3 / 2);

    // The "交易策略" cell, cut in its column, tells the whole description.
    const QModelIndex cell = monitor->model()->index(1, 6);
    const QString description = QString::fromStdString(DescribeTask(*zyzs));
    ASSERT_GT(monitor->fontMetrics().horizontalAdvance(description), monitor->columnWidth(6));
    const QRect rect = monitor->visualRect(cell);
    QHelpEvent help(QEvent::ToolTip, rect.center(), monitor->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(monitor->viewport(), &help);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(QToolTip::text(), description);
    Screenshot("tooltip");
    QToolTip::hideText();
}

// An order that could not go out marks its price: the mark is read in the
// column as it opens, after the longest price a contract has.
TEST_F(ReadableValuesTest, TheUnsentMarkAfterTheLongestPriceIsShownWhole) {
    const auto task = Task(kFixedPriceBuy, "20261217501");
    {
        TTransRecord monitoring(0, UserDataDir() / "monitoring_kiv.dat");
        monitoring.tasks() = {task};
        monitoring.Save();
    }
    StartDesk();
    GridModel& grid = Session().Models().monitorGrid;
    const int row = FindGridRow(grid, 0, task->id);
    ASSERT_GE(row, 1);
    const int column = grid.ColumnIndex(kCurrentPriceColumn);
    const std::string marked = "888888.888" + std::string(kUnsentMark);
    grid.SetCell(row, column, marked);

    QTableView* monitor = Window().Grid(DeskGrid::kMonitor);
    const QModelIndex cell = monitor->model()->index(row - 1, column);
    ASSERT_EQ(cell.data().toString().toStdString(), marked);
    const QRect rect = monitor->visualRect(cell);
    const QImage screen = Screenshot("unsent-mark");
    const QRect onScreen(monitor->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    const int whole = InkWidthOf(QString::fromStdString(marked), monitor->font());
    const int shown = InkOf(screen, onScreen.adjusted(1, 1, -1, -1)).width();
    EXPECT_GE(shown, whole - 1) << "the cell shows " << shown << " of " << whole << " px ("
                                << monitor->columnWidth(column) << " px wide)";
}

}  // namespace
}  // namespace lingchuan
