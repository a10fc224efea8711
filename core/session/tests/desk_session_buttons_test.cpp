// The buttons under the grids, on the session without a window: what each
// writes to which store file, which rows move, which quotes are released and
// which run-state flags reset; the messages without a selection; the
// my-contract entry and the auto-order box.
//
// The store files are read back from disk after the handler (every store a
// handler changes is saved at once) and again after the session-end save.
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "core/files/order_mode.h"
#include "core/session/tests/desk_session_fixture.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/store_line_codec.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/tasks/trans_record.h"
#include "core/text/gbk.h"

namespace lingchuan::testing {
namespace {

constexpr const char* kChooseTask = "请选择一行交易任务！";
constexpr const char* kChooseRecord = "请选择一行交易记录！";
constexpr const char* kChooseContract = "请选择一个合约！";

// The ids and statuses of a store file, read from disk as a new run would.
struct StoreFile {
    std::vector<std::string> ids;
    std::vector<int> statuses;
};

StoreFile ReadStore(const std::filesystem::path& userDir, int kind) {
    StoreFile file;
    const std::filesystem::path path = userDir / StoreFileName(kind);
    if (!std::filesystem::exists(path)) return file;
    for (const TQelDataPtr& task : ReadStoreText(ReadFileToString(path)).tasks) {
        file.ids.push_back(task->id);
        file.statuses.push_back(task->status);
    }
    return file;
}

class GridButtonsTest : public DeskSessionTest {
protected:
    std::filesystem::path StorePath(int kind) const { return folders.userDir() / StoreFileName(kind); }
    StoreFile Read(int kind) const { return ReadStore(folders.userDir(), kind); }
    std::string Bytes(int kind) const {
        const std::filesystem::path path = StorePath(kind);
        return std::filesystem::exists(path) ? ReadFileToString(path) : "<none>";
    }
    // Tasks written into a store file before the session starts.
    void WriteStore(int kind, const std::vector<std::string>& ids, int status) {
        TTransRecord store(kind);
        for (const std::string& id : ids) {
            const TQelDataPtr task = NewTask(kFixedPriceBuy, "ag1212", status);
            task->id = id;
            task->name = "白银1212";
            store.tasks().push_back(task);
        }
        store.Save();
    }
    // The task's quote as the engine holds it while monitoring.
    void Hold(const TQelDataPtr& task) { session->Proxy().AddSubscriber(task->code, task->id); }
    bool Held(const TQelDataPtr& task) const { return session->Proxy().IsSubscriber(task->code, task->id); }
};

TEST_F(GridButtonsTest, CancelMovesTheRowFilesTheTaskReleasesItsQuoteAndResetsItsRunState) {
    StartLoggedIn();
    ASSERT_TRUE(session->Engine());
    const TQelDataPtr a = AddTask(kFixedPriceBuy, "ag1212");
    const TQelDataPtr b = AddTask(kTrailingSale, "cu1209");
    const TQelDataPtr c = AddTask(kLowBuy, "ag1212");
    b->salePolicy = "止损";
    b->stopLossPolicy = "固定止损";
    b->zsPrice = 3000;
    b->armed = b->belowStop = b->zyArmed = b->rising = true;
    for (const TQelDataPtr& task : {a, b, c}) Hold(task);
    ShowOnlyPage(rig.models.detailPages, 0);

    session->CancelTask(2);

    EXPECT_TRUE(rig.prompter.entries().empty());
    EXPECT_EQ(b->status, kStatusCancelled);
    EXPECT_FALSE(b->armed || b->belowStop || b->zyArmed || b->rising);
    // Row 3 moved up into row 2; the cancelled grid got the row, with the
    // description in column 5.
    EXPECT_EQ(GridIds(rig.models.monitorGrid), (std::vector<std::string>{a->id, c->id}));
    EXPECT_EQ(rig.models.monitorGrid.RowCount(), 9);
    const GridModel& cancelled = rig.models.cancelGrid;
    EXPECT_EQ(GridIds(cancelled), std::vector<std::string>{b->id});
    EXPECT_EQ(cancelled.Cell(1, 1), "跟踪卖出");
    EXPECT_EQ(cancelled.Cell(1, 2), "cu1209");
    EXPECT_EQ(cancelled.Cell(1, 4), "1");
    EXPECT_EQ(cancelled.Cell(1, 5), DescribeTask(*b));
    EXPECT_FALSE(rig.models.detailPages.ControlVisible());
    // Only the cancelled task's quote goes.
    EXPECT_FALSE(Held(b));
    EXPECT_TRUE(Held(a));
    EXPECT_TRUE(Held(c));
    // "transcancel_kiv.dat" holds the task's line with status -1, and
    // "monitoring_kiv.dat" the two tasks left, at once.
    EXPECT_EQ(Bytes(-1), ToGbk(FormatStoreLine(*b)) + "\r\n");
    EXPECT_EQ(Read(-1).statuses, std::vector<int>{kStatusCancelled});
    EXPECT_EQ(Read(0).ids, (std::vector<std::string>{a->id, c->id}));
    // The task stays in the session list, where "重新监控" finds it.
    EXPECT_EQ(session->FindTask(b->id), b);

    // At the session end the monitoring store holds the two tasks left.
    session->saveStockList();
    EXPECT_EQ(Read(0).ids, (std::vector<std::string>{a->id, c->id}));
    EXPECT_EQ(Read(-1).ids, std::vector<std::string>{b->id});
}

TEST_F(GridButtonsTest, CancelBeforeAnyConnectFilesTheTaskAllTheSame) {
    EditSysConfig([](TSysConfig& config) { config.trans.tradePassword.clear(); });
    Start();
    ASSERT_FALSE(session->Engine());
    rig.prompter.Clear();
    const TQelDataPtr task = AddTask(kFixedPriceBuy);
    session->CancelTask(1);
    EXPECT_TRUE(rig.prompter.entries().empty());
    EXPECT_EQ(task->status, kStatusCancelled);
    EXPECT_EQ(GridIds(rig.models.cancelGrid), std::vector<std::string>{task->id});
    EXPECT_EQ(Read(-1).ids, std::vector<std::string>{task->id});
}

TEST_F(GridButtonsTest, CancelAllCancelsEveryRowInOrder) {
    StartLoggedIn();
    std::vector<TQelDataPtr> tasks;
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) {
        tasks.push_back(AddTask(i % 2 == 0 ? kFixedPriceBuy : kTimedSale, i < 3 ? "ag1212" : "cu1209"));
        tasks.back()->armed = true;
        Hold(tasks.back());
        ids.push_back(tasks.back()->id);
    }
    ShowOnlyPage(rig.models.detailPages, 0);

    session->CancelAllTasks();

    EXPECT_TRUE(rig.prompter.entries().empty());
    EXPECT_TRUE(GridIds(rig.models.monitorGrid).empty());
    EXPECT_EQ(GridIds(rig.models.cancelGrid), ids);
    EXPECT_FALSE(rig.models.detailPages.ControlVisible());
    for (const TQelDataPtr& task : tasks) {
        EXPECT_EQ(task->status, kStatusCancelled);
        EXPECT_FALSE(task->armed);
        EXPECT_FALSE(Held(task));
    }
    EXPECT_EQ(Read(-1).ids, ids);
    EXPECT_EQ(Read(-1).statuses, std::vector<int>(5, kStatusCancelled));
    EXPECT_TRUE(Read(0).ids.empty());
    session->saveStockList();
    EXPECT_TRUE(Read(0).ids.empty());
    EXPECT_EQ(Read(-1).ids, ids);

    // On an empty grid: nothing, silently, and the pages stay hidden.
    const std::string bytes = Bytes(-1);
    session->CancelAllTasks();
    EXPECT_TRUE(rig.prompter.entries().empty());
    EXPECT_EQ(Bytes(-1), bytes);
}

TEST_F(GridButtonsTest, CancelWithoutASelectedTaskSaysSoAndChangesNothing) {
    StartLoggedIn();
    const TQelDataPtr task = AddTask(kFixedPriceBuy);
    Hold(task);
    for (const int row : {0, -1, 2, 40}) {  // no selection, none, an empty row, past the grid
        SCOPED_TRACE(row);
        rig.prompter.Clear();
        session->CancelTask(row);
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kChooseTask});
    }
    EXPECT_EQ(task->status, kStatusActive);
    EXPECT_EQ(GridIds(rig.models.monitorGrid), std::vector<std::string>{task->id});
    EXPECT_TRUE(GridIds(rig.models.cancelGrid).empty());
    EXPECT_TRUE(Held(task));
    EXPECT_TRUE(Read(-1).ids.empty());
}

// The record grids: the cancelled grid with "transcancel_kiv.dat" and the
// history grid with "transaction_kiv.dat" work the same way.
struct RecordGrid {
    const char* name;
    int storeKind;
    int status;
    GridModel DeskGridModels::*grid;
    void (DeskSession::*deleteSelected)(int, int);
    void (DeskSession::*deleteAll)();
};
const RecordGrid kRecordGrids[] = {
    {"cancelled", -1, kStatusCancelled, &DeskGridModels::cancelGrid, &DeskSession::DeleteSelectedCancelled,
     &DeskSession::DeleteAllCancelled},
    {"history", 1, kStatusSubmitted, &DeskGridModels::historyGrid, &DeskSession::DeleteSelectedHistory,
     &DeskSession::DeleteAllHistory},
};

TEST_F(GridButtonsTest, DeletingRows2To4LeavesRow5AsRow2InTheGridAndTheFile) {
    for (const RecordGrid& g : kRecordGrids) {
        SCOPED_TRACE(g.name);
        ScopedTestFolders caseFolders;
        EditSysConfig([](TSysConfig& config) { SetLogins(config, "tcp://127.0.0.1:1", "tcp://127.0.0.1:2"); });
        WriteStore(g.storeKind, {"r1", "r2", "r3", "r4", "r5"}, g.status);
        SessionRig caseRig;
        FakeOrdlink caseOrdlink;
        FakeQuolink caseQuolink;
        DeskSession s(caseRig.models, caseRig.Ports(), caseOrdlink.Api(), caseQuolink.Api());
        s.OnShow();
        caseRig.prompter.Clear();
        GridModel& grid = caseRig.models.*g.grid;
        const int rows = grid.RowCount();
        ASSERT_EQ(GridIds(grid), (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5"}));

        (s.*g.deleteSelected)(2, 4);

        EXPECT_TRUE(caseRig.prompter.entries().empty());
        EXPECT_EQ(GridIds(grid), (std::vector<std::string>{"r1", "r5"}));
        EXPECT_EQ(grid.Cell(2, 0), "r5");
        EXPECT_EQ(grid.Cell(2, 3), "白银1212");  // the whole row moved up
        EXPECT_EQ(grid.Cell(3, 0), "");
        EXPECT_EQ(grid.RowCount(), rows);
        const StoreFile file = ReadStore(caseFolders.userDir(), g.storeKind);
        EXPECT_EQ(file.ids, (std::vector<std::string>{"r1", "r5"}));
        EXPECT_EQ(file.statuses, std::vector<int>(2, g.status));
        // Cancelled tasks stay in the session list with status -1; history
        // records were never in it.
        for (const char* id : {"r2", "r3", "r4"}) {
            const TQelDataPtr task = s.FindTask(id);
            if (g.storeKind == -1) {
                ASSERT_TRUE(task) << id;
                EXPECT_EQ(task->status, kStatusCancelled);
            } else {
                EXPECT_FALSE(task) << id;
            }
        }

        // "删除全部" / "删除所有": every row, an empty file, no message; again
        // on the empty grid, silently.
        (s.*g.deleteAll)();
        (s.*g.deleteAll)();
        EXPECT_TRUE(caseRig.prompter.entries().empty());
        EXPECT_TRUE(GridIds(grid).empty());
        EXPECT_EQ(grid.RowCount(), rows);
        EXPECT_EQ(ReadFileToString(caseFolders.userDir() / StoreFileName(g.storeKind)), "");
        // The other stores are not touched.
        for (const int other : {0, 1, -1}) {
            if (other != g.storeKind) {
                EXPECT_TRUE(ReadStore(caseFolders.userDir(), other).ids.empty()) << other;
            }
        }
    }
}

TEST_F(GridButtonsTest, DeletingRecordsWithoutASelectedRecordSaysSoAndChangesNothing) {
    WriteStore(-1, {"c1", "c2"}, kStatusCancelled);
    WriteStore(1, {"h1", "h2"}, kStatusSubmitted);
    StartLoggedIn();
    for (const RecordGrid& g : kRecordGrids) {
        SCOPED_TRACE(g.name);
        const std::string bytes = Bytes(g.storeKind);
        for (const auto& [top, bottom] : {std::pair{0, 0}, std::pair{-1, 2}, std::pair{3, 4}}) {
            rig.prompter.Clear();
            (session.get()->*g.deleteSelected)(top, bottom);
            EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kChooseRecord}) << top;
        }
        EXPECT_EQ(GridIds(rig.models.*g.grid).size(), 2u);
        EXPECT_EQ(Bytes(g.storeKind), bytes);
    }
}

TEST_F(GridButtonsTest, DeletingAMyContractEntryRemovesItFromTheGridAndTheFile) {
    {
        TMyWatch watch(folders.programDir() / "mywatch.dat");
        watch.Add("ag1212", "白银1212");
        watch.Add("cu1209", "沪铜1209");
        watch.Add("SR301", "白糖301");
    }
    ResetMyWatchForTesting();
    StartLoggedIn();
    GridModel& grid = rig.models.mywatchGrid;
    ASSERT_EQ(grid.Cell(2, 0), "cu1209");
    const std::string first = grid.Cell(1, 0);
    const std::string third = grid.Cell(3, 0);
    const std::string thirdName = grid.Cell(3, 1);

    for (const int row : {0, 5}) {
        rig.prompter.Clear();
        session->DeleteMyContract(row);
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kChooseContract});
    }
    rig.prompter.Clear();
    session->DeleteMyContract(2);
    EXPECT_TRUE(rig.prompter.entries().empty());  // no question is asked
    EXPECT_EQ(grid.Cell(1, 0), first);
    EXPECT_EQ(grid.Cell(2, 0), third);  // the row below moved up, name and all
    EXPECT_EQ(grid.Cell(2, 1), thirdName);
    EXPECT_EQ(grid.Cell(3, 0), "");
    // The file, read afresh.
    const TMyWatch reread(folders.programDir() / "mywatch.dat");
    EXPECT_EQ(reread.IndexOfCode("cu1209"), -1);
    EXPECT_EQ(reread.items().size(), 2u);
    EXPECT_EQ(reread.IndexOfCode(first), 0);
    EXPECT_EQ(reread.IndexOfCode(third), 1);
}

TEST_F(GridButtonsTest, TheAutoOrderBoxIsStoredAndTasksFireAllTheSame) {
    StartLoggedIn();
    for (const bool ticked : {true, false}) {
        session->SetTransMode(ticked);
        ResetConfigForTesting();  // "qel.ini" as the next run reads it
        EXPECT_EQ(GetConfig().transMode, ticked ? "1" : "0");
    }
    // Unticked, a task that comes due still fires.
    const TQelDataPtr task = AddTask(kFixedPriceBuy);
    task->buyPrice = 3490;
    Quote("ag1212", 3500);
    session->tracePrice();
    Quote("ag1212", 3489);
    fake.clock.Advance(2000);
    session->tracePrice();
    EXPECT_EQ(task->status, kStatusSubmitted);
    EXPECT_EQ(ordlink.orders().size(), 1u);
}

}  // namespace
}  // namespace lingchuan::testing
