// What the start puts right after a run that ended while its files failed
// it, and what it tells the trader: the tasks whose orders may have gone out
// (listed in one box), a journal that cannot be read (every monitored task
// counts as noted), a stepped task's noted order counted as done, a task
// sent after it was cancelled kept as submitted only, a task that had left
// monitoring filed where its status says, and an id sequence that never
// hands out an id today's stores hold.
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "core/files/file_io.h"
#include "core/files/id_sequence.h"
#include "core/files/order_mode.h"
#include "core/session/tests/desk_session_fixture.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"
#include "core/text/errors.h"

namespace lingchuan::testing {
namespace {

TQelDataPtr Stored(const std::string& id, int kind, int status, const std::string& code = "ag1212") {
    auto task = std::make_shared<TQelData>();
    task->id = id;
    task->kind = kind;
    task->code = code;
    task->name = code;
    task->amount = 2;
    task->buyPrice = task->salePrice = 3500;
    task->status = status;
    return task;
}

TQelDataPtr SteppedBuy(const std::string& id, int doneAmount, int stepCount) {
    TQelDataPtr task = Stored(id, kSteppedBuy, kStatusActive);
    task->amount = 5;
    task->intervalAmount = 2;
    task->intervalPrice = 10;
    task->direction = "向下";
    task->remainPolicy = "All";
    task->doneAmount = doneAmount;
    task->stepCount = stepCount;
    return task;
}

void WriteStore(int kind, const TaskList& tasks) {
    TTransRecord store(kind);
    store.tasks() = tasks;
    store.Save();
}

std::vector<std::string> Ids(const TaskList& tasks) {
    std::vector<std::string> ids;
    for (const TQelDataPtr& task : tasks) ids.push_back(task->id);
    return ids;
}

TQelDataPtr InFile(int kind, const std::string& id) {
    const TTransRecord store(kind);
    for (const TQelDataPtr& task : store.tasks())
        if (task->id == id) return task;
    return nullptr;
}

// The settings of a case's own folders: both logins, and the monitored
// tasks kept across a start.
void KeepTasksSettings() {
    EditSysConfig([](TSysConfig& config) {
        SetLogins(config, "tcp://127.0.0.1:1", "tcp://127.0.0.1:2");
        config.trans.optimize = "1";
    });
}

using StartRepairTest = DeskSessionTest;

TEST_F(StartRepairTest, OneBoxListsTheTasksWhoseOrdersMayHaveGoneOut) {
    WriteStore(0, {Stored("20261215001", kFixedPriceBuy, kStatusActive),
                   Stored("20261215002", kFixedPriceSale, kStatusActive, "cu2501"),
                   Stored("20261215003", kFixedPriceBuy, kStatusActive)});
    SendJournal journal;
    journal.Note("20261215001");
    journal.Note("20261215002");
    Start();
    EXPECT_EQ(GridIds(rig.models.monitorGrid), std::vector<std::string>{"20261215003"});
    EXPECT_EQ(GridIds(rig.models.cancelGrid), (std::vector<std::string>{"20261215001", "20261215002"}));
    EXPECT_EQ(rig.prompter.messages(),
              std::vector<std::string>{
                  "以下任务在上次程序结束时可能已经下单，已放入已取消任务中，不会自动再次下单。"
                  "请先核对账户的委托和成交，再决定是否重新监控：\n"
                  "20261215001  ag1212  买入  2手\n"
                  "20261215002  cu2501  卖出  2手"});
    EXPECT_FALSE(std::filesystem::exists(journal.fileName()));
}

// A journal that exists but cannot be read (over its size bound, or bytes
// that are no notes) may have noted any monitored task: none is monitored
// again, the box says why, and the file is kept aside before it is replaced.
TEST_F(StartRepairTest, AJournalThatCannotBeReadNotesEveryMonitoredTask) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"over its size bound", std::string(kSettingsFileLimit + 1, '7')},
        {"4,096 NUL bytes", std::string(4096, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders caseFolders;
        KeepTasksSettings();
        WriteStore(0, {Stored("20261215001", kFixedPriceBuy, kStatusActive), SteppedBuy("20261215002", 2, 1)});
        WriteTextFile(caseFolders.userDir() / kSendJournalFileName, c.bytes);
        ShownSession run;
        EXPECT_TRUE(GridIds(run.rig.models.monitorGrid).empty());
        EXPECT_EQ(Ids(TTransRecord(-1).tasks()), (std::vector<std::string>{"20261215001", "20261215002"}));
        EXPECT_TRUE(TTransRecord(0).tasks().empty());
        // The stepped task counts one more step as done.
        const TQelDataPtr stepped = InFile(-1, "20261215002");
        ASSERT_TRUE(stepped);
        EXPECT_EQ(stepped->doneAmount, 4);
        EXPECT_EQ(stepped->stepCount, 2);
        ASSERT_EQ(run.rig.prompter.messages().size(), 1u);
        EXPECT_EQ(run.rig.prompter.lastMessage().rfind(
                      "委托记录文件“order_journal.dat”无法读取，以下任务在上次程序结束时可能已经下单", 0),
                  0u)
            << run.rig.prompter.lastMessage();
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(caseFolders.userDir()))
            if (entry.path().filename().string().rfind("order_journal.dat.bad-", 0) == 0) {
                ++copies;
                EXPECT_EQ(ReadFileToString(entry.path()), c.bytes);
            }
        EXPECT_EQ(copies, 1);
        EXPECT_FALSE(std::filesystem::exists(caseFolders.userDir() / kSendJournalFileName));
    }
}

// Monitoring a noted stepped task again never orders more than the trader
// asked: the noted order counts as done.
TEST_F(StartRepairTest, ANotedStepCountsAsDone) {
    const struct {
        const char* name;
        std::string note;
        int doneAmount, stepCount;  // on file before the start
        int doneAfter, stepsAfter;
        bool cancelled;             // else monitored on: the file holds the noted order
    } cases[] = {
        {"the note carries the counters after the order", "20261215002,4,2\r\n", 2, 1, 4, 2, true},
        {"the store was saved after the order, the note not cleared", "20261215002,4,2\r\n", 4, 2, 4, 2, false},
        {"two steps went out, their saves failed", "20261215002,4,2\r\n", 0, 0, 4, 2, true},
        {"a note without counters: one more step", "20261215002\r\n", 2, 1, 4, 2, true},
        {"the last lots", "20261215002,5,3\r\n", 4, 2, 5, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders caseFolders;
        KeepTasksSettings();
        WriteStore(0, {SteppedBuy("20261215002", c.doneAmount, c.stepCount)});
        WriteTextFile(caseFolders.userDir() / kSendJournalFileName, c.note);
        ShownSession run;
        const TQelDataPtr task = InFile(c.cancelled ? -1 : 0, "20261215002");
        ASSERT_TRUE(task);
        EXPECT_EQ(task->doneAmount, c.doneAfter);
        EXPECT_EQ(task->stepCount, c.stepsAfter);
        EXPECT_EQ(GridIds(run.rig.models.monitorGrid).size(), c.cancelled ? 0u : 1u);
        EXPECT_EQ(run.rig.prompter.messages().size(), c.cancelled ? 1u : 0u);
        EXPECT_FALSE(std::filesystem::exists(caseFolders.userDir() / kSendJournalFileName));
    }
}

// What a failed save left: a task sent after it had been cancelled and
// monitored again stands in both the submitted and the cancelled file (it is
// submitted); a cancel or an expiry whose cancelled save failed left the
// task in the monitoring file as cancelled (it goes to the cancelled file,
// never monitored again).
TEST_F(StartRepairTest, TasksLeftBehindByAFailedSaveGoWhereTheyBelong) {
    WriteStore(0, {Stored("20261215003", kTimedBuy, kStatusCancelled), Stored("20261215004", kFixedPriceBuy, 0)});
    WriteStore(1, {Stored("20261215001", kFixedPriceBuy, kStatusSubmitted)});
    WriteStore(-1, {Stored("20261215001", kFixedPriceBuy, kStatusCancelled),
                    Stored("20261215002", kFixedPriceBuy, kStatusCancelled)});
    Start();
    EXPECT_EQ(GridIds(rig.models.monitorGrid), std::vector<std::string>{"20261215004"});
    EXPECT_EQ(GridIds(rig.models.historyGrid), std::vector<std::string>{"20261215001"});
    EXPECT_EQ(GridIds(rig.models.cancelGrid), (std::vector<std::string>{"20261215002", "20261215003"}));
    EXPECT_EQ(Ids(TTransRecord(0).tasks()), std::vector<std::string>{"20261215004"});
    EXPECT_EQ(Ids(TTransRecord(1).tasks()), std::vector<std::string>{"20261215001"});
    EXPECT_EQ(Ids(TTransRecord(-1).tasks()), (std::vector<std::string>{"20261215002", "20261215003"}));
    const auto lines = log.Take();
    for (const char* line : {"Store transcancel_kiv.dat task 20261215001 also in transaction_kiv.dat: kept there only",
                             "Store monitoring_kiv.dat task 20261215003 is no longer monitored: moved to "
                             "transcancel_kiv.dat"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_TRUE(rig.prompter.messages().empty());
}

// A repair whose own save fails keeps every task in a file and the journal
// its note; the next start, with a disk that works, finishes it.
TEST_F(StartRepairTest, ARepairWhoseSaveFailsIsFinishedByTheNextStart) {
    WriteStore(0, {Stored("20261215001", kFixedPriceBuy, kStatusActive)});
    SendJournal journal;
    journal.Note("20261215001");
    {
        SetWriteFaultForTesting([](const std::filesystem::path& target) {
            if (target.filename() == "transcancel_kiv.dat") throw FileError("disk full (test)", ENOSPC);
        });
        ShownSession run;
        SetWriteFaultForTesting({});
        EXPECT_TRUE(GridIds(run.rig.models.monitorGrid).empty());
        EXPECT_EQ(Ids(TTransRecord(0).tasks()), std::vector<std::string>{"20261215001"});
        EXPECT_EQ(journal.ReadNoted(), std::vector<std::string>{"20261215001"});
        // The failure is said beside the box of the task.
        EXPECT_EQ(run.rig.prompter.messages().size(), 2u);
    }
    ShownSession next;
    EXPECT_TRUE(GridIds(next.rig.models.monitorGrid).empty());
    EXPECT_EQ(GridIds(next.rig.models.cancelGrid), std::vector<std::string>{"20261215001"});
    EXPECT_TRUE(TTransRecord(0).tasks().empty());
    EXPECT_FALSE(std::filesystem::exists(journal.fileName()));
}

// The step a repair counted for a stepped task is counted once, also when
// the repair's save failed and the next start repairs again: the note it
// leaves carries the counters it gave the task.
TEST_F(StartRepairTest, AStepCountedByARepairWhoseSaveFailedIsCountedOnce) {
    WriteStore(0, {SteppedBuy("20261215002", 2, 1)});
    WriteTextFile(folders.userDir() / kSendJournalFileName, std::string(kSettingsFileLimit + 1, '7'));
    {
        SetWriteFaultForTesting([](const std::filesystem::path& target) {
            if (target.filename() == "transcancel_kiv.dat") throw FileError("disk full (test)", ENOSPC);
        });
        ShownSession run;
        SetWriteFaultForTesting({});
        EXPECT_EQ(InFile(0, "20261215002")->doneAmount, 4);
    }
    ShownSession next;
    const TQelDataPtr task = InFile(-1, "20261215002");
    ASSERT_TRUE(task);
    EXPECT_EQ(task->doneAmount, 4);
    EXPECT_EQ(task->stepCount, 2);
}

// A store that cannot be read whole is not an empty grid and nothing else:
// one box names the file and where its copy was put, or that it could not be
// copied (and so is never rewritten).
TEST_F(StartRepairTest, AStoreThatCannotBeReadIsNamedWithItsCopy) {
    fake.clock.Set(2026, 12, 16, 9, 31, 5);
    WriteTextFile(folders.userDir() / StoreFileName(1), "30,20261215001,ag1212,ag1212,2,1,3500,0,1\r\n"
                                                        "30,20261215002,ag1212,ag1212,two,1,3500,0,1\r\n");
    ASSERT_EQ(::mkfifo((folders.userDir() / StoreFileName(-1)).c_str(), 0600), 0);
    Start();
    EXPECT_EQ(GridIds(rig.models.historyGrid), std::vector<std::string>{"20261215001"});
    const std::string copy = (folders.userDir() / "transaction_kiv.dat.bad-20261216093105").string();
    EXPECT_EQ(rig.prompter.messages(),
              (std::vector<std::string>{
                  "任务文件“transaction_kiv.dat”中有1行无法读取，已跳过！原文件已复制为“" + copy + "”。",
                  "任务文件“transcancel_kiv.dat”无法读取（不是可以读取的文件），其中的任务没有载入！本次运行不会改写该"
                  "文件，它的保存都会失败。原文件无法复制。请退出程序，检查该文件（或把它移到别处）后再启动程序。"}));
    EXPECT_TRUE(std::filesystem::exists(copy));
    // Never written in this run: the status bar names it from the start.
    EXPECT_NE(rig.view.StatusText().find("文件无法保存：transcancel_kiv.dat"), std::string::npos)
        << rig.view.StatusText();
}

// The monitoring file says what happened to a task whose order went out:
// one it holds as sent (status 1) is submitted, noted or not, and leaves
// the cancelled file that held it from before it was monitored again.
TEST_F(StartRepairTest, ATaskTheMonitoringFileHoldsAsSentIsFiledAsSubmitted) {
    const struct {
        const char* name;
        bool noted;
        bool inCancelledFile;  // an older, cancelled record of the task
    } cases[] = {
        {"noted", true, false},
        {"not noted", false, false},
        {"noted, and cancelled before it was monitored again", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders caseFolders;
        KeepTasksSettings();
        WriteStore(0, {Stored("20261215001", kFixedPriceBuy, kStatusSubmitted),
                       Stored("20261215002", kFixedPriceBuy, kStatusActive)});
        if (c.inCancelledFile) WriteStore(-1, {Stored("20261215001", kFixedPriceBuy, kStatusCancelled)});
        if (c.noted) SendJournal().Note("20261215001");
        ShownSession run;
        EXPECT_EQ(GridIds(run.rig.models.monitorGrid), std::vector<std::string>{"20261215002"});
        EXPECT_EQ(GridIds(run.rig.models.historyGrid), std::vector<std::string>{"20261215001"});
        EXPECT_TRUE(GridIds(run.rig.models.cancelGrid).empty());
        EXPECT_EQ(Ids(TTransRecord(0).tasks()), std::vector<std::string>{"20261215002"});
        EXPECT_EQ(Ids(TTransRecord(1).tasks()), std::vector<std::string>{"20261215001"});
        EXPECT_TRUE(TTransRecord(-1).tasks().empty());
        EXPECT_TRUE(run.rig.prompter.messages().empty());
        EXPECT_FALSE(std::filesystem::exists(caseFolders.userDir() / kSendJournalFileName));
    }
}

// Damaged settings files are copied aside and start from their defaults:
// one box names each with its copy, and says so when the lost "keep tasks"
// setting left the last run's monitored tasks cancelled.
TEST_F(StartRepairTest, DamagedSettingsFilesAreNamedInOneBox) {
    fake.clock.Set(2026, 12, 16, 9, 31, 5);
    WriteStore(0, {Stored("20261216001", kFixedPriceBuy, kStatusActive),
                   Stored("20261216002", kFixedPriceSale, kStatusActive)});
    std::string garbage(500, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 37 + 11) % 251);
    WriteTextFile(folders.programDir() / "system.ini", garbage);
    WriteTextFile(folders.userDir() / "config.ini", garbage);
    WriteTextFile(folders.programDir() / "qel.ini", garbage);
    ResetIdSequenceForTesting();
    ResetConfigForTesting();
    Start();
    EXPECT_TRUE(GridIds(rig.models.monitorGrid).empty());
    EXPECT_EQ(GridIds(rig.models.cancelGrid), (std::vector<std::string>{"20261216001", "20261216002"}));
    const auto copy = [&](const std::filesystem::path& folder, const std::string& name) {
        return (folder / (name + ".bad-20261216093105")).string();
    };
    EXPECT_EQ(rig.prompter.messages(),
              (std::vector<std::string>{
                  "以下设置文件已损坏，其中的设置已恢复为默认值：\n"
                  "“system.ini”，原文件已复制为“" + copy(folders.programDir(), "system.ini") + "”\n"
                  "“config.ini”，原文件已复制为“" + copy(folders.userDir(), "config.ini") + "”\n"
                  "“qel.ini”，原文件已复制为“" + copy(folders.programDir(), "qel.ini") + "”\n"
                  "请在“系统设置”和“连接设置”中重新设置。\n"
                  "由于“自动加载上次未提交任务”的设置已丢失，上次监控中的2个任务已放入已取消任务中，"
                  "选中后点击“重新监控”即可恢复监控。",
                  // The connection settings went with the file.
                  "连接失败，请检查连接配置是否正确！"}));
    for (const auto& [folder, name] : {std::pair{folders.programDir(), "system.ini"},
                                       std::pair{folders.userDir(), "config.ini"},
                                       std::pair{folders.programDir(), "qel.ini"}})
        EXPECT_EQ(ReadFileToString(copy(folder, name)), garbage) << name;
    // The ids of the stores are not handed out again.
    EXPECT_EQ(NewTaskId(), "20261216003");
}

// A raise of the id sequence that cannot be saved at start (a full disk)
// holds for the run: no id of today's stores is handed out again once the
// disk is back, whether "config.ini" was lost or could not be written.
TEST_F(StartRepairTest, TheIdRaiseHoldsWhenConfigCannotBeSavedAtStart) {
    for (const bool configLost : {true, false}) {
        SCOPED_TRACE(configLost ? "config.ini lost" : "config.ini behind the stores");
        ScopedTestFolders caseFolders;
        EditSysConfig([](TSysConfig& config) { SetLogins(config, "tcp://127.0.0.1:1", "tcp://127.0.0.1:2"); });
        WriteStore(1, {Stored("20261216012", kFixedPriceBuy, kStatusSubmitted)});
        ResetIdSequenceForTesting();
        if (!configLost) {
            GetGID().seq = 3;
            GetGID().Save();
            ResetIdSequenceForTesting();
        }
        {
            SetWriteFaultForTesting([](const std::filesystem::path& target) {
                if (target.filename() == "config.ini") throw FileError("disk full (test)", ENOSPC);
            });
            ShownSession run;
            SetWriteFaultForTesting({});
            EXPECT_EQ(NewTaskId(), "20261216013");
            EXPECT_EQ(NewTaskId(), "20261216014");
        }
        ResetIdSequenceForTesting();
        EXPECT_EQ(NewTaskId(), "20261216015");  // the next run reads what the run saved
    }
}

// A lost, damaged or older "config.ini" never hands out an id that today's
// stores hold: the sequence goes on after the highest of them.
TEST_F(StartRepairTest, IdsNeverRepeatAfterADamagedConfig) {
    const struct {
        const char* name;
        const char* config;  // the bytes of config.ini; null: no file
        const char* next;
    } cases[] = {
        {"no config.ini", nullptr, "20261216013"},
        {"a damaged config.ini", "\x01\x02garbage", "20261216013"},
        {"an older config.ini", "", "20261216013"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders caseFolders;
        EditSysConfig([](TSysConfig& config) { SetLogins(config, "tcp://127.0.0.1:1", "tcp://127.0.0.1:2"); });
        WriteStore(0, {Stored("20261216007", kFixedPriceBuy, kStatusActive)});
        WriteStore(1, {Stored("20261216012", kFixedPriceBuy, kStatusSubmitted),
                       Stored("20261215099", kFixedPriceBuy, kStatusSubmitted)});  // yesterday's
        if (c.config != nullptr) {
            if (*c.config == '\0') {
                GetGID().seq = 3;
                GetGID().Save();
            } else {
                WriteTextFile(caseFolders.userDir() / "config.ini", c.config);
            }
        }
        ResetIdSequenceForTesting();
        ShownSession run;
        EXPECT_EQ(NewTaskId(), c.next);
    }
}

}  // namespace
}  // namespace lingchuan::testing
