// The order that goes out is the task as it stands when it goes out: a task
// the trader changes, or cancels and monitors again, while its order waits
// out the spacing of orders sends nothing with its old values; the next pass
// decides afresh with the new ones.
#include <cmath>

#include "core/session/tests/stores_on_disk_fixture.h"

namespace lingchuan::testing {
namespace {

class ChangeInsideOrderWaitTest : public StoresOnDiskTest {
protected:
    // Two fixed-price buys seen above their levels; the next pass at 3000
    // fires the first at once and the second after the spacing wait, inside
    // which `change` runs (the pass's pause after the first comes before it).
    void FireBothChangingTheSecondInsideItsWait(const std::function<void(const TQelDataPtr&)>& change) {
        StartLoggedIn();
        first = EnterFixedPriceBuy("3020");
        second = EnterFixedPriceBuy("3010");
        ASSERT_TRUE(first && second);
        PassAt(3050);
        pump.pump.RunInsideNextWait([this, change] {  // the pause after the first order
            pump.pump.RunInsideNextWait([this, change] { change(second); });  // the second's spacing wait
        });
        PassAt(3000);
    }

    void Change(const TQelDataPtr& task, std::string_view mode, const std::string& level, const std::string& lots) {
        ASSERT_TRUE(dialogs.OpenStoredTask(*task, mode, DialogRunOf(*session)));
        StrategyDialogModel& model = *dialogs.Model(kFixedPriceBuy);
        model.SetText("edit_price", level);
        model.SetText("edit_amount", lots);
        model.SetText("edit_floatPrice", "1");
        model.Ok();
        ASSERT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    }

    // Only the first order went out; the second task waits with its new
    // values and fires with them at the next crossing.
    void ExpectTheNewValuesOnly() {
        ASSERT_EQ(Orders(), 1);
        EXPECT_FLOAT_EQ(static_cast<float>(ordlink.orders()[0].LimitPrice), 3021);
        EXPECT_EQ(second->status, kStatusActive);
        EXPECT_FLOAT_EQ(second->orderPrice, 0);
        EXPECT_GE(FindGridRow(rig.models.monitorGrid, 0, second->id), 1);
        EXPECT_EQ(FileIds(0), std::vector<std::string>{second->id});
        EXPECT_FLOAT_EQ(FileTask(0, second->id)->buyPrice, 2900);

        PassAt(3000);  // above the new level: nothing
        EXPECT_EQ(Orders(), 1);
        PassAt(2890);
        ASSERT_EQ(Orders(), 2);
        EXPECT_FLOAT_EQ(static_cast<float>(ordlink.orders()[1].LimitPrice), 2901);
        EXPECT_EQ(ordlink.orders()[1].VolumeTotalOriginal, 5);
        EXPECT_EQ(second->status, kStatusSubmitted);
        EXPECT_FLOAT_EQ(second->orderPrice, 2901);
    }

    TQelDataPtr first, second;
};

TEST_F(ChangeInsideOrderWaitTest, AChangedTaskSendsNothingWithItsOldValues) {
    FireBothChangingTheSecondInsideItsWait(
        [this](const TQelDataPtr& task) { Change(task, kModeModify, "2900", "5"); });
    ExpectTheNewValuesOnly();
}

TEST_F(ChangeInsideOrderWaitTest, ATaskCancelledAndMonitoredAgainSendsNothingWithItsOldValues) {
    FireBothChangingTheSecondInsideItsWait([this](const TQelDataPtr& task) {
        session->CancelTask(FindGridRow(rig.models.monitorGrid, 0, task->id));
        ASSERT_EQ(task->status, kStatusCancelled);
        Change(task, kModeRemonitoring, "2900", "5");
        ASSERT_EQ(task->status, kStatusActive);
    });
    ExpectTheNewValuesOnly();
}

}  // namespace
}  // namespace lingchuan::testing
