// What the trader's tasks are is on disk before the next order can go out:
// every change of a task (entered, fired, stepped, expired, cancelled,
// changed, monitored again) is saved when it happens, the receiving store
// before the giving one, and a task whose order may have gone out is noted
// in the send journal until the stores hold it.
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

// Between the order and the save that records it the journal holds the
// task: a run that ends there never sends it again.
TEST_F(StoresOnDiskTest, ATaskWhoseOrderMayHaveGoneOutIsNotMonitoredAgain) {
    StartLoggedIn();
    const TQelDataPtr buy = EnterFixedPriceBuy("3000");
    PassAt(3050);
    {
        // The submitted store cannot be written: the order is out, nothing records it.
        FailingWrites failing("transaction_kiv.dat");
        PassAt(2990);
    }
    ASSERT_EQ(Orders(), 1);
    EXPECT_EQ(session->Journal()->ReadNoted(), std::vector<std::string>{buy->id});
    EXPECT_EQ(FileIds(0), std::vector<std::string>{buy->id});

    const auto next = KillAndStartAgain();
    EXPECT_TRUE(GridIds(next->rig.models.monitorGrid).empty());
    EXPECT_EQ(GridIds(next->rig.models.cancelGrid), std::vector<std::string>{buy->id});
    EXPECT_EQ(FileIds(-1), std::vector<std::string>{buy->id});
    EXPECT_TRUE(FileIds(0).empty());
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
        EXPECT_EQ(rig.prompter.lastMessage(), kTaskNotSavedMessage);
    }
    PassAt(3050);  // the disk is back: the pass saves the failed store again
    EXPECT_EQ(FileIds(0), std::vector<std::string>{kept->id});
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
