// A grid's selection belongs to the tasks the trader picked: cleared after a
// delete, following its task when a task above it leaves the grid (it fired
// or was cancelled), and the detail page follows a change of its task. Run
// on the desk as the program starts it, over fake gateways.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/paths.h"
#include "core/session/desk_session.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_moves.h"
#include "core/tasks/trans_record.h"
#include "core/testing/session_rig.h"
#include "desk/tests/message_boxes.h"
#include "desk/tests/running_desk.h"

namespace lingchuan {
namespace {

using testing::GridIds;
using testing::VisibleBox;

TQelDataPtr FixedBuy(const std::string& id, float price, int status) {
    auto task = std::make_shared<TQelData>();
    task->id = id;
    task->kind = kFixedPriceBuy;
    task->code = "rb2610";
    task->name = "螺纹2610";
    task->amount = 1;
    task->buyPrice = price;
    task->status = status;
    return task;
}

class TaskSelectionTest : public ::testing::Test {
protected:
    TaskSelectionTest() {
        testing::EditSysConfig([](TSysConfig& config) {
            testing::SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
            config.trans.optimize = "1";
        });
        TTransRecord history(1, UserDataDir() / "transaction_kiv.dat");
        for (const char* id : {"20261217101", "20261217102", "20261217103", "20261217104", "20261217105"})
            history.tasks().push_back(FixedBuy(id, 3500, kStatusSubmitted));
        history.Save();
        TTransRecord monitoring(0, UserDataDir() / "monitoring_kiv.dat");
        for (const char* id : {"20261217201", "20261217202", "20261217203", "20261217204"})
            monitoring.tasks().push_back(FixedBuy(id, 3500, kStatusActive));
        monitoring.Save();
    }
    void SetUp() override {
        ASSERT_TRUE(desk_.Acquire());
        desk_.Start();
        ASSERT_TRUE(desk_.Exposed());
    }

    MainWindow& Window() { return desk_.Window(); }
    DeskSession& Session() { return desk_.Session(); }
    GridModel& Grid(DeskGrid grid) {
        DeskGridModels& models = Session().Models();
        return grid == DeskGrid::kMonitor ? models.monitorGrid : models.historyGrid;
    }
    // Grid rows top..bottom selected as the trader does: a click, then a shift-click.
    void SelectRows(DeskGrid grid, int top, int bottom) {
        QTableView* view = Window().Grid(grid);
        const auto centre = [&](int row) { return view->visualRect(view->model()->index(row - 1, 1)).center(); };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(top));
        if (bottom != top) QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(bottom));
        const RowRange range = Window().Selection(grid);
        ASSERT_EQ(range.top, top);
        ASSERT_EQ(range.bottom, bottom);
    }
    std::string SelectedId(DeskGrid grid) {
        const RowRange range = Window().Selection(grid);
        return range.top == 0 ? std::string() : Grid(grid).Cell(range.top, 0);
    }
    void Click(const char* button) {
        auto* push = Window().findChild<QPushButton*>(button);
        ASSERT_NE(push, nullptr) << button;
        push->click();
    }
    // What the engine does to a task that fired: its row moves to the submitted grid.
    void Fire(const std::string& id) {
        const TQelDataPtr task = Session().FindTask(id);
        ASSERT_TRUE(task);
        task->status = kStatusSubmitted;
        DeskGridModels& models = Session().Models();
        ASSERT_TRUE(MoveTaskRow(models.monitorGrid, models.submitGrid, &models.detailPages, *task));
    }
    void CloseBox(const QString& text) {
        QMessageBox* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (box = VisibleBox(Window(), text)) != nullptr; }, 5000))
            << text.toStdString();
        box->accept();
    }

    testing::RunningDesk desk_;
};

TEST_F(TaskSelectionTest, AfterADeleteTheSelectionIsClearedSoASecondClickDeletesNothing) {
    SelectRows(DeskGrid::kHistory, 2, 4);
    Click("btn_delHistory");
    const std::vector<std::string> left{"20261217101", "20261217105"};
    EXPECT_EQ(GridIds(Grid(DeskGrid::kHistory)), left);
    EXPECT_EQ(Window().Selection(DeskGrid::kHistory).top, 0);
    EXPECT_TRUE(Window().Grid(DeskGrid::kHistory)->selectionModel()->selectedRows().isEmpty());

    // The second click finds no selection: it asks for one and deletes nothing.
    Click("btn_delHistory");
    CloseBox(QStringLiteral("请选择一行交易记录！"));
    EXPECT_EQ(GridIds(Grid(DeskGrid::kHistory)), left);
    EXPECT_EQ(TTransRecord(1, UserDataDir() / "transaction_kiv.dat").tasks().size(), 2u);
}

TEST_F(TaskSelectionTest, WhenATaskAboveFiresTheSelectionFollowsItsTaskAndCancelActsOnIt) {
    // A range follows as a whole.
    SelectRows(DeskGrid::kHistory, 3, 4);
    Session().DeleteSelectedHistory(1, 1);  // as if from a selection of row 1
    EXPECT_EQ(Window().Selection(DeskGrid::kHistory).top, 2);
    EXPECT_EQ(Window().Selection(DeskGrid::kHistory).bottom, 3);
    EXPECT_EQ(SelectedId(DeskGrid::kHistory), "20261217103");

    SelectRows(DeskGrid::kMonitor, 3, 3);  // 20261217203
    Fire("20261217201");
    EXPECT_EQ(Window().Selection(DeskGrid::kMonitor).top, 2);
    EXPECT_EQ(SelectedId(DeskGrid::kMonitor), "20261217203");
    Click("btn_cancel");
    EXPECT_EQ(Session().FindTask("20261217203")->status, kStatusCancelled);
    EXPECT_EQ(Session().FindTask("20261217202")->status, kStatusActive);
    EXPECT_EQ(Session().FindTask("20261217204")->status, kStatusActive);
    EXPECT_EQ(GridIds(Grid(DeskGrid::kMonitor)), (std::vector<std::string>{"20261217202", "20261217204"}));

    // The selected task itself fires: the selection goes with it, and
    // "取消" asks for a row instead of cancelling the next task.
    SelectRows(DeskGrid::kMonitor, 2, 2);  // 20261217204
    Fire("20261217204");
    EXPECT_EQ(Window().Selection(DeskGrid::kMonitor).top, 0);
    Click("btn_cancel");
    CloseBox(QStringLiteral("请选择一行交易任务！"));
    EXPECT_EQ(Session().FindTask("20261217202")->status, kStatusActive);
}

TEST_F(TaskSelectionTest, TheDetailPageFollowsAChangeOfItsTask) {
    QTableView* monitor = Window().Grid(DeskGrid::kMonitor);
    QTest::mouseClick(monitor->viewport(), Qt::LeftButton, {},
                      monitor->visualRect(monitor->model()->index(1, 1)).center());
    auto* price = Window().findChild<QLabel*>("lbl_price3");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->text(), "3500.000");

    // Changed ("修改" writes the task and its row): the page shows the new values.
    const TQelDataPtr task = Session().FindTask("20261217202");
    task->buyPrice = 3600;
    task->amount = 3;
    WriteTaskRow(Grid(DeskGrid::kMonitor), 2, *task);
    EXPECT_EQ(price->text(), "3600.000");
    EXPECT_EQ(Window().findChild<QLabel*>("lbl_amount3")->text(), "3");

    // Another task's change leaves the page alone.
    const TQelDataPtr other = Session().FindTask("20261217203");
    other->buyPrice = 3900;
    WriteTaskRow(Grid(DeskGrid::kMonitor), 3, *other);
    EXPECT_EQ(price->text(), "3600.000");
    EXPECT_EQ(Window().findChild<QLabel*>("lbl_transNo3")->text(), "20261217202");
}

}  // namespace
}  // namespace lingchuan
