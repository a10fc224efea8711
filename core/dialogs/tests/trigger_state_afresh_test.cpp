// A task changed through its dialog, or monitored again after a cancel,
// behaves exactly as a new task with the new values: whatever its trigger
// rule had seen of the market before (armed, the side seen first, the
// extreme, the hold period, the step series) is gone. Each case plays the
// same market after the OK on three roads (a new task; a task that built up
// state and was changed; one that built up state, was cancelled and was
// monitored again) and compares the orders and the states the roads give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/broker/ctp_fields.h"
#include "core/dialogs/dialog_catalog.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_moves.h"
#include "core/testing/dialog_rig.h"
#include "core/testing/engine_rig.h"
#include "core/text/price_text.h"

namespace lingchuan {
namespace {

using testing::DialogRig;
using Texts = std::vector<std::pair<std::string, std::string>>;

// One price seen by a monitoring pass at a clock time (minutes after 10:00).
struct Tick {
    float price;
    int minute;
};

struct AfreshCase {
    const char* name;
    int kind;
    Texts oldTexts;               // the task as first entered
    std::vector<std::string> clicks;  // radio buttons clicked for both entries
    std::vector<Tick> buildUp;    // the market before the change: builds up run state
    Texts newTexts;               // what the change types
    std::vector<Tick> after;      // the market after the OK
    // Stored fields the old road built up and a new task of the table keeps
    // (the stepped kinds' steps done and lots ordered).
    std::function<void(TQelData&)> storedSoFar;
};

enum class Road { kNew, kChanged, kRemonitored };

// The memory-only fields of the trigger rules, as text.
std::string RunState(const TQelData& t) {
    return "armed=" + std::to_string(t.armed) + " zyArmed=" + std::to_string(t.zyArmed) +
           " belowStop=" + std::to_string(t.belowStop) + " rising=" + std::to_string(t.rising) +
           " holding=" + std::to_string(t.holding) + " holdStart=" + t.holdStart +
           " extreme=" + FormatGeneral(t.extreme) + " refPrice=" + FormatGeneral(t.refPrice) +
           " stepTotal=" + std::to_string(t.stepTotal) + " mode=" + std::to_string(t.mode);
}

struct RoadResult {
    std::string stateAfterOk;
    std::vector<std::string> passes;  // per tick: the orders it sent, the status and the run state
};

// One desk of its own (folders, clock, stores, dialogs, engine) for one road.
class DeskWorld {
public:
    DeskWorld() : models_(rig_.Services()) {}

    TQelDataPtr Enter(int kind, const Texts& texts, const std::vector<std::string>& clicks) {
        StrategyDialogModel& model = *models_.Model(kind);
        EXPECT_TRUE(models_.OpenNewTask(kind, rig_.Run()));
        model.SetText("ccb_code", "cu1209");
        model.LeaveContract();
        Fill(model, texts, clicks);
        model.Ok();
        EXPECT_TRUE(rig_.prompter.entries().empty()) << rig_.prompter.lastMessage();
        return rig_.tasks.empty() ? nullptr : rig_.tasks.back();
    }

    void Reopen(const TQelDataPtr& task, std::string_view mode, const Texts& texts,
                const std::vector<std::string>& clicks) {
        ASSERT_TRUE(models_.OpenStoredTask(*task, mode, rig_.Run()));
        StrategyDialogModel& model = *models_.Model(task->kind);
        Fill(model, texts, clicks);
        model.Ok();
        EXPECT_TRUE(rig_.prompter.entries().empty()) << rig_.prompter.lastMessage();
    }

    // The cancel of the monitoring grid, without its own reset of the run
    // state: what the test sees is the re-monitoring dialog's.
    void CancelKeepingState(const TQelDataPtr& task) {
        task->status = kStatusCancelled;
        ASSERT_TRUE(MoveTaskRow(rig_.monitorGrid, rig_.cancelGrid, nullptr, *task));
        FileTask({rig_.monitorStore.get(), &rig_.tasks}, *rig_.cancelStore, task);
    }

    std::string Pass(const TQelDataPtr& task, const Tick& tick) {
        rig_.clock.clock.Set(2026, 3, 10, 10 + tick.minute / 60, tick.minute % 60);
        rig_.PutQuote("cu1209", tick.price);
        const std::size_t before = rig_.ordlink.orders().size();
        testing::EvaluateAsThePass(*rig_.engine, rig_.proxy, rig_.monitorGrid, task);
        std::string text = FormatGeneral(tick.price) + ":";
        const auto orders = rig_.ordlink.orders();
        for (std::size_t i = before; i < orders.size(); ++i)
            text += std::string(" ") + (orders[i].Direction == '0' ? "buy " : "sell ") +
                    FormatGeneral(orders[i].LimitPrice) + "x" + std::to_string(orders[i].VolumeTotalOriginal);
        return text + " status=" + std::to_string(task->status) + " " + RunState(*task);
    }

private:
    static void Fill(StrategyDialogModel& model, const Texts& texts, const std::vector<std::string>& clicks) {
        for (const auto& [box, text] : texts) model.SetText(box, text);
        for (const std::string& click : clicks) model.Click(click);
    }

    DialogRig rig_;
    StrategyDialogModels models_;
};

RoadResult Play(const AfreshCase& c, Road road) {
    DeskWorld world;
    RoadResult result;
    TQelDataPtr task;
    if (road == Road::kNew) {
        task = world.Enter(c.kind, c.newTexts, c.clicks);
        if (!task) return result;
        if (c.storedSoFar) c.storedSoFar(*task);
    } else {
        task = world.Enter(c.kind, c.oldTexts, c.clicks);
        if (!task) return result;
        for (const Tick& tick : c.buildUp) world.Pass(task, tick);
        if (road == Road::kChanged) {
            world.Reopen(task, kModeModify, c.newTexts, c.clicks);
        } else {
            world.CancelKeepingState(task);
            world.Reopen(task, kModeRemonitoring, c.newTexts, c.clicks);
        }
    }
    result.stateAfterOk = RunState(*task);
    for (const Tick& tick : c.after) result.passes.push_back(world.Pass(task, tick));
    return result;
}

const AfreshCase kCases[] = {
    {"fixed-price buy: the side seen first", kFixedPriceBuy,
     {{"edit_price", "3000"}, {"edit_amount", "1"}}, {},
     {{3050, 0}},  // above the level: waits for a fall
     {{"edit_price", "3100"}, {"edit_amount", "1"}},
     {{3050, 10}, {3060, 11}, {3110, 12}},  // a new task at 3100 waits for a rise
     {}},
    {"fixed-price sale: the side seen first", kFixedPriceSale,
     {{"edit_price", "3000"}, {"edit_amount", "1"}}, {},
     {{2950, 0}},
     {{"edit_price", "2900"}, {"edit_amount", "1"}},
     {{2950, 10}, {2940, 11}, {2890, 12}},
     {}},
    {"trailing buy: armed", kTrailingBuy,
     {{"edit_buyPrice", "3000"}, {"edit_trackPrice", "10"}, {"edit_popback", "20"}, {"edit_amount", "1"}}, {},
     {{2990, 0}, {2985, 1}},
     {{"edit_buyPrice", "2900"}, {"edit_trackPrice", "10"}, {"edit_popback", "20"}, {"edit_amount", "1"}},
     {{2930, 10}, {2950, 11}, {2895, 12}, {2930, 13}},
     {}},
    {"trailing sale, fixed stop: below the stop, rising, the hold", kTrailingSale,
     {{"edit_zsPrice", "2900"}, {"edit_zyPrice", "3300"}, {"edit_crossTime", "2"}, {"edit_amount", "1"}}, {},
     {{2890, 0}},
     {{"edit_zsPrice", "2880"}, {"edit_zyPrice", "3300"}, {"edit_crossTime", "2"}, {"edit_amount", "1"}},
     {{2870, 10}, {2860, 11}, {2850, 12}},
     {}},
    {"stop-profit/stop-loss: armed and the highest price", kStopProfitLoss,
     {{"edit_zyPrice", "3100"}, {"edit_zsPrice", "2900"}, {"edit_amount", "1"}}, {},
     {{3100, 0}, {3110, 1}},
     {{"edit_zyPrice", "3150"}, {"edit_zsPrice", "2900"}, {"edit_amount", "1"}},
     {{3105, 10}, {3150, 11}, {3140, 12}},
     {}},
    {"crossing buy: armed and the hold start", kCrossingBuy,
     {{"edit_buyPrice", "3000"}, {"edit_crossTime", "2"}, {"edit_amount", "1"}}, {},
     {{3010, 0}},
     {{"edit_buyPrice", "3050"}, {"edit_crossTime", "2"}, {"edit_amount", "1"}},
     {{3060, 10}, {3060, 11}, {3060, 12}},
     {}},
    {"crossing sale: armed and the hold start", kCrossingSale,
     {{"ccb_compare", "向下"}, {"edit_salePrice", "3000"}, {"edit_crossTime", "2"}, {"edit_amount", "1"}}, {},
     {{2990, 0}},
     {{"ccb_compare", "向下"}, {"edit_salePrice", "2950"}, {"edit_crossTime", "2"}, {"edit_amount", "1"}},
     {{2940, 10}, {2940, 11}, {2940, 12}},
     {}},
    {"low buy: armed at its lowest price", kLowBuy,
     {{"edit_price", "3000"}, {"edit_popback", "10"}, {"edit_amount", "1"}}, {},
     {{2950, 0}},
     {{"edit_price", "2900"}, {"edit_popback", "10"}, {"edit_amount", "1"}},
     {{2965, 10}, {2890, 11}, {2905, 12}},
     {}},
    {"low buy holding above the level", kLowBuy,
     {{"edit_price", "3000"}, {"edit_time", "3"}, {"edit_amount", "1"}}, {"rb_type2"},
     {{2990, 0}, {3010, 1}},
     {{"edit_price", "2990"}, {"edit_time", "3"}, {"edit_amount", "1"}},
     {{3000, 10}, {2980, 11}, {3000, 12}, {3000, 15}},
     {}},
    {"high sale: armed at its highest price", kHighSale,
     {{"edit_price", "3000"}, {"edit_fallback", "10"}, {"edit_amount", "1"}}, {},
     {{3050, 0}},
     {{"edit_price", "3100"}, {"edit_fallback", "10"}, {"edit_amount", "1"}},
     {{3035, 10}, {3110, 11}, {3095, 12}},
     {}},
    {"stepped buy: the step total of the old lots", kSteppedBuy,
     {{"edit_buyPrice", "3000"}, {"edit_intervalPrice", "10"}, {"edit_intervalAmount", "2"},
      {"edit_popback", "50"}, {"edit_amount", "6"}},
     {},
     {{3000, 0}, {2990, 1}},  // two steps of 2 lots
     {{"edit_buyPrice", "3000"}, {"edit_intervalPrice", "10"}, {"edit_intervalAmount", "2"},
      {"edit_popback", "50"}, {"edit_amount", "9"}},
     {{2980, 10}, {2970, 11}, {2960, 12}},  // 2, 2 and the last 1 of the 5 left
     [](TQelData& t) {
         t.stepCount = 2;
         t.doneAmount = 4;
     }},
    {"stepped sale: the step total of the old lots", kSteppedSale,
     {{"edit_salePrice", "3000"}, {"edit_intervalPrice", "10"}, {"edit_intervalAmount", "2"},
      {"edit_fallback", "50"}, {"edit_amount", "6"}},
     {},
     {{3000, 0}, {3010, 1}},
     {{"edit_salePrice", "3000"}, {"edit_intervalPrice", "10"}, {"edit_intervalAmount", "2"},
      {"edit_fallback", "50"}, {"edit_amount", "9"}},
     {{3020, 10}, {3030, 11}, {3040, 12}},
     [](TQelData& t) {
         t.stepCount = 2;
         t.doneAmount = 4;
     }},
};

TEST(TriggerStateAfreshTest, AChangedOrRemonitoredTaskBehavesAsANewTaskWithTheNewValues) {
    for (const AfreshCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const RoadResult fresh = Play(c, Road::kNew);
        ASSERT_EQ(fresh.passes.size(), c.after.size());
        for (const Road road : {Road::kChanged, Road::kRemonitored}) {
            SCOPED_TRACE(road == Road::kChanged ? "changed" : "re-monitored");
            const RoadResult other = Play(c, road);
            EXPECT_EQ(other.stateAfterOk, fresh.stateAfterOk);
            EXPECT_EQ(other.passes, fresh.passes);
        }
    }
}

}  // namespace
}  // namespace lingchuan
