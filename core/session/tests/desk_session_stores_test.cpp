// What the trader's tasks are is on disk before the next order can go out:
// every change of a task (entered, fired, stepped, expired, cancelled,
// changed, monitored again) is saved when it happens, the receiving store
// before the giving one, and a task whose order may have gone out is noted
// in the send journal until the stores hold it.
#include "core/files/id_sequence.h"
#include "core/session/tests/stores_on_disk_fixture.h"
#include "core/tasks/task_moves.h"

namespace lingchuan::testing {
namespace {

// A stepped buy of 5 lots, 2 a step, from 3000 down every 10, with the
// give-back `popback`.
void SetUpSteppedBuy(TQelData& step, float popback) {
    step.direction = "向下";
    step.buyPrice = 3000;
    step.intervalPrice = 10;
    step.intervalAmount = 2;
    step.amount = 5;
    step.popback = popback;
    step.remainPolicy = "All";
}

TEST_F(StoresOnDiskTest, EveryChangeOfATaskIsSavedWhenItHappens) {
    StartLoggedIn();
    // Entered: in the monitoring file at once.
    const TQelDataPtr buy = EnterFixedPriceBuy("3000");
    const TQelDataPtr other = EnterFixedPriceBuy("2000");
    EXPECT_EQ(FileIds(0), (std::vector<std::string>{buy->id, other->id}));

    // Fired: in the submitted file and out of the monitoring file.
    PassAt(3050);
    PassAt(2990);
    ASSERT_EQ(Orders(), 1);
    EXPECT_EQ(FileIds(1), std::vector<std::string>{buy->id});
    EXPECT_EQ(FileIds(0), std::vector<std::string>{other->id});
    EXPECT_FALSE(std::filesystem::exists(session->Journal()->fileName()));

    // Cancelled: in the cancelled file and out of the monitoring file.
    session->CancelTask(1);
    EXPECT_EQ(FileIds(-1), std::vector<std::string>{other->id});
    EXPECT_TRUE(FileIds(0).empty());

    // Monitored again: back in the monitoring file, out of the cancelled one.
    ASSERT_TRUE(dialogs.OpenStoredTask(*other, kModeRemonitoring, DialogRunOf(*session)));
    StrategyDialogModel& model = *dialogs.Model(kFixedPriceBuy);
    model.SetText("edit_price", "2100");
    model.SetText("edit_floatPrice", "1");
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_EQ(FileIds(0), std::vector<std::string>{other->id});
    EXPECT_TRUE(FileIds(-1).empty());

    // Changed: the monitoring file holds the new level.
    ASSERT_TRUE(dialogs.OpenStoredTask(*other, kModeModify, DialogRunOf(*session)));
    model.SetText("edit_price", "2200");
    model.SetText("edit_floatPrice", "1");
    model.Ok();
    ASSERT_TRUE(FileTask(0, other->id));
    EXPECT_FLOAT_EQ(FileTask(0, other->id)->buyPrice, 2200);
}

TEST_F(StoresOnDiskTest, StepsAndExpiriesAreSavedWhenTheyHappen) {
    StartLoggedIn();
    const TQelDataPtr step = AddTask(kSteppedBuy);
    SetUpSteppedBuy(*step, 50);
    const TQelDataPtr timed = AddTask(kTimedBuy);
    timed->lowPrice = 3100;  // the market is below the band: it expires
    PassAt(3000);
    ASSERT_EQ(Orders(), 1);
    const TQelDataPtr stepOnFile = FileTask(0, step->id);
    ASSERT_TRUE(stepOnFile);
    EXPECT_EQ(stepOnFile->doneAmount, 2);
    EXPECT_EQ(stepOnFile->stepCount, 1);
    EXPECT_EQ(FileIds(-1), std::vector<std::string>{timed->id});
    EXPECT_EQ(FileIds(0), std::vector<std::string>{step->id});
}

// Two files are never saved at once: when the second save fails, the task
// stands in both files, and the next start keeps it where it went.
TEST_F(StoresOnDiskTest, TheReceivingStoreIsSavedFirst) {
    StartLoggedIn();
    const TQelDataPtr buy = EnterFixedPriceBuy("3000");
    PassAt(3050);
    {
        FailingWrites failing("monitoring_kiv.dat");
        PassAt(2990);
    }
    ASSERT_EQ(Orders(), 1);
    EXPECT_EQ(FileIds(1), std::vector<std::string>{buy->id});
    EXPECT_EQ(FileIds(0), std::vector<std::string>{buy->id});
    // The submitted file holds the order: the note has gone.
    EXPECT_TRUE(session->Journal()->ReadNoted().empty());

    // Killed here: the next start finds it submitted, and sends nothing.
    const auto next = KillAndStartAgain();
    EXPECT_TRUE(GridIds(next->rig.models.monitorGrid).empty());
    EXPECT_EQ(GridIds(next->rig.models.historyGrid), std::vector<std::string>{buy->id});
    EXPECT_TRUE(FileIds(0).empty());
    EXPECT_FALSE(std::filesystem::exists(next->session.Journal()->fileName()));
}

// An order that went out is never sent again by the next run. When the
// monitoring file could record it (status 1, written once the gateway took
// the order), the next start files the task as submitted, whatever the
// journal says; when no file could, the journal's note keeps it from being
// monitored again: it is cancelled, and the trader told.
class OrderOutTest : public StoresOnDiskTest {
protected:
    // A fixed-price buy fires while the `failing` files cannot be written;
    // the desk is killed before they work again, and started again.
    void FireWhileFailingThenRestart(const std::vector<std::string>& failing, bool filedSubmitted) {
        StartLoggedIn();
        const TQelDataPtr buy = EnterFixedPriceBuy("3000");
        PassAt(3050);
        {
            FailingWrites writes(failing);
            PassAt(2990);
            ASSERT_EQ(Orders(), 1);
            EXPECT_EQ(buy->status, kStatusSubmitted);
            EXPECT_EQ(session->Journal()->ReadNoted(), std::vector<std::string>{buy->id});
            EXPECT_EQ(FileIds(0), std::vector<std::string>{buy->id});
            EXPECT_EQ(FileTask(0, buy->id)->status, filedSubmitted ? kStatusSubmitted : kStatusActive);
            EXPECT_TRUE(FileIds(1).empty());
        }

        const auto next = KillAndStartAgain();
        EXPECT_TRUE(GridIds(next->rig.models.monitorGrid).empty());
        EXPECT_TRUE(FileIds(0).empty());
        if (filedSubmitted) {
            EXPECT_EQ(GridIds(next->rig.models.historyGrid), std::vector<std::string>{buy->id});
            EXPECT_TRUE(GridIds(next->rig.models.cancelGrid).empty());
            EXPECT_EQ(FileIds(1), std::vector<std::string>{buy->id});
            EXPECT_TRUE(FileIds(-1).empty());
            EXPECT_TRUE(next->rig.prompter.messages().empty());
        } else {
            EXPECT_TRUE(GridIds(next->rig.models.historyGrid).empty());
            EXPECT_EQ(GridIds(next->rig.models.cancelGrid), std::vector<std::string>{buy->id});
            EXPECT_EQ(FileIds(-1), std::vector<std::string>{buy->id});
            EXPECT_EQ(next->rig.prompter.messages().size(), 1u);
        }
        EXPECT_FALSE(std::filesystem::exists(next->session.Journal()->fileName()));
        LogInAgain(*next);
        for (const float price : {3050.0f, 2990.0f, 2900.0f}) PassOn(next->session, next->rig, price);
        EXPECT_TRUE(next->ordlink.orders().empty());
    }
};

TEST_F(OrderOutTest, RecordedAsSentInTheMonitoringFileItIsFiledAsSubmitted) {
    FireWhileFailingThenRestart({"transaction_kiv.dat"}, true);
}

TEST_F(OrderOutTest, RecordedInNoFileTheJournalKeepsItFromBeingMonitoredAgain) {
    FireWhileFailingThenRestart({"transaction_kiv.dat", "monitoring_kiv.dat"}, false);
}

// A new task that the monitoring file could not take is not entered (the
// dialog says so), and stays out when the file works again: the save that
// is tried again then must not write it.
TEST_F(StoresOnDiskTest, ANewTaskTheMonitoringFileRefusedNeverReachesItLater) {
    StartLoggedIn();
    const TQelDataPtr kept = EnterFixedPriceBuy("3000");
    ASSERT_NE(kept, nullptr);
    {
        FailingWrites failing("monitoring_kiv.dat");
        EXPECT_EQ(EnterFixedPriceBuy("1500"), nullptr);
        // One box, the dialog's: the task was not entered (it is kept in no
        // file). The status bar names the file.
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{std::string(kTaskNotSavedMessage)});
        EXPECT_NE(rig.view.StatusText().find("文件无法保存：monitoring_kiv.dat"), std::string::npos)
            << rig.view.StatusText();
    }
    PassAt(3050);  // the disk is back: the pass saves the failed store again
    EXPECT_EQ(FileIds(0), std::vector<std::string>{kept->id});
    EXPECT_EQ(rig.view.StatusText().find("文件无法保存"), std::string::npos) << rig.view.StatusText();
}

// A task the trader deletes leaves every file that holds it: a cancel whose
// cancelled save failed left the task in the monitoring file (as cancelled),
// and the deletion in the cancelled grid must reach that file too, or the
// next start would bring it back.
TEST_F(StoresOnDiskTest, ADeletedTaskLeavesEveryFileThatHoldsIt) {
    StartLoggedIn();
    const TQelDataPtr gone = EnterFixedPriceBuy("3000");
    const TQelDataPtr kept = EnterFixedPriceBuy("2900");
    {
        FailingWrites failing("transcancel_kiv.dat");
        session->CancelTask(FindGridRow(rig.models.monitorGrid, 0, gone->id));
    }
    auto monitoring = FileIds(0);
    std::sort(monitoring.begin(), monitoring.end());
    EXPECT_EQ(monitoring, (std::vector<std::string>{gone->id, kept->id}));
    EXPECT_EQ(FileTask(0, gone->id)->status, kStatusCancelled);
    const int row = FindGridRow(rig.models.cancelGrid, 0, gone->id);
    ASSERT_GE(row, 1);
    session->DeleteSelectedCancelled(row, row);
    PassAt(3050);  // more saves follow
    EnterFixedPriceBuy("2800");
    for (const int kind : {0, 1, -1}) {
        const auto ids = FileIds(kind);
        EXPECT_EQ(std::find(ids.begin(), ids.end(), gone->id), ids.end()) << "store file " << kind;
    }
    const auto next = KillAndStartAgain();
    EXPECT_EQ(FindGridRow(next->rig.models.cancelGrid, 0, gone->id), -1);
    EXPECT_NE(FindGridRow(next->rig.models.monitorGrid, 0, kept->id), -1);
}

// A store file too large to be read is never written in the run: not by a
// new task, a fire or the close. The box says why and what to do, the status
// bar names it, and no id it holds is handed out again. The next start finds
// the same bytes.
TEST_F(StoresOnDiskTest, AStoreTooLargeToReadKeepsItsBytesThroughRuns) {
    const std::filesystem::path path = folders.userDir() / StoreFileName(0);
    {
        TTransRecord store(0);
        for (const char* id : {"20261216001", "20261216009"}) {
            auto task = std::make_shared<TQelData>();
            task->id = id;
            task->kind = kFixedPriceBuy;
            task->code = task->name = "ag1212";
            task->amount = 1;
            task->buyPrice = 3000;
            store.tasks().push_back(task);
        }
        store.Save();
    }
    std::filesystem::resize_file(path, kStoreFileLimit + 4096);
    const std::string bytes = ReadFileToString(path);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        rig.prompter.Clear();
        StartLoggedIn();
        EXPECT_TRUE(GridIds(rig.models.monitorGrid).empty());
        ASSERT_FALSE(rig.prompter.messages().empty());
        EXPECT_EQ(rig.prompter.messages()[0].rfind("任务文件“monitoring_kiv.dat”无法读取（文件超过64MB），其中的任务"
                                                   "没有载入！本次运行不会改写该文件",
                                                   0),
                  0u)
            << rig.prompter.messages()[0];
        EXPECT_NE(rig.view.StatusText().find("文件无法保存：monitoring_kiv.dat"), std::string::npos)
            << rig.view.StatusText();
        // Nothing can be entered while the file cannot be written (the
        // dialog stays open); no id comes at or below the file's.
        if (run == 0) {
            EXPECT_EQ(EnterFixedPriceBuy("3000"), nullptr);
        }
        EXPECT_GT(NewTaskId(), "20261216009");
        session->closeAppNoPrompt();
        session.reset();
        EXPECT_EQ(ReadFileToString(path), bytes);
    }
}

// A stepped task's step goes out while its save fails (its note stays);
// the next step's order is refused by the gateway. The note of the step
// that went out must stay, so that a start after a kill counts that step
// and never orders more lots than the task asks.
TEST_F(StoresOnDiskTest, ARefusedOrderOfALaterStepKeepsTheNoteOfTheStepThatWentOut) {
    StartLoggedIn();
    const TQelDataPtr step = AddTask(kSteppedBuy);
    SetUpSteppedBuy(*step, 500);
    SaveMonitoring({session->MonitorStore(), &session->MonitorList()});
    {
        FailingWrites failing("monitoring_kiv.dat");
        PassAt(3000);
        ASSERT_EQ(Orders(), 1);
        ordlink.SetRequestResult(-1);
        PassAt(2990);
        EXPECT_EQ(session->Journal()->ReadNoted(), std::vector<std::string>{step->id});
    }
    int lots = ordlink.orders().front().VolumeTotalOriginal;
    const auto next = KillAndStartAgain();
    LogInAgain(*next);
    for (const float price : {3050.0f, 3000.0f, 2990.0f, 2980.0f, 2970.0f, 2960.0f, 2950.0f})
        PassOn(next->session, next->rig, price);
    for (const auto& order : next->ordlink.orders()) lots += order.VolumeTotalOriginal;
    EXPECT_LE(lots, 5);
}

TEST_F(StoresOnDiskTest, NoOrderGoesOutWhenTheJournalCannotBeWritten) {
    StartLoggedIn();
    const TQelDataPtr buy = EnterFixedPriceBuy("3000");
    PassAt(3050);
    {
        FailingWrites failing(kSendJournalFileName);
        PassAt(2990);
    }
    EXPECT_EQ(Orders(), 0);
    EXPECT_EQ(buy->status, kStatusActive);
    EXPECT_EQ(FileIds(0), std::vector<std::string>{buy->id});
    PassAt(2990);  // the disk is back: the next pass sends it
    EXPECT_EQ(Orders(), 1);
    EXPECT_EQ(FileIds(1), std::vector<std::string>{buy->id});
}

// Without "basic-optimize" "1" the tasks left at a crash come back as
// cancelled, as those of a session end do.
TEST_F(StoresOnDiskTest, AfterACrashWithoutOptimizeTheActiveTasksComeBackCancelled) {
    EditSysConfig([](TSysConfig& config) { config.trans.optimize = "0"; });
    StartLoggedIn();
    const TQelDataPtr buy = EnterFixedPriceBuy("3000");
    EXPECT_EQ(FileIds(0), std::vector<std::string>{buy->id});
    const auto next = KillAndStartAgain();
    EXPECT_EQ(GridIds(next->rig.models.cancelGrid), std::vector<std::string>{buy->id});
    EXPECT_TRUE(FileIds(0).empty());
}

// A trailing level that moves is on disk by the end of its pass (one save a
// pass, however many levels moved): after a kill the task trails on from
// where it was, not from where it was entered.
TEST_F(StoresOnDiskTest, TrailingLevelsAreSavedOnceAPassWhenTheyMove) {
    StartLoggedIn();
    const auto trailingBuy = [this] {
        const TQelDataPtr task = AddTask(kTrailingBuy);
        task->latestBuyPrice = 3000;
        task->trackPrice = 10;
        task->popback = 500;  // never gives back here
        return task;
    };
    const TQelDataPtr first = trailingBuy(), second = trailingBuy();
    SaveMonitoring({session->MonitorStore(), &session->MonitorList()});
    int monitoringWrites = 0;
    SetWriteFaultForTesting([&](const std::filesystem::path& target) {
        if (target.filename() == "monitoring_kiv.dat") ++monitoringWrites;
    });
    PassAt(3050);  // no level moves: nothing is written
    EXPECT_EQ(monitoringWrites, 0);
    PassAt(2985);
    EXPECT_EQ(monitoringWrites, 1);
    SetWriteFaultForTesting({});
    EXPECT_FLOAT_EQ(first->latestBuyPrice, 2990);
    const auto next = KillAndStartAgain();
    for (const TQelDataPtr& task : {first, second}) {
        ASSERT_TRUE(FileTask(0, task->id));
        EXPECT_FLOAT_EQ(FileTask(0, task->id)->latestBuyPrice, 2990);
    }
}

}  // namespace
}  // namespace lingchuan::testing
