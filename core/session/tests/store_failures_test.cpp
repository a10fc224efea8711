// A task is in some store file at every moment and no task is sent twice,
// whatever fails around the desk: a store that cannot be written when a task
// moves into it (fired, stepped, expired, cancelled, all cancelled, monitored
// again), later saves that fail too or succeed, a close while the file still
// fails, and a kill at any of these points followed by a start.
#include <algorithm>
#include <cctype>
#include <ostream>
#include <tuple>
#include <set>

#include "core/session/tests/stores_on_disk_fixture.h"
#include "core/tasks/task_moves.h"

namespace lingchuan::testing {
namespace {

// What moves a task from one store into another.
enum class Road { kFire, kStep, kExpiry, kCancel, kCancelAll, kRemonitor };
// What happens after the move whose receiving save failed, before the kill.
enum class Then { kKilled, kLaterSaveFails, kLaterSaveSucceeds, kClosedWhileFailing };

struct RoadCase {
    Road road;
    const char* name;
    const char* receiving;  // the store file the move saves first, which fails
};

void PrintTo(const RoadCase& road, std::ostream* out) { *out << road.name; }

constexpr RoadCase kRoads[] = {
    {Road::kFire, "fire", "transaction_kiv.dat"},
    {Road::kStep, "step", "monitoring_kiv.dat"},
    {Road::kExpiry, "expiry", "transcancel_kiv.dat"},
    {Road::kCancel, "cancel", "transcancel_kiv.dat"},
    {Road::kCancelAll, "cancel all", "transcancel_kiv.dat"},
    {Road::kRemonitor, "re-monitor", "monitoring_kiv.dat"},
};

struct ThenCase {
    Then then;
    const char* name;
};

void PrintTo(const ThenCase& then, std::ostream* out) { *out << then.name; }

constexpr ThenCase kThens[] = {
    {Then::kKilled, "killed at once"},
    {Then::kLaterSaveFails, "a later save fails too"},
    {Then::kLaterSaveSucceeds, "a later save succeeds"},
    {Then::kClosedWhileFailing, "closed while the file fails"},
};

// The level of the stepped task and its lots: two lots a step, five in all.
constexpr int kStepLots = 5;

class StoreFailuresTest : public StoresOnDiskTest,
                          public ::testing::WithParamInterface<std::tuple<RoadCase, ThenCase>> {
protected:
    // Every id of `ids` is in at least one store file.
    void ExpectEveryTaskOnDisk(const std::set<std::string>& ids, const std::string& when) {
        std::set<std::string> onDisk;
        for (const int kind : {0, 1, -1})
            for (const std::string& id : FileIds(kind)) onDisk.insert(id);
        for (const std::string& id : ids) EXPECT_TRUE(onDisk.contains(id)) << id << " in no store file " << when;
    }

    TQelDataPtr AddSteppedBuy() {
        const TQelDataPtr step = AddTask(kSteppedBuy);
        step->direction = "向下";
        step->buyPrice = 3000;
        step->intervalPrice = 10;
        step->intervalAmount = 2;
        step->amount = kStepLots;
        step->popback = 500;
        step->remainPolicy = "All";
        SaveMonitoring({session->MonitorStore(), &session->MonitorList()});
        return step;
    }

    TQelDataPtr AddTimedBuyBelowItsBand() {
        const TQelDataPtr timed = AddTask(kTimedBuy);
        timed->lowPrice = 3100;  // the market is below the band: it expires
        SaveMonitoring({session->MonitorStore(), &session->MonitorList()});
        return timed;
    }

    void Remonitor(const TQelDataPtr& task, const std::string& level) {
        ASSERT_TRUE(dialogs.OpenStoredTask(*task, kModeRemonitoring, DialogRunOf(*session)));
        StrategyDialogModel& model = *dialogs.Model(kFixedPriceBuy);
        model.SetText("edit_price", level);
        model.SetText("edit_floatPrice", "1");
        model.Ok();
    }

    int RowOf(const TQelDataPtr& task) const { return FindGridRow(rig.models.monitorGrid, 0, task->id); }
};

TEST_P(StoreFailuresTest, EveryTaskStaysInAStoreFileAndNoneIsSentTwice) {
    const auto& [road, then] = GetParam();
    {
        {
            StartLoggedIn();
            std::set<std::string> ids;
            std::vector<TQelDataPtr> moved;  // the tasks of the road
            // Before the failure: what the road needs on disk.
            switch (road.road) {
                case Road::kFire:
                case Road::kCancel:
                    moved.push_back(EnterFixedPriceBuy("3000"));
                    break;
                case Road::kCancelAll:
                    moved.push_back(EnterFixedPriceBuy("3000"));
                    moved.push_back(EnterFixedPriceBuy("2800"));
                    break;
                case Road::kStep:
                    moved.push_back(AddSteppedBuy());
                    break;
                case Road::kExpiry:
                    moved.push_back(AddTimedBuyBelowItsBand());
                    break;
                case Road::kRemonitor:
                    moved.push_back(EnterFixedPriceBuy("3000"));
                    session->CancelTask(RowOf(moved[0]));
                    break;
            }
            if (road.road == Road::kFire) PassAt(3050);  // seen above its level first
            for (const TQelDataPtr& task : moved) ids.insert(task->id);
            ExpectEveryTaskOnDisk(ids, "before the failure");

            auto failing = std::make_unique<FailingWrites>(road.receiving);
            switch (road.road) {
                case Road::kFire:
                    PassAt(2990);
                    EXPECT_EQ(Orders(), 1);
                    break;
                case Road::kStep:
                    PassAt(3000);
                    EXPECT_EQ(Orders(), 1);
                    break;
                case Road::kExpiry:
                    PassAt(3000);
                    EXPECT_EQ(moved[0]->status, kStatusCancelled);
                    break;
                case Road::kCancel:
                    session->CancelTask(RowOf(moved[0]));
                    break;
                case Road::kCancelAll:
                    session->CancelAllTasks();
                    break;
                case Road::kRemonitor:
                    Remonitor(moved[0], "3000");
                    EXPECT_EQ(moved[0]->status, kStatusActive);
                    break;
            }
            ExpectEveryTaskOnDisk(ids, "after the failed save");
            // The trader was told once, in the status bar too.
            EXPECT_EQ(rig.prompter.messages().size(), 1u);
            EXPECT_NE(rig.view.StatusText().find(road.receiving), std::string::npos) << rig.view.StatusText();

            switch (then.then) {
                case Then::kKilled:
                    break;
                case Then::kLaterSaveFails:
                    if (const TQelDataPtr entered = EnterFixedPriceBuy("1500")) {
                        ids.insert(entered->id);
                        EXPECT_EQ(rig.prompter.messages().size(), 1u);  // not again
                    } else {
                        // Never in memory alone: the dialog does not take it.
                        EXPECT_STREQ(road.receiving, "monitoring_kiv.dat");
                        EXPECT_EQ(rig.prompter.lastMessage(), kTaskNotSavedMessage);
                    }
                    PassAt(3050);
                    break;
                case Then::kLaterSaveSucceeds:
                    failing.reset();
                    ids.insert(EnterFixedPriceBuy("1500")->id);
                    EXPECT_EQ(ids.size(), moved.size() + 1);
                    // The receiving file holds the road's tasks now, the file
                    // they came from has let them go, and the status bar no
                    // longer names it.
                    for (const TQelDataPtr& task : moved) {
                        const int kind = task->status == kStatusSubmitted   ? 1
                                         : task->status == kStatusCancelled ? -1
                                                                            : 0;
                        for (const int file : {0, 1, -1}) {
                            const auto inFile = FileIds(file);
                            EXPECT_EQ(std::find(inFile.begin(), inFile.end(), task->id) != inFile.end(), file == kind)
                                << task->id << " in store file " << file;
                        }
                    }
                    EXPECT_EQ(rig.view.StatusText().find(road.receiving), std::string::npos) << rig.view.StatusText();
                    break;
                case Then::kClosedWhileFailing:
                    session->closeAppNoPrompt();
                    break;
            }
            ExpectEveryTaskOnDisk(ids, "before the kill");
            failing.reset();
            const int ordersBefore = Orders();
            int lotsBefore = 0;
            for (const auto& order : ordlink.orders()) lotsBefore += order.VolumeTotalOriginal;

            // Killed (or closed) here, started again with a disk that works,
            // and the market runs through every level.
            const auto next = KillAndStartAgain();
            ExpectEveryTaskOnDisk(ids, "after the next start");
            if (road.road == Road::kFire) {
                // The order went out and the monitoring file says so: the
                // task is history, in the submitted file alone.
                for (const int file : {0, 1, -1}) {
                    const auto inFile = FileIds(file);
                    EXPECT_EQ(std::find(inFile.begin(), inFile.end(), moved[0]->id) != inFile.end(), file == 1)
                        << moved[0]->id << " in store file " << file;
                }
                EXPECT_NE(FindGridRow(next->rig.models.historyGrid, 0, moved[0]->id), -1);
                EXPECT_EQ(FindGridRow(next->rig.models.cancelGrid, 0, moved[0]->id), -1);
            }
            LogInAgain(*next);
            for (const float price : {3050.0f, 2990.0f, 2980.0f, 2970.0f, 2960.0f, 2950.0f})
                PassOn(next->session, next->rig, price);
            ExpectEveryTaskOnDisk(ids, "after the passes of the next run");
            const int orders = ordersBefore + static_cast<int>(next->ordlink.orders().size());
            if (road.road == Road::kStep) {
                int lots = lotsBefore;
                for (const auto& order : next->ordlink.orders()) lots += order.VolumeTotalOriginal;
                EXPECT_LE(lots, kStepLots) << "more lots than the trader asked";
            } else {
                // One order at most for the road's task (the task at 1500 never fires).
                EXPECT_LE(orders, road.road == Road::kCancelAll ? 0 : 1);
                if (road.road == Road::kFire) {
                    EXPECT_EQ(orders, 1) << "sent again";
                } else if (road.road != Road::kRemonitor) {
                    EXPECT_EQ(orders, 0);
                }
            }
        }
    }
}

// Every refusal is seen: a file that cannot be written is said once in a
// box (the pass goes on behind it) and in the status bar until a write of it
// succeeds again; a task whose order could not go out says so in its row.
TEST_F(StoresOnDiskTest, TheTraderSeesEveryFileThatCannotBeWritten) {
    StartLoggedIn();
    const TQelDataPtr buy = EnterFixedPriceBuy("3000");
    const TQelDataPtr other = EnterFixedPriceBuy("2900");
    PassAt(3050);
    const std::string connected = rig.view.StatusText();
    {
        FailingWrites failing("transaction_kiv.dat");
        PassAt(2990);
        PassAt(2995);
    }
    EXPECT_EQ(Orders(), 1);
    EXPECT_EQ(rig.prompter.messages(),
              std::vector<std::string>{"任务文件“transaction_kiv.dat”保存失败（磁盘空间不足）！任务仍保留在原来的"
                                       "任务文件中，程序每次保存时都会重试，请尽快检查磁盘空间和文件权限。"});
    EXPECT_EQ(rig.view.StatusText(), connected + " | 文件无法保存：transaction_kiv.dat");
    PassAt(2995);  // the disk is back: the pass saves the file again
    EXPECT_EQ(FileIds(1), std::vector<std::string>{buy->id});
    EXPECT_EQ(FileIds(0), std::vector<std::string>{other->id});  // and the monitoring file lets it go
    EXPECT_EQ(rig.view.StatusText(), connected);

    rig.prompter.Clear();
    {
        FailingWrites failing(kSendJournalFileName);
        PassAt(2890);
        PassAt(2890);
        EXPECT_EQ(Orders(), 1);
        EXPECT_EQ(other->status, kStatusActive);
        EXPECT_EQ(PriceCell(other), "2890.000 未下单");
        EXPECT_EQ(rig.prompter.messages(),
                  std::vector<std::string>{"委托记录文件“order_journal.dat”无法写入（磁盘空间不足）！触发的任务不会"
                                           "下单，请尽快检查磁盘空间和文件权限。"});
        EXPECT_EQ(rig.view.StatusText(), connected + " | 文件无法保存：order_journal.dat");
    }
    PassAt(2890);
    EXPECT_EQ(Orders(), 2);
    EXPECT_EQ(rig.view.StatusText(), connected);
}

INSTANTIATE_TEST_SUITE_P(RoadsAndWhatFollows, StoreFailuresTest,
                         ::testing::Combine(::testing::ValuesIn(kRoads), ::testing::ValuesIn(kThens)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).name) + "_then_" +
                                                std::get<1>(info.param).name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace lingchuan::testing
