// The ways from the main window into the strategy dialogs: the task tree's
// table of kinds, the quick buttons, and OpenTaskDialog for "修改" and
// "重新监控", each handing the session's objects.
#include <gtest/gtest.h>

#include <optional>

#include "core/dialogs/dialog_catalog.h"
#include "core/dialogs/task_dialog_opener.h"
#include "core/session/tests/desk_session_fixture.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_tree_kinds.h"
#include "core/testing/dialog_rig.h"

namespace lingchuan {
namespace {

using testing::DeskSessionTest;

TEST(TaskTreeKindsTest, EveryBuyAndSaleNodeOpensItsKindAndNothingElseOpens) {
    const struct {
        int top, child, kind;
    } cases[] = {
        {0, 0, kFixedPriceBuy}, {0, 1, kFixedPriceSale}, {0, 2, kStopProfitLoss},
        {1, 0, kTimedBuy},      {1, 1, kTimedSale},      {2, 0, kCrossingBuy},
        {2, 1, kCrossingSale},  {3, 0, kLowBuy},         {3, 1, kHighSale},
        {4, 0, kSteppedBuy},    {4, 1, kSteppedSale},    {5, 0, kTrailingBuy},
        {5, 1, kTrailingSale},  {6, 0, kAlertBuy},       {6, 1, kAlertSale},
        // no such node: a top node, a third child where there is none, the leaf
        // top nodes, outside the tree
        {0, -1, 0}, {1, 2, 0}, {6, 2, 0}, {7, -1, 0}, {7, 0, 0}, {8, 0, 0},
        {9, 0, 0}, {-1, 0, 0}, {0, 3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(NewTaskKindOfNode(c.top, c.child), c.kind) << c.top << "/" << c.child;
}

// Records what the main window asked of the dialogs.
class RecordingHost final : public StrategyDialogHost {
public:
    struct Call {
        int kind = 0;
        std::string taskId;
        std::string mode;
        StrategyDialogContext run;
    };
    bool OpenNewTask(int kind, const StrategyDialogContext& run) override {
        calls.push_back({kind, {}, {}, run});
        return true;
    }
    bool OpenStoredTask(const TQelData& task, std::string_view mode, const StrategyDialogContext& run) override {
        calls.push_back({task.kind, task.id, std::string(mode), run});
        return true;
    }
    std::vector<Call> calls;
};

class TaskDialogOpenerTest : public DeskSessionTest {
protected:
    TaskDialogOpenerTest() : opener(host, rig.prompter) {}

    // A cancelled task as "取消" leaves it: in the session list, a row of the
    // cancelled grid.
    TQelDataPtr AddCancelled(int kind) {
        auto task = NewTask(kind, "ag1212", kStatusCancelled);
        session->MonitorList().push_back(task);
        AppendTaskRow(rig.models.cancelGrid, *task);
        return task;
    }

    RecordingHost host;
    TaskDialogOpener opener;
};

TEST_F(TaskDialogOpenerTest, ATreeNodeAndTheQuickButtonsHandTheSessionsObjects) {
    Start();
    EXPECT_TRUE(opener.OpenStrategy(*session, 3, 1));
    EXPECT_TRUE(opener.QuickBuy(*session));
    EXPECT_TRUE(opener.QuickSale(*session));
    EXPECT_FALSE(opener.OpenStrategy(*session, 7, -1));  // "交易记录" opens no dialog
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].kind, kHighSale);
    EXPECT_EQ(host.calls[1].kind, kQuickBuy);
    EXPECT_EQ(host.calls[2].kind, kQuickSale);

    const StrategyDialogContext& run = host.calls[0].run;
    EXPECT_EQ(run.FConfig, &session->SysConfig());
    EXPECT_EQ(run.FTaskList, &session->MonitorList());
    EXPECT_EQ(run.FMonitorGrid, &rig.models.monitorGrid);
    EXPECT_EQ(run.FCancelGrid, &rig.models.cancelGrid);
    EXPECT_EQ(run.FSubmitGrid, &rig.models.submitGrid);
    EXPECT_EQ(run.FPageControl, &rig.models.pageControl);
    EXPECT_EQ(run.FCancelRecord, session->CancelStore());
    EXPECT_EQ(run.FTransRecord, session->TransactionStore());
    EXPECT_EQ(run.FTradeClient, &session->TradeClient());
    EXPECT_EQ(run.proxy, &session->Proxy());
    EXPECT_NE(run.FCancelRecord, nullptr);
    // The start-up connect made the engine; the dialogs get the current one.
    ASSERT_NE(session->Engine(), nullptr);
    EXPECT_EQ(run.FExecutor, session->Engine());
    EXPECT_TRUE(rig.prompter.entries().empty());
}

TEST_F(TaskDialogOpenerTest, BeforeAnyCompleteConnectTheQuickDialogGetsNoEngine) {
    testing::EditSysConfig([](TSysConfig& config) { config.trans.tradePassword = ""; });
    Start();
    ASSERT_EQ(session->Engine(), nullptr);
    EXPECT_TRUE(opener.QuickBuy(*session));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].run.FExecutor, nullptr);
}

TEST_F(TaskDialogOpenerTest, OpenTaskDialogTakesTheSelectedRowsTaskInItsMode) {
    Start();
    const TQelDataPtr monitored = AddTask(kTrailingSale);
    AddTask(kFixedPriceBuy);
    const TQelDataPtr cancelled = AddCancelled(kCrossingBuy);
    // A row whose task the session does not know.
    auto stray = NewTask(kFixedPriceSale);
    AppendTaskRow(rig.models.monitorGrid, *stray);

    const struct {
        const char* what;
        bool modify;  // "修改" on the monitoring grid, else "重新监控" on the cancelled grid
        int row;
        std::optional<std::string> opened;  // the task id opened, none when nothing opens
        bool message;                       // "请选择一行交易任务！"
    } cases[] = {
        {"modify row 1", true, 1, monitored->id, false},
        {"remonitor row 1", false, 1, cancelled->id, false},
        {"no selection", true, 0, std::nullopt, true},
        {"no selection (cancelled)", false, 0, std::nullopt, true},
        {"the header row", true, -1, std::nullopt, true},
        {"an empty row", true, 5, std::nullopt, true},
        {"an empty row (cancelled)", false, 2, std::nullopt, true},
        {"below the grid", true, 40, std::nullopt, true},
        {"task gone", true, 3, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.calls.clear();
        rig.prompter.Clear();
        const bool opened = c.modify ? opener.ModifyTask(*session, c.row) : opener.Remonitor(*session, c.row);
        EXPECT_EQ(opened, c.opened.has_value());
        if (c.opened) {
            ASSERT_EQ(host.calls.size(), 1u);
            EXPECT_EQ(host.calls[0].taskId, *c.opened);
            EXPECT_EQ(host.calls[0].mode, c.modify ? "modify" : "remonitoring");
            EXPECT_EQ(host.calls[0].run.FTaskList, &session->MonitorList());
        } else {
            EXPECT_TRUE(host.calls.empty());
        }
        EXPECT_EQ(rig.prompter.messages(),
                  c.message ? std::vector<std::string>{"请选择一行交易任务！"} : std::vector<std::string>{});
    }
}

// With the real dialog models: a kind without a dialog for a stored task
// opens nothing and says nothing; a known kind opens in its mode with the
// task's values.
TEST_F(TaskDialogOpenerTest, TheDialogModelsOpenTheStoredTaskOrNothing) {
    testing::InstallDialogTestProducts();
    Start();
    DialogServices services;
    services.prompter = &rig.prompter;
    StrategyDialogModels models(services);
    TaskDialogOpener real(models, rig.prompter);

    const TQelDataPtr watch = AddTask(kIndexWatch);
    EXPECT_FALSE(real.ModifyTask(*session, 1));
    EXPECT_TRUE(rig.prompter.entries().empty());

    const TQelDataPtr fixed = AddTask(kFixedPriceBuy, "cu1209");
    fixed->buyPrice = 3000.5f;
    fixed->amount = 3;
    ASSERT_TRUE(real.ModifyTask(*session, 2));
    StrategyDialogModel& dialog = *models.Model(kFixedPriceBuy);
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.Text("edit_price"), "3000.500");
    EXPECT_EQ(dialog.Text("edit_amount"), "3");
    // Opened already: a second "修改" does not open it again.
    EXPECT_FALSE(real.ModifyTask(*session, 2));
    (void)watch;
}

}  // namespace
}  // namespace lingchuan
