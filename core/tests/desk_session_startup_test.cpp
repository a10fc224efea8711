// The first showing: the grids and the session task list filled from the
// stores by "basic-optimize", the my-contract grid, tray, connect, program
// mutex and auto-order box.
#include <algorithm>

#include "core/my_watch.h"
#include "core/order_mode.h"
#include "core/strategy_kinds.h"
#include "core/tests/desk_session_fixture.h"
#include "core/trans_record.h"

namespace lingchuan::testing {
namespace {

// Task ids in list order, so a check can compare the whole order of the session's list at once.
std::vector<std::string> Ids(const TaskList& tasks) {
    std::vector<std::string> ids;
    for (const TQelDataPtr& task : tasks) ids.push_back(task->id);
    return ids;
}

// Statuses in list order, position by position with Ids: for optimize "1" they are {0, 0, -1}.
std::vector<int> Statuses(const TaskList& tasks) {
    std::vector<int> statuses;
    for (const TQelDataPtr& task : tasks) statuses.push_back(task->status);
    return statuses;
}

class StartUpTest : public DeskSessionTest {
protected:
    // Two monitoring tasks, one submitted, one cancelled, as an earlier run left them.
    void FillStores() {
        // The constructor argument picks the store by the status its tasks carry: 0 for
        // monitoring, 1 for submitted and -1 for cancelled.
        TTransRecord monitoring(0), submitted(1), cancelled(-1);
        monitoring.tasks() = {Stored("20261215001", kFixedPriceBuy, 0), Stored("20261215002", kFixedPriceSale, 0)};
        submitted.tasks() = {Stored("20261215003", kFixedPriceBuy, 1)};
        cancelled.tasks() = {Stored("20261215004", kFixedPriceSale, -1)};
        // Each Save writes one store file into the folders in force, so FillStores must run inside
        // the ScopedTestFolders of the case.
        monitoring.Save();
        submitted.Save();
        cancelled.Save();
    }
    // Every stored task has the same code, name, amount 2 and price 3500, so the grids and lists
    // differ only by id, kind and status.
    static TQelDataPtr Stored(const std::string& id, int kind, int status) {
        auto task = std::make_shared<TQelData>();
        task->id = id;
        task->kind = kind;
        task->code = "ag1212";
        task->name = "白银1212";
        task->amount = 2;
        task->buyPrice = task->salePrice = 3500;
        task->status = status;
        return task;
    }
};

// One optimize setting and what startup must show for it: the ids in each grid and in the session
// list, the statuses in that list, and how many tasks the monitoring and cancelled stores hold
// afterwards.
struct OptimizeCase {
    std::string optimize;
    std::vector<std::string> monitorGrid;
    std::vector<std::string> cancelGrid;
    std::vector<std::string> monitorList;
    std::vector<int> statuses;
    std::size_t monitoringFileTasks;
    std::size_t cancelledFileTasks;
};

TEST_F(StartUpTest, LoadsTheStoresByTheOptimizeSetting) {
    // With "1" the monitoring tasks stay monitored. With "0" they move behind the task that was
    // already cancelled, giving 3 cancelled and 0 monitoring. The empty setting behaves like "0".
    const OptimizeCase cases[] = {
        // Monitored again, in store order, ahead of the cancelled ones.
        {"1", {"20261215001", "20261215002"}, {"20261215004"}, {"20261215001", "20261215002", "20261215004"},
         {0, 0, -1}, 2, 1},
        // Otherwise they become cancelled tasks, kept in the cancelled store.
        {"0", {}, {"20261215004", "20261215001", "20261215002"}, {"20261215004", "20261215001", "20261215002"},
         {-1, -1, -1}, 0, 3},
        {"", {}, {"20261215004", "20261215001", "20261215002"}, {"20261215004", "20261215001", "20261215002"},
         {-1, -1, -1}, 0, 3},
    };
    // Each case builds its own folders, log, settings, stores and fakes, so store files and
    // singletons from one case cannot leak into the next.
    for (const OptimizeCase& c : cases) {
        // Names the case in every failure message the checks below produce.
        SCOPED_TRACE("optimize \"" + c.optimize + "\"");
        ScopedTestFolders caseFolders;
        // Opened on this case's log file before the session exists, so the startup lines are there
        // for Take below.
        LogTail caseLog(caseFolders.logFile());
        // The settings edit runs before FillStores and before the session is built, so startup
        // reads this case's optimize value.
        EditSysConfig([&](TSysConfig& config) {
            SetLogins(config, "tcp://127.0.0.1:1", "tcp://127.0.0.1:2");
            config.trans.optimize = c.optimize;
        });
        FillStores();
        SessionRig caseRig;
        FakeOrdlink caseOrdlink;
        FakeQuolink caseQuolink;
        {
            // The session is destroyed at the end of this block, before the log is taken.
            DeskSession s(caseRig.models, caseRig.Ports(), caseOrdlink.Api(), caseQuolink.Api());
            // The first showing loads the stores and fills every grid and the session list that
            // the checks below compare.
            s.OnShow();
            EXPECT_EQ(GridIds(caseRig.models.monitorGrid), c.monitorGrid);
            // The submitted task reaches the history grid, whatever the optimize setting.
            EXPECT_EQ(GridIds(caseRig.models.historyGrid), std::vector<std::string>{"20261215003"});
            EXPECT_EQ(GridIds(caseRig.models.cancelGrid), c.cancelGrid);
            // The session list holds the monitored tasks and the cancelled tasks together; when
            // monitored tasks are kept, they come first.
            EXPECT_EQ(Ids(s.MonitorList()), c.monitorList);
            EXPECT_EQ(Statuses(s.MonitorList()), c.statuses);
            if (!c.monitorGrid.empty()) {
                // Row 1 holds the first monitored task, 20261215001, a fixed-price buy with amount
                // 2: column 1 shows the text for its kind and column 4 shows its amount.
                EXPECT_EQ(caseRig.models.monitorGrid.Cell(1, 1), "定价买入");
                EXPECT_EQ(caseRig.models.monitorGrid.Cell(1, 4), "2");
                EXPECT_EQ(caseRig.models.monitorGrid.Cell(1, 5), "");  // until the pass prices it
                // Column 6 only has to be filled; its value is not checked.
                EXPECT_FALSE(caseRig.models.monitorGrid.Cell(1, 6).empty());
            }
            // Nothing is lost across the files, before any close.
            EXPECT_EQ(TTransRecord(0).tasks().size(), c.monitoringFileTasks);
            // Counted while the session is still alive. For "0" the count is the 1 task that was
            // already cancelled plus the 2 moved from monitoring, 3 in all.
            EXPECT_EQ(TTransRecord(-1).tasks().size(), c.cancelledFileTasks);
            // The submitted store is left untouched in every case.
            EXPECT_EQ(TTransRecord(1).tasks().size(), 1u);
        }
        const auto lines = caseLog.Take();
        std::vector<std::string> steps;
        for (const auto& line : lines) {
            // rfind with start position 0 can match only at the beginning, so only lines that
            // start with "init" are kept.
            if (line.rfind("init", 0) == 0) steps.push_back(line);
        }
        // Startup logs these five steps in this order for each optimize value.
        EXPECT_EQ(steps, (std::vector<std::string>{"init data...", "init data end!", "init1", "init2", "init3"}));
    }
}

// The same id is stored both as monitoring and as cancelled. With optimize "0", startup keeps one
// copy, as cancelled, and empties the monitoring store.
TEST_F(StartUpTest, ATaskInBothFilesIsKeptOnceAsCancelled) {
    EditSysConfig([](TSysConfig& config) { config.trans.optimize = "0"; });
    TTransRecord monitoring(0), cancelled(-1);
    monitoring.tasks() = {Stored("20261215001", kFixedPriceBuy, 0)};
    cancelled.tasks() = {Stored("20261215001", kFixedPriceBuy, -1)};
    monitoring.Save();
    cancelled.Save();
    // Start builds and shows the session, so the settings and stores must be in place before it
    // runs.
    Start();
    EXPECT_EQ(GridIds(rig.models.cancelGrid), std::vector<std::string>{"20261215001"});
    EXPECT_EQ(session->MonitorList().size(), 1u);
    EXPECT_EQ(TTransRecord(-1).tasks().size(), 1u);
    EXPECT_TRUE(TTransRecord(0).tasks().empty());
}

TEST_F(StartUpTest, ConnectsAndSetsUpTheWindow) {
    EditSysConfig([](TSysConfig& config) {
        config.trans.minToTray = "1";
        config.trans.quickAccess = "1";
    });
    // transMode is saved through the config object, and the cache is then reset so that startup
    // reads it back from the file, as a fresh run would.
    GetConfig().transMode = "1";
    GetConfig().Save();
    ResetConfigForTesting();
    // Adds rb2510 to rb2529, named 螺纹0 to 螺纹19, in that order. The reset after it makes the
    // session load them from the saved list.
    for (int i = 0; i < 20; ++i) GetMyWatch().Add("rb25" + std::to_string(10 + i), "螺纹" + std::to_string(i));
    ResetMyWatchForTesting();

    Start();
    // With minToTray and quickAccess both "1", the platform gets exactly two calls: the desktop
    // shortcut first, then the tray icon.
    EXPECT_EQ(rig.platform.calls,
              (std::vector<std::string>{"CreateDesktopShortcut 翎川期货自动交易软件", "AddTrayIcon"}));
    // Both gateways are still connecting when the window first shows.
    EXPECT_EQ(rig.view.StatusText(), "，行情连接中... | 交易连接中...");
    EXPECT_TRUE(rig.view.priceMonitor);
    EXPECT_TRUE(session->Connected());
    EXPECT_TRUE(session->Engine());
    // With transMode "1", the auto-order box is set once, to true.
    EXPECT_EQ(rig.view.transModeBox, std::vector<bool>{true});
    EXPECT_EQ(rig.view.shownInFront, 1);
    // The handlers are in place before the gateways start.
    const auto calls = ordlink.calls();
    // DllInit is the last call each fake gateway records, so every handler was registered before
    // it.
    EXPECT_EQ(calls.back(), "DllInit");
    EXPECT_EQ(quolink.calls().back(), "DllInit");

    // Twenty contracts: the grid grows, newest first.
    EXPECT_EQ(rig.models.mywatchGrid.RowCount(), 21);
    // The last contract added, rb2529 named 螺纹19, is in row 1 and the first one added is in row
    // 20. A RowCount of 21 is those 20 rows plus row 0.
    EXPECT_EQ(rig.models.mywatchGrid.Cell(1, 0), "rb2529");
    EXPECT_EQ(rig.models.mywatchGrid.Cell(1, 1), "螺纹19");
    EXPECT_EQ(rig.models.mywatchGrid.Cell(20, 0), "rb2510");

    // The tabs as the window first shows: 0, 1, 2 and 4 with "监控中" in front.
    EXPECT_FALSE(rig.models.pageControl.TabVisible(kTabMyContracts));
    // On the first showing the my-contracts tab is hidden, the history tab is visible and the
    // monitoring tab is active.
    EXPECT_TRUE(rig.models.pageControl.TabVisible(kTabHistory));
    EXPECT_EQ(rig.models.pageControl.ActivePage(), kTabMonitoring);

    // A second showing does nothing again.
    session->OnShow();
    // A second OnShow neither brings the window forward again nor starts the gateways a second
    // time.
    EXPECT_EQ(rig.view.shownInFront, 1);
    EXPECT_EQ(Count(ordlink.calls(), "DllInit"), 1);
}

TEST_F(StartUpTest, MissingFilesStartEmpty) {
    Start();
    EXPECT_TRUE(session->MonitorList().empty());
    EXPECT_TRUE(GridIds(rig.models.monitorGrid).empty());
    EXPECT_TRUE(GridIds(rig.models.mywatchGrid).empty());
    EXPECT_TRUE(rig.view.transModeBox.empty());
    // Even with no store files, startup writes a monitoring store into the user folder.
    EXPECT_TRUE(std::filesystem::exists(folders.userDir() / "monitoring_kiv.dat"));
}

}  // namespace
}  // namespace lingchuan::testing
