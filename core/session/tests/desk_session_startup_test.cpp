// The first showing: the grids and the session task list filled from the
// stores by "basic-optimize", the my-contract grid, tray, connect, program
// mutex and auto-order box.
#include <algorithm>
#include <sys/stat.h>

#include "core/files/file_io.h"
#include "core/files/order_mode.h"
#include "core/session/tests/desk_session_fixture.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/store_line_codec.h"
#include "core/tasks/stocks.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"
#include "core/text/compress.h"
#include "core/testing/recording_grid_observer.h"
#include "core/text/gbk.h"

namespace lingchuan::testing {
namespace {

// Ids in list order, for comparing a task list with expected ids.
std::vector<std::string> Ids(const TaskList& tasks) {
    std::vector<std::string> ids;
    for (const TQelDataPtr& task : tasks) ids.push_back(task->id);
    return ids;
}

std::vector<int> Statuses(const TaskList& tasks) {
    std::vector<int> statuses;
    for (const TQelDataPtr& task : tasks) statuses.push_back(task->status);
    return statuses;
}

// Builds store files as a previous run would leave them; the session under test reads them when it
// starts.
class StartUpTest : public DeskSessionTest {
protected:
    // Two monitoring tasks, one submitted, one cancelled, as an earlier run left them.
    void FillStores() {
        // The number given to TTransRecord picks the store: 0 monitoring, 1 submitted, -1
        // cancelled. Each Save writes that store's file.
        TTransRecord monitoring(0), submitted(1), cancelled(-1);
        monitoring.tasks() = {Stored("20261215001", kFixedPriceBuy, 0), Stored("20261215002", kFixedPriceSale, 0)};
        submitted.tasks() = {Stored("20261215003", kFixedPriceBuy, 1)};
        cancelled.tasks() = {Stored("20261215004", kFixedPriceSale, -1)};
        monitoring.Save();
        submitted.Save();
        cancelled.Save();
    }
    // Every stored task is a 2-lot ag1212 task with buy and sale price 3500; only the id, kind and
    // status differ.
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

// The expected result for one optimize value: the ids in each grid and in the session list, the
// list's statuses, and how many tasks the monitoring and cancelled files hold after the start.
struct OptimizeCase {
    std::string optimize;
    std::vector<std::string> monitorGrid;
    std::vector<std::string> cancelGrid;
    std::vector<std::string> monitorList;
    std::vector<int> statuses;
    std::size_t monitoringFileTasks;
    std::size_t cancelledFileTasks;
};

// With optimize "1" the two monitoring tasks stay monitored, and the list holds them ahead of the
// cancelled one. With "0" or empty they are appended after the cancelled task with status -1 and
// moved into the cancelled file, leaving 0 and 3 tasks. In every case the submitted task goes to
// the history grid.
TEST_F(StartUpTest, LoadsTheStoresByTheOptimizeSetting) {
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
    for (const OptimizeCase& c : cases) {
        SCOPED_TRACE("optimize \"" + c.optimize + "\"");
        // Each case runs in its own folders with its own log, so the stores one case writes never
        // reach the next.
        ScopedTestFolders caseFolders;
        LogTail caseLog(caseFolders.logFile());
        EditSysConfig([&](TSysConfig& config) {
            SetLogins(config, "tcp://127.0.0.1:1", "tcp://127.0.0.1:2");
            config.trans.optimize = c.optimize;
        });
        FillStores();
        {
            // The block ends the run before its log lines are taken.
            ShownSession run;
            const SessionRig& caseRig = run.rig;
            DeskSession& s = run.session;
            EXPECT_EQ(GridIds(caseRig.models.monitorGrid), c.monitorGrid);
            EXPECT_EQ(GridIds(caseRig.models.historyGrid), std::vector<std::string>{"20261215003"});
            EXPECT_EQ(GridIds(caseRig.models.cancelGrid), c.cancelGrid);
            EXPECT_EQ(Ids(s.MonitorList()), c.monitorList);
            EXPECT_EQ(Statuses(s.MonitorList()), c.statuses);
            if (!c.monitorGrid.empty()) {
                // Row 1 holds the first monitored task: column 1 shows its kind name, column 4 its
                // amount of 2, and column 6 holds a value.
                EXPECT_EQ(caseRig.models.monitorGrid.Cell(1, 1), "定价买入");
                EXPECT_EQ(caseRig.models.monitorGrid.Cell(1, 4), "2");
                EXPECT_EQ(caseRig.models.monitorGrid.Cell(1, 5), "");  // until the pass prices it
                EXPECT_FALSE(caseRig.models.monitorGrid.Cell(1, 6).empty());
            }
            // Nothing is lost across the files, before any close.
            EXPECT_EQ(TTransRecord(0).tasks().size(), c.monitoringFileTasks);
            EXPECT_EQ(TTransRecord(-1).tasks().size(), c.cancelledFileTasks);
            EXPECT_EQ(TTransRecord(1).tasks().size(), 1u);
        }
        const auto lines = caseLog.Take();
        std::vector<std::string> steps;
        for (const auto& line : lines) {
            // rfind at position 0 tests for the prefix "init", so only the start steps are kept,
            // in log order.
            if (line.rfind("init", 0) == 0) steps.push_back(line);
        }
        EXPECT_EQ(steps, (std::vector<std::string>{"init data...", "init data end!", "init1", "init2", "init3"}));
    }
}

// Observers record the grid notices. With 30 monitored tasks and 8 data rows at start, rows 9 to
// 30 are inserted in one notice and rows 1 to 8 are changed in one more. The 40 history and 25
// cancelled tasks against 16 data rows give 17-40 and 17-25 in the same way.
TEST_F(StartUpTest, EachTaskGridIsFilledAsOneChangeInStoreOrder) {
    // More tasks than each grid has rows at start (9, 17 and 17, the header included).
    TTransRecord monitoring(0), submitted(1), cancelled(-1);
    // Each id is the prefix plus 100 + i, for example 20261215100, so all ids of one store have
    // the same length.
    const auto fill = [](TTransRecord& store, const std::string& prefix, int count, int status) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(prefix + std::to_string(100 + i));
            store.tasks().push_back(Stored(ids.back(), kFixedPriceBuy, status));
        }
        store.Save();
        return ids;
    };
    const auto monitored = fill(monitoring, "20261215", 30, kStatusActive);
    const auto history = fill(submitted, "20261214", 40, kStatusSubmitted);
    const auto stopped = fill(cancelled, "20261213", 25, kStatusCancelled);
    RecordingGridObserver monitorNotices, historyNotices, cancelNotices;
    rig.models.monitorGrid.AddObserver(&monitorNotices);
    rig.models.historyGrid.AddObserver(&historyNotices);
    rig.models.cancelGrid.AddObserver(&cancelNotices);

    Start();

    EXPECT_EQ(GridIds(rig.models.monitorGrid), monitored);
    EXPECT_EQ(GridIds(rig.models.historyGrid), history);
    EXPECT_EQ(GridIds(rig.models.cancelGrid), stopped);
    EXPECT_EQ(monitorNotices.events, (std::vector<std::string>{"inserted 9-30", "changed 1-8"}));
    EXPECT_EQ(historyNotices.events, (std::vector<std::string>{"inserted 17-40", "changed 1-16"}));
    EXPECT_EQ(cancelNotices.events, (std::vector<std::string>{"inserted 17-25", "changed 1-16"}));
    // The observers are locals while the grids belong to the fixture's rig, so they are removed
    // before the test body ends.
    rig.models.monitorGrid.RemoveObserver(&monitorNotices);
    rig.models.historyGrid.RemoveObserver(&historyNotices);
    rig.models.cancelGrid.RemoveObserver(&cancelNotices);
}

// Ctrl+C or SIGTERM while the start reads the stores: whichever step it
// comes at, inside the read of a long history too, the run ends there (the
// window's close, without a question), nothing connects and no store file
// is written; the next start finds every task.
TEST_F(StartUpTest, AStopWhileTheStartReadsTheStoresEndsTheRunWithoutWritingAFile) {
    // On top of the filled stores, the submitted store gets 2 * kGiveUpLines more tasks. It then
    // holds 1 + 2 * kGiveUpLines tasks, so its read meets stop checks inside it.
    FillStores();
    {
        TTransRecord submitted(1);
        for (int i = 0; i < 2 * kGiveUpLines; ++i)
            submitted.tasks().push_back(Stored("2026121" + std::to_string(4000000 + i), kFixedPriceBuy, 1));
        submitted.Save();
    }
    // Inode numbers of the three store files; equal lists before and after a run mean no store was
    // written.
    const auto files = [&] {
        std::vector<ino_t> inodes;  // a save replaces the file: a new inode
        for (int kind : {0, 1, -1}) {
            struct stat info {};
            ::stat((folders.userDir() / StoreFileName(kind)).c_str(), &info);
            inodes.push_back(info.st_ino);
        }
        return inodes;
    };
    const std::vector<ino_t> before = files();
    int stops = 0;
    int givenUp = 0;
    // Run number at reports the stop at the at-th check, since stopAsked turns true once stopAsks
    // reaches at. Each run gets a fresh rig and fresh gateways. The loop ends with the first run
    // that is not closing, the one whose stop would come after the last check.
    for (int at = 1;; ++at) {
        SCOPED_TRACE("stop asked at the check " + std::to_string(at));
        SessionRig caseRig;
        FakeOrdlink caseOrdlink;
        FakeQuolink caseQuolink;
        caseRig.platform.stopAsked = [&caseRig, at] { return caseRig.platform.stopAsks >= at; };
        DeskSession s(caseRig.models, caseRig.Ports(), caseOrdlink.Api(), caseQuolink.Api());
        log.Take();
        s.OnShow();
        if (!s.Closing()) break;  // past the last check: the start went through
        ++stops;
        EXPECT_EQ(caseRig.platform.quits, 1);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(Count(caseOrdlink.calls(), "DllInit"), 0);
        EXPECT_EQ(Count(caseQuolink.calls(), "DllInit"), 0);
        const std::vector<std::string> lines = log.Take();
        EXPECT_EQ(Count(lines, "stop signal during the start: closing, the stores stay as they are"), 1);
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.rfind("saveStockList", 0) == 0; }));
        // Counted over all runs: a stop inside the history read logs that the load was given up,
        // and the total over all runs is 2.
        givenUp += static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("Store transaction_kiv.dat load given up after ", 0) == 0;
        }));
        // A stopped run shows the history either empty or whole, with 2 * kGiveUpLines + 1 tasks,
        // never a part of it.
        EXPECT_TRUE(GridIds(caseRig.models.historyGrid).empty() ||
                    GridIds(caseRig.models.historyGrid).size() == 2 * kGiveUpLines + 1);
        // A close arriving later neither quits a second time nor writes a store.
        s.closeAppNoPrompt();  // the signal's close from the event loop, later: nothing more
        EXPECT_EQ(caseRig.platform.quits, 1);
        EXPECT_EQ(files(), before);
    }
    // Before and after each store and inside the history twice, after the
    // repair, between the grids.
    EXPECT_GE(stops, 6);
    EXPECT_EQ(givenUp, 2);
    ShownSession run;
    EXPECT_EQ(GridIds(run.rig.models.monitorGrid), (std::vector<std::string>{"20261215001", "20261215002"}));
    EXPECT_EQ(GridIds(run.rig.models.historyGrid).size(), 2 * kGiveUpLines + 1);
    EXPECT_EQ(GridIds(run.rig.models.cancelGrid), std::vector<std::string>{"20261215004"});
}

// The same id is in both the monitoring and the cancelled file: the cancelled copy is kept, and
// the monitoring file is left empty.
TEST_F(StartUpTest, ATaskInBothFilesIsKeptOnceAsCancelled) {
    EditSysConfig([](TSysConfig& config) { config.trans.optimize = "0"; });
    TTransRecord monitoring(0), cancelled(-1);
    monitoring.tasks() = {Stored("20261215001", kFixedPriceBuy, 0)};
    cancelled.tasks() = {Stored("20261215001", kFixedPriceBuy, -1)};
    monitoring.Save();
    cancelled.Save();
    Start();
    EXPECT_EQ(GridIds(rig.models.cancelGrid), std::vector<std::string>{"20261215001"});
    EXPECT_EQ(session->MonitorList().size(), 1u);
    EXPECT_EQ(TTransRecord(-1).tasks().size(), 1u);
    EXPECT_TRUE(TTransRecord(0).tasks().empty());
}

// What a crash, a kill or a power cut may leave in the files, put right
// before anything is monitored: no task is monitored that may have been
// sent, none is lost, and no store holds an id twice.
TEST_F(StartUpTest, WhatAnAbnormalEndLeftIsPutRightBeforeMonitoring) {
    // Each case gives the store contents and send journal a run could leave, then what a start
    // with optimize "1" should show. A task that is also in the submitted or cancelled file stays
    // only there. A task noted in the journal is cancelled and appended to the cancelled file. A
    // note for an id that no store monitors changes nothing, and the journal file is gone after
    // the start.
    const struct {
        const char* name;
        std::vector<std::string> monitoringFile;  // ids in the monitoring file
        std::vector<std::string> submittedFile;
        std::vector<std::string> cancelledFile;
        std::vector<std::string> journal;         // ids noted as being sent
        std::vector<std::string> monitored;       // then: the monitoring grid
        std::vector<std::string> cancelGrid;
        std::vector<std::string> monitoringAfter;  // the files after the start
        std::vector<std::string> cancelledAfter;
        std::vector<std::string> logged;           // log lines that name the tasks
    } cases[] = {
        {"fired, killed before the monitoring store was saved", {"20261215001", "20261215002"}, {"20261215001"},
         {}, {}, {"20261215002"}, {}, {"20261215002"}, {},
         {"Store monitoring_kiv.dat task 20261215001 also in transaction_kiv.dat: kept there only"}},
        {"cancelled or expired, killed in between", {"20261215001"}, {}, {"20261215001"}, {}, {}, {"20261215001"},
         {}, {"20261215001"},
         {"Store monitoring_kiv.dat task 20261215001 also in transcancel_kiv.dat: kept there only"}},
        {"killed while its order went out", {"20261215001", "20261215002"}, {}, {"20261215003"}, {"20261215002"},
         {"20261215001"}, {"20261215003", "20261215002"}, {"20261215001"}, {"20261215003", "20261215002"},
         {"Store monitoring_kiv.dat task 20261215002 was being sent when the last run ended: cancelled, not "
          "monitored again"}},
        {"killed after the order was recorded, before the note went", {"20261215001"}, {"20261215001"}, {},
         {"20261215001"}, {}, {}, {}, {},
         {"Store monitoring_kiv.dat task 20261215001 also in transaction_kiv.dat: kept there only"}},
        {"a note of a task no store monitors", {"20261215001"}, {}, {}, {"20261215009"}, {"20261215001"}, {},
         {"20261215001"}, {}, {}},
    };
    const auto stored = [](const std::vector<std::string>& ids, int status) {
        TaskList tasks;
        for (const std::string& id : ids) tasks.push_back(Stored(id, kFixedPriceBuy, status));
        return tasks;
    };
    const auto ids = [](const TTransRecord& store) { return Ids(store.tasks()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders caseFolders;
        LogTail caseLog(caseFolders.logFile());
        EditSysConfig([](TSysConfig& config) {
            SetLogins(config, "tcp://127.0.0.1:1", "tcp://127.0.0.1:2");
            config.trans.optimize = "1";
        });
        TTransRecord monitoring(0), submitted(1), cancelled(-1);
        monitoring.tasks() = stored(c.monitoringFile, kStatusActive);
        submitted.tasks() = stored(c.submittedFile, kStatusSubmitted);
        cancelled.tasks() = stored(c.cancelledFile, kStatusCancelled);
        monitoring.Save();
        submitted.Save();
        cancelled.Save();
        // The notes are written before the session starts, as a run that ended while sending would
        // leave them.
        SendJournal journal;
        for (const std::string& id : c.journal) journal.Note(id);
        ShownSession run;
        EXPECT_EQ(GridIds(run.rig.models.monitorGrid), c.monitored);
        EXPECT_EQ(GridIds(run.rig.models.cancelGrid), c.cancelGrid);
        EXPECT_EQ(ids(TTransRecord(0)), c.monitoringAfter);
        EXPECT_EQ(ids(TTransRecord(1)), c.submittedFile);
        EXPECT_EQ(ids(TTransRecord(-1)), c.cancelledAfter);
        const TTransRecord cancelledAfter(-1);
        // Every task in the cancelled file, including those moved there, carries the cancelled
        // status.
        for (const TQelDataPtr& task : cancelledAfter.tasks()) EXPECT_EQ(task->status, kStatusCancelled);
        EXPECT_FALSE(std::filesystem::exists(journal.fileName()));
        std::vector<std::string> named;
        for (const std::string& line : caseLog.Take())
            if (line.rfind("Store monitoring_kiv.dat task", 0) == 0) named.push_back(line);
        EXPECT_EQ(named, c.logged);
    }
}

// A store file that lists one task twice (written by an older version) is
// read with the first record only; the file is copied aside before the
// first save drops the second line.
TEST_F(StartUpTest, AStoreListsATaskOnce) {
    const TQelDataPtr first = Stored("20261215001", kFixedPriceBuy, 1);
    const TQelDataPtr again = Stored("20261215001", kFixedPriceBuy, 1);
    again->orderPrice = 3501;
    std::string file;
    for (const TQelDataPtr& task : {first, again, Stored("20261215002", kFixedPriceBuy, 1)})
        file += FormatStoreLine(*task) + "\r\n";
    WriteTextFile(folders.userDir() / StoreFileName(1), file);
    Start();
    EXPECT_EQ(GridIds(rig.models.historyGrid), (std::vector<std::string>{"20261215001", "20261215002"}));
    EXPECT_FLOAT_EQ(session->TransactionStore()->tasks()[0]->orderPrice, 0);
    const auto lines = log.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Store transaction_kiv.dat line 2 skipped: task 20261215001 already listed"),
              lines.end());
    session->TransactionStore()->Save();
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folders.userDir()))
        if (entry.path().filename().string().rfind("transaction_kiv.dat.bad-", 0) == 0) ++copies;
    EXPECT_EQ(copies, 1);
}

// minToTray "1" adds the tray icon and quickAccess "1" adds one shortcut. transMode "1" shows the
// auto-order box once, checked. The status bar shows both clients connecting, and the monitor is
// on.
TEST_F(StartUpTest, ConnectsAndSetsUpTheWindow) {
    EditSysConfig([](TSysConfig& config) {
        config.trans.minToTray = "1";
        config.trans.quickAccess = "1";
    });
    GetConfig().transMode = "1";
    GetConfig().Save();
    ResetConfigForTesting();
    // Twenty contracts, rb2510 to rb2529 named 螺纹0 to 螺纹19, go into the watch list before the
    // start.
    for (int i = 0; i < 20; ++i) GetMyWatch().Add("rb25" + std::to_string(10 + i), "螺纹" + std::to_string(i));
    ResetMyWatchForTesting();

    Start();
    EXPECT_EQ(rig.machine.platform.shortcuts(), std::vector<std::string>{"翎川期货自动交易软件"});
    EXPECT_EQ(rig.platform.calls, std::vector<std::string>{"AddTrayIcon"});
    EXPECT_EQ(rig.view.StatusText(), "，行情连接中... | 交易连接中...");
    EXPECT_TRUE(rig.view.priceMonitor);
    EXPECT_TRUE(session->Connected());
    EXPECT_TRUE(session->Engine());
    EXPECT_EQ(rig.view.transModeBox, std::vector<bool>{true});
    EXPECT_EQ(rig.view.shownInFront, 1);
    // The handlers are in place before the gateways start.
    const auto calls = ordlink.calls();
    EXPECT_EQ(calls.back(), "DllInit");
    EXPECT_EQ(quolink.calls().back(), "DllInit");

    // Twenty contracts: the grid grows, newest first.
    EXPECT_EQ(rig.models.mywatchGrid.RowCount(), 21);
    EXPECT_EQ(rig.models.mywatchGrid.Cell(1, 0), "rb2529");
    EXPECT_EQ(rig.models.mywatchGrid.Cell(1, 1), "螺纹19");
    EXPECT_EQ(rig.models.mywatchGrid.Cell(20, 0), "rb2510");

    // The tabs as the window first shows: 0, 1, 2 and 4 with "监控中" in front.
    EXPECT_FALSE(rig.models.pageControl.TabVisible(kTabMyContracts));
    EXPECT_TRUE(rig.models.pageControl.TabVisible(kTabHistory));
    EXPECT_EQ(rig.models.pageControl.ActivePage(), kTabMonitoring);

    // A second showing does nothing again.
    session->OnShow();
    EXPECT_EQ(rig.view.shownInFront, 1);
    EXPECT_EQ(Count(ordlink.calls(), "DllInit"), 1);
}

// The compressed list loses its last 6 bytes. The start shows one box whose text begins with the
// decompression error, and cu1109, the first entry, keeps its name.
TEST_F(StartUpTest, ADamagedContractNameListShowsTheDecompressionBoxAndKeepsWhatInflated) {
    std::string packed = CompressString(ToGbk("cu1109=沪铜1109\r\nzn1109=沪锌1109\r\n"));
    packed.resize(packed.size() - 6);
    WriteTextFile(folders.programDir() / "stocks.dat", packed);
    Start();
    ASSERT_EQ(rig.prompter.messages().size(), 1u);
    EXPECT_EQ(rig.prompter.messages()[0].rfind("解压流时出现内部错误:\n", 0), 0u) << rig.prompter.messages()[0];
    EXPECT_EQ(StockName("cu1109"), "沪铜1109");
}

// With no store or list files the start leaves everything empty, writes a monitoring_kiv.dat and
// shows no box.
TEST_F(StartUpTest, MissingFilesStartEmpty) {
    Start();
    EXPECT_TRUE(session->MonitorList().empty());
    EXPECT_TRUE(GridIds(rig.models.monitorGrid).empty());
    EXPECT_TRUE(GridIds(rig.models.mywatchGrid).empty());
    EXPECT_TRUE(rig.view.transModeBox.empty());
    EXPECT_TRUE(std::filesystem::exists(folders.userDir() / "monitoring_kiv.dat"));
    EXPECT_TRUE(rig.prompter.messages().empty());  // an empty contract-name list is no damage
}

}  // namespace
}  // namespace lingchuan::testing
