// The member dialogs' own tables: the fields OK writes, their checks with
// messages and focus, the presets of a stored task, and the behaviour each
// member adds (trailing policies and proposals, rate labels, immediate
// orders, time windows).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/dialogs/dialog_catalog.h"
#include "core/dialogs/immediate_order.h"
#include "core/files/file_io.h"
#include "core/files/id_sequence.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/testing/dialog_rig.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

using testing::DialogRig;
using testing::ExpectStoredTaskPresets;
using testing::StoredTaskPresetCase;
using Texts = std::vector<std::pair<std::string, std::string>>;

// Fixture with one rig and the catalog of models. The helpers open a new task on a contract, type
// texts into boxes and replay clicks.
class MemberDialogTest : public ::testing::Test {
protected:
    MemberDialogTest() : models(rig.Services()) {}

    // Opens a new task of the kind, types the code into ccb_code and calls LeaveContract so the
    // dialog takes up that contract. An empty code leaves ccb_code untouched. It returns the
    // catalog's model for the kind, so repeated calls give the same object.
    StrategyDialogModel& Open(int kind, const std::string& code = "cu1209") {
        StrategyDialogModel& model = *models.Model(kind);
        EXPECT_TRUE(models.OpenNewTask(kind, rig.Run())) << kind;
        if (!code.empty()) {
            model.SetText("ccb_code", code);
            model.LeaveContract();
        }
        return model;
    }
    static void Type(StrategyDialogModel& model, const Texts& texts) {
        // Pairs are applied in order, so a later pair for the same box wins.
        for (const auto& [box, text] : texts) model.SetText(box, text);
    }
    // Plays the user's clicks: "~name" picks the combo's current text,
    // anything else clicks the radio button or check box.
    static void Play(StrategyDialogModel& model, const std::vector<std::string>& actions) {
        for (const std::string& action : actions) {
            // A leading "~" marks a combo selection. Select receives the rest of the string as the
            // control name.
            if (action[0] == '~')
                model.Select(action.substr(1));
            else
                model.Click(action);
        }
    }

    DialogRig rig;
    StrategyDialogModels models;
};

// One accepted case: the texts typed after opening on cu1209, the clicks played after them, and a
// callback that checks the fields only that kind writes.
struct OkCase {
    const char* name;
    int kind;
    Texts texts;
    std::vector<std::string> actions;  // after the texts
    // Called on the recorded task after the shared checks of kind, code, name and status, and
    // before the grid-row check.
    std::function<void(const TQelData&)> expect;
};


TEST_F(MemberDialogTest, OkWritesEachKindsFieldsRowAndDescription) {
    const OkCase cases[] = {
        {"trailing buy", kTrailingBuy,
         {{"edit_buyPrice", "3000"}, {"edit_trackPrice", "30"}, {"edit_popback", "60"}, {"edit_amount", "2"}},
         {},
         [](const TQelData& t) {
             // The latest buy level starts equal to the entered buy price.
             EXPECT_FLOAT_EQ(t.buyPrice, 3000);
             EXPECT_FLOAT_EQ(t.latestBuyPrice, 3000);
             EXPECT_FLOAT_EQ(t.trackPrice, 30);
             EXPECT_FLOAT_EQ(t.popback, 60);
             // The float difference is 20 even though the float box was not typed in this case.
             EXPECT_FLOAT_EQ(t.floatPrice, 20);
             EXPECT_EQ(t.amount, 2);
         }},
        {"trailing sale, stop with fixed stop", kTrailingSale,
         {{"edit_zsPrice", "2900"}, {"edit_zyPrice", "3300"}, {"edit_crossTime", "5"}, {"edit_amount", "1"}},
         {},
         [](const TQelData& t) {
             EXPECT_EQ(t.salePolicy, "止损");
             EXPECT_EQ(t.stopLossPolicy, "固定止损");
             EXPECT_FLOAT_EQ(t.zsPrice, 2900);
             EXPECT_FLOAT_EQ(t.latestZsPrice, 2900);
             EXPECT_FLOAT_EQ(t.zyPrice, 3300);  // a disabled box is stored too
             EXPECT_FLOAT_EQ(t.latestZyPrice, 3300);
             EXPECT_EQ(t.crossTime, 5);
             // A fixed stop stores no track difference.
             EXPECT_FLOAT_EQ(t.trackPrice, 0);
         }},
        {"trailing sale, both with trailing stop", kTrailingSale,
         {{"ccb_salePolicy", "止赢止损"}, {"edit_zsPrice", "2900"}, {"edit_zyPrice", "3300"},
          {"edit_trackPrice", "15"}, {"edit_fallback", "25"}, {"edit_crossTime", ""}, {"edit_amount", "3"}},
         {"~ccb_salePolicy", "rb_trackzs"},
         [](const TQelData& t) {
             EXPECT_EQ(t.salePolicy, "止赢止损");
             EXPECT_EQ(t.stopLossPolicy, "跟踪止损");
             EXPECT_EQ(t.crossTime, 0);  // an empty box stores 0 minutes
             EXPECT_FLOAT_EQ(t.trackPrice, 15);
             EXPECT_FLOAT_EQ(t.fallback, 25);
         }},
        {"quick buy", kQuickBuy, {{"edit_floatPrice", "1.5"}, {"edit_amount", "4"}}, {},
         [](const TQelData& t) {
             EXPECT_FLOAT_EQ(t.floatPrice, 1.5f);
             EXPECT_EQ(t.amount, 4);
             // A new quick buy has no preceding task.
             EXPECT_EQ(t.preTask, "");
         }},
        {"quick sale", kQuickSale, {{"edit_amount", "1"}}, {},
         [](const TQelData& t) { EXPECT_FLOAT_EQ(t.floatPrice, 20); }},
        {"fixed-price buy", kFixedPriceBuy, {{"edit_price", "3005.5"}, {"edit_amount", "2"}}, {},
         [](const TQelData& t) {
             EXPECT_FLOAT_EQ(t.buyPrice, 3005.5f);
             // A buy writes only buyPrice; salePrice stays 0.
             EXPECT_FLOAT_EQ(t.salePrice, 0);
             EXPECT_EQ(t.amount, 2);
         }},
        {"fixed-price sale", kFixedPriceSale, {{"edit_price", "3100"}, {"edit_amount", "1"}}, {},
         [](const TQelData& t) { EXPECT_FLOAT_EQ(t.salePrice, 3100); }},
        {"stop-profit/stop-loss closing long", kStopProfitLoss,
         {{"edit_zyPrice", "3300"}, {"edit_zsPrice", "2900"}, {"edit_amount", "2"}}, {},
         [](const TQelData& t) {
             // closeType is 30 with the default radio button, and rb_pk gives 31 (next case).
             EXPECT_EQ(t.closeType, 30);
             EXPECT_FLOAT_EQ(t.zyPrice, 3300);
             EXPECT_FLOAT_EQ(t.zsPrice, 2900);
             EXPECT_EQ(t.productText, "");  // this dialog keeps no product text
         }},
        {"stop-profit/stop-loss closing short, stop only", kStopProfitLoss,
         {{"edit_zsPrice", "3100"}, {"edit_amount", "2"}}, {"rb_pk"},
         [](const TQelData& t) {
             EXPECT_EQ(t.closeType, 31);
             // A blank profit box stores 0.
             EXPECT_FLOAT_EQ(t.zyPrice, 0);
             EXPECT_FLOAT_EQ(t.zsPrice, 3100);
         }},
        {"fixed-time buy", kTimedBuy,
         {{"edit_time", "9:45"}, {"edit_lowPrice", "2900"}, {"edit_topPrice", "3100"}, {"edit_amount", "1"}}, {},
         [](const TQelData& t) {
             // The typed "9:45" is stored with a two-digit hour.
             EXPECT_EQ(t.startTime, "09:45");
             EXPECT_FLOAT_EQ(t.lowPrice, 2900);
             EXPECT_FLOAT_EQ(t.topPrice, 3100);
         }},
        {"fixed-time sale without a band", kTimedSale, {{"edit_time", "14:05"}, {"edit_amount", "1"}}, {},
         [](const TQelData& t) {
             EXPECT_EQ(t.startTime, "14:05");
             // Blank band boxes store 0 for both bounds.
             EXPECT_FLOAT_EQ(t.lowPrice, 0);
             EXPECT_FLOAT_EQ(t.topPrice, 0);
         }},
        {"crossing buy", kCrossingBuy,
         {{"edit_buyPrice", "3050"}, {"edit_crossTime", "3"}, {"edit_amount", "1"}}, {},
         [](const TQelData& t) {
             // The default direction "向上" and the window from 09:30 to 15:00 are stored when those
             // boxes are not typed.
             EXPECT_EQ(t.direction, "向上");
             EXPECT_FLOAT_EQ(t.buyPrice, 3050);
             EXPECT_EQ(t.crossTime, 3);
             EXPECT_EQ(t.startTime, "09:30");
             EXPECT_EQ(t.endTime, "15:00");
         }},
        {"crossing sale, typed direction and window", kCrossingSale,
         {{"ccb_compare", "往下"}, {"edit_salePrice", "2950"}, {"edit_crossTime", ""}, {"edit_startTime", "9:45"},
          {"edit_endTime", "14:30"}, {"edit_amount", "1"}},
         {},
         [](const TQelData& t) {
             EXPECT_EQ(t.direction, "往下");  // stored as typed
             EXPECT_FLOAT_EQ(t.salePrice, 2950);
             EXPECT_EQ(t.crossTime, 0);
             EXPECT_EQ(t.startTime, "09:45");
             EXPECT_EQ(t.endTime, "14:30");
         }},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The session list and grid are reset so each case's task is rig.tasks[0] and sits in grid
        // row 1.
        rig.tasks.clear();
        rig.monitorGrid.SetRowCount(1);
        rig.prompter.Clear();
        StrategyDialogModel& model = Open(c.kind);
        // The product combo's text before "|" becomes the task's name, which is checked as "沪铜"
        // below.
        model.SetText("ccb_type", "沪铜|cu");
        Type(model, c.texts);
        Play(model, c.actions);
        model.Ok();
        EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
        ASSERT_EQ(rig.tasks.size(), 1u);
        const TQelData& task = *rig.tasks[0];
        EXPECT_EQ(task.kind, c.kind);
        EXPECT_EQ(task.code, "cu1209");
        EXPECT_EQ(task.name, "沪铜");
        EXPECT_EQ(task.status, kStatusActive);
        c.expect(task);
        // The row holds id, kind name, code, name, lots, an empty cell, and the description
        // DescribeTask builds from the task.
        EXPECT_EQ(rig.monitorGrid.Row(1), (std::vector<std::string>{task.id, StrategyName(c.kind), "cu1209", "沪铜",
                                                                   std::to_string(task.amount), "",
                                                                   DescribeTask(task)}));
        EXPECT_FALSE(DescribeTask(task).empty());
        EXPECT_FALSE(model.IsOpen());
    }
}

// One refused case: the texts and clicks after opening on cu1209, the single message expected, and
// the box that should get focus ("" means focus must not move).
struct CheckCase {
    const char* name;
    int kind;
    Texts texts;
    std::vector<std::string> actions;
    const char* message;
    const char* focus;
};


TEST_F(MemberDialogTest, EachKindsChecksInOrderWithTheirMessagesAndFocus) {
    const Texts trackBuy = {{"edit_buyPrice", "3000"}, {"edit_trackPrice", "30"}, {"edit_popback", "60"},
                            {"edit_amount", "1"}};
    const Texts trackSale = {{"edit_zsPrice", "2900"}, {"edit_amount", "1"}};
    const Texts zyzs = {{"edit_zyPrice", "3100"}, {"edit_zsPrice", "2900"}, {"edit_amount", "1"}};
    const Texts timed = {{"edit_time", "10:30"}, {"edit_amount", "1"}};
    const Texts cross = {{"edit_buyPrice", "3000"}, {"edit_amount", "1"}};
    // Merges overrides into a copy of the base. A key already present gets the new text, and a new
    // key is appended. For example, with(trackBuy, {{"edit_buyPrice", ""}}) blanks only the price
    // and keeps the other three boxes.
    const auto with = [](Texts base, Texts more) {
        for (auto& entry : more) {
            bool replaced = false;
            for (auto& existing : base)
                if (existing.first == entry.first) existing.second = entry.second, replaced = true;
            if (!replaced) base.push_back(entry);
        }
        return base;
    };
    // Each case fills the boxes before the tested one with valid texts and breaks exactly one, so
    // one message is expected per case.
    const CheckCase cases[] = {
        // Trailing buy: the rebound check names "回弹幅度", the float "浮动价差".
        {"track buy price", kTrailingBuy, with(trackBuy, {{"edit_buyPrice", ""}}), {}, "买入价格必须填写！", "edit_buyPrice"},
        {"track buy price digits", kTrailingBuy, with(trackBuy, {{"edit_buyPrice", "3000.1234"}}), {},
         "买入价格小数点位数不能超过三位！", ""},
        {"track buy range", kTrailingBuy, with(trackBuy, {{"edit_buyPrice", "3500"}}), {}, "买入价格超过交易价格范围！",
         "edit_buyPrice"},
        {"track buy track", kTrailingBuy, with(trackBuy, {{"edit_trackPrice", ""}}), {}, "跟踪差价必须填写！",
         "edit_trackPrice"},
        {"track buy rebound", kTrailingBuy, with(trackBuy, {{"edit_popback", ""}}), {}, "回弹幅度必须填写！",
         "edit_popback"},
        {"track buy float", kTrailingBuy, with(trackBuy, {{"edit_floatPrice", ""}}), {}, "浮动价差必须填写！",
         "edit_floatPrice"},
        {"track buy lots", kTrailingBuy, with(trackBuy, {{"edit_amount", ""}}), {}, "买入数量必须填写！", "edit_amount"},
        // Trailing sale.
        {"track sale stop", kTrailingSale, with(trackSale, {{"edit_zsPrice", ""}}), {}, "止损价格必须填写！",
         "edit_zsPrice"},
        {"track sale stop range", kTrailingSale, with(trackSale, {{"edit_zsPrice", "2700"}}), {},
         "止损价格超过交易价格范围！", "edit_zsPrice"},
        {"track sale profit when enabled", kTrailingSale, with(trackSale, {{"ccb_salePolicy", "止赢止损"}}),
         {"~ccb_salePolicy"}, "止赢价格必须填写！", "edit_zyPrice"},
        {"track sale profit digits", kTrailingSale,
         with(trackSale, {{"ccb_salePolicy", "止赢"}, {"edit_zyPrice", "123456"}}), {"~ccb_salePolicy"},
         "止赢价格范围必须在0-100000之间！", ""},
        {"track sale profit range", kTrailingSale,
         with(trackSale, {{"ccb_salePolicy", "止赢"}, {"edit_zyPrice", "3300"}}), {"~ccb_salePolicy"},
         "止赢价格超过交易价格范围！", "edit_zyPrice"},
        {"track sale track with trailing stop", kTrailingSale, trackSale, {"rb_trackzs"}, "跟踪差价必须填写！",
         "edit_trackPrice"},
        {"track sale fallback", kTrailingSale, with(trackSale, {{"edit_trackPrice", "5"}}), {"rb_trackzs"},
         "回跌幅度必须填写！", "edit_fallback"},
        {"track sale lots", kTrailingSale, with(trackSale, {{"edit_amount", ""}}), {}, "卖出数量必须填写！",
         "edit_amount"},
        // Quick dialogs name the contract "期货合约".
        {"quick buy contract", kQuickBuy, {{"ccb_code", ""}, {"edit_amount", "1"}}, {}, "期货合约必须选择！", "ccb_code"},
        {"quick sale float", kQuickSale, {{"edit_floatPrice", " "}, {"edit_amount", "1"}}, {}, "浮动价差必须填写！",
         "edit_floatPrice"},
        {"quick sale lots", kQuickSale, {}, {}, "卖出数量必须填写！", "edit_amount"},
        // Fixed price: the buy dialog says "期货合约", the sale dialog "合约代码".
        {"fixed buy contract", kFixedPriceBuy, {{"ccb_code", ""}}, {}, "期货合约必须选择！", "ccb_code"},
        {"fixed sale contract", kFixedPriceSale, {{"ccb_code", ""}}, {}, "合约代码必须选择！", "ccb_code"},
        {"fixed sale price", kFixedPriceSale, {{"edit_amount", "1"}}, {}, "卖出价格必须填写！", "edit_price"},
        {"fixed sale range", kFixedPriceSale, {{"edit_price", "3500"}, {"edit_amount", "1"}}, {},
         "卖出价格超过交易价格范围！", "edit_price"},
        {"fixed sale lots", kFixedPriceSale, {{"edit_price", "3000"}}, {}, "卖出数量必须填写！", "edit_amount"},
        {"fixed buy float also for an immediate order", kFixedPriceBuy,
         {{"edit_price", "3000"}, {"edit_floatPrice", ""}, {"edit_amount", "1"}}, {"cb_instant"}, "浮动价差必须填写！",
         "edit_floatPrice"},
        // Stop-profit/stop-loss.
        {"zyzs both blank", kStopProfitLoss, {{"edit_amount", "1"}}, {}, "止盈价格和止损价格不能同时为空！", ""},
        {"zyzs profit digits", kStopProfitLoss, with(zyzs, {{"edit_zyPrice", "3100.0001"}}), {},
         "止盈价格小数点位数不能超过三位！", ""},
        {"zyzs profit range", kStopProfitLoss, with(zyzs, {{"edit_zyPrice", "3300"}}), {}, "止盈价格超过交易价格范围！",
         "edit_zyPrice"},
        {"zyzs stop range", kStopProfitLoss, with(zyzs, {{"edit_zsPrice", "2700"}}), {}, "止损价格超过交易价格范围！",
         "edit_zsPrice"},
        {"zyzs long order", kStopProfitLoss, with(zyzs, {{"edit_zyPrice", "2900"}, {"edit_zsPrice", "3000"}}), {},
         "止损价格必须小于止盈价格！", ""},
        {"zyzs long equal", kStopProfitLoss, with(zyzs, {{"edit_zyPrice", "3000"}, {"edit_zsPrice", "3000.000"}}), {},
         "止损价格必须小于止盈价格！", ""},
        {"zyzs short order", kStopProfitLoss, with(zyzs, {{"edit_zyPrice", "3100"}, {"edit_zsPrice", "3000"}}),
         {"rb_pk"}, "止盈价格必须小于止损价格！", ""},
        {"zyzs float", kStopProfitLoss, with(zyzs, {{"edit_floatPrice", ""}}), {}, "浮动价差必须填写！",
         "edit_floatPrice"},
        {"zyzs lots", kStopProfitLoss, with(zyzs, {{"edit_amount", ""}}), {}, "卖出数量必须填写！", "edit_amount"},
        // Fixed time.
        {"timed buy empty time", kTimedBuy, with(timed, {{"edit_time", ""}}), {}, "定时时间不能为空！", "edit_time"},
        {"timed sale empty time", kTimedSale, with(timed, {{"edit_time", ""}}), {}, "定时时间不是正确的交易时间！",
         "edit_time"},
        {"timed before the session", kTimedBuy, with(timed, {{"edit_time", "09:29"}}), {},
         "定时时间不是正确的交易时间！", "edit_time"},
        {"timed in the break", kTimedSale, with(timed, {{"edit_time", "11:31"}}), {}, "定时时间不是正确的交易时间！",
         "edit_time"},
        {"timed low digits", kTimedBuy, with(timed, {{"edit_lowPrice", "1.2345"}}), {}, "最低价格小数点位数不能超过三位！",
         ""},
        {"timed top digits", kTimedBuy, with(timed, {{"edit_topPrice", "123456"}}), {}, "最高价格范围必须在0-100000之间！",
         ""},
        {"timed low range", kTimedBuy, with(timed, {{"edit_lowPrice", "2000"}}), {}, "最低价格超过交易价格范围！",
         "edit_lowPrice"},
        {"timed top range", kTimedBuy, with(timed, {{"edit_topPrice", "3500"}}), {}, "最高价格超过交易价格范围！",
         "edit_topPrice"},
        {"timed band order", kTimedBuy, with(timed, {{"edit_lowPrice", "3100"}, {"edit_topPrice", "3000"}}), {},
         "最低价格不能大于最高价格！", ""},
        {"timed zero top is a bound", kTimedSale, with(timed, {{"edit_lowPrice", "2900"}, {"edit_topPrice", "0"}}), {},
         "最高价格超过交易价格范围！", "edit_topPrice"},
        {"timed sale lots", kTimedSale, with(timed, {{"edit_amount", ""}}), {}, "卖出数量必须填写！", "edit_amount"},
        // Crossing.
        {"cross level", kCrossingBuy, with(cross, {{"edit_buyPrice", ""}}), {}, "穿越价格必须填写！", "edit_buyPrice"},
        {"cross level digits", kCrossingBuy, with(cross, {{"edit_buyPrice", "3000.1234"}}), {},
         "穿越价格小数点位数不能超过三位！", ""},
        {"cross level range", kCrossingSale, {{"edit_salePrice", "3300"}, {"edit_amount", "1"}}, {},
         "穿越价格超过交易价格范围！", "edit_salePrice"},
        {"cross float", kCrossingBuy, with(cross, {{"edit_floatPrice", ""}}), {}, "浮动价差必须填写！", "edit_floatPrice"},
        {"cross start", kCrossingBuy, with(cross, {{"edit_startTime", "9:29"}}), {}, "起始时间无效！", "edit_startTime"},
        {"cross end", kCrossingBuy, with(cross, {{"edit_endTime", "15:01"}}), {}, "结束时间无效！", "edit_endTime"},
        {"cross lots", kCrossingSale, {{"edit_salePrice", "3000"}}, {}, "卖出数量必须填写！", "edit_amount"},
        {"cross separator in the direction", kCrossingBuy, with(cross, {{"ccb_compare", "向上,"}}), {},
         "穿越方向不能包含“,”“;”“:”“|”“=”或换行！", "ccb_compare"},
    };
    rig.PutQuote("cu1209", 3000);  // the day's limits 2800 and 3200
    // Against the limits 2800 and 3200, "3500" and "2700" break the range checks and "3000" passes
    // them.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        rig.prompter.Clear();
        StrategyDialogModel& model = Open(c.kind);
        Type(model, c.texts);
        Play(model, c.actions);
        model.SetText("edit_floatPrice", model.Text("edit_floatPrice"));
        // Focus before OK is kept so that cases with an empty focus can check it stays put.
        const std::string focusBefore = model.lastFocus();
        model.Ok();
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(model.lastFocus(), std::string(c.focus).empty() ? focusBefore : std::string(c.focus));
        EXPECT_TRUE(model.IsOpen());
        EXPECT_TRUE(rig.tasks.empty());
        // A refusal draws no id from the global sequence and sends no order.
        EXPECT_EQ(GetGID().seq, 0);
        EXPECT_TRUE(rig.ordlink.orders().empty());
        model.Cancel();
    }
}

TEST_F(MemberDialogTest, TimeChecksFollowTheCheckTimeSetting) {
    // With checkTime "1" only session times pass: 09:30, 11:30, 12:00 and 15:00 are accepted,
    // while 09:29, 15:01 and 21:30 are refused.
    const std::pair<const char*, bool> sessionTimes[] = {{"09:30", true}, {"11:30", true}, {"12:00", true},
                                                         {"15:00", true}, {"09:29", false}, {"15:01", false},
                                                         {"21:30", false}};
    // With checkTime "0" any well-formed time passes, but 24:00 and 10:60 are still refused.
    const std::pair<const char*, bool> anyTimes[] = {{"21:30", true}, {"21:05", true}, {"24:00", false},
                                                     {"10:60", false}};
    // Each time is tried in the timed-buy time box and then in the crossing-buy start box. The
    // prompter is cleared only once per time.
    const auto run = [&](const char* mode, auto& times) {
        rig.config.trans.checkTime = mode;
        for (const auto& [time, valid] : times) {
            SCOPED_TRACE(std::string(mode) + " " + time);
            rig.prompter.Clear();
            StrategyDialogModel& timed = Open(kTimedBuy);
            Type(timed, {{"edit_time", time}, {"edit_amount", "1"}});
            timed.Ok();
            EXPECT_EQ(rig.prompter.entries().empty(), valid);
            if (timed.IsOpen()) timed.Cancel();
            StrategyDialogModel& cross = Open(kCrossingBuy);
            Type(cross, {{"edit_buyPrice", "3000"}, {"edit_startTime", time}, {"edit_amount", "1"}});
            cross.Ok();
            // The count includes the timed dialog's message, so an invalid time leaves two
            // entries, one from each dialog.
            EXPECT_EQ(rig.prompter.entries().size(), valid ? 0u : 2u);
            if (cross.IsOpen()) cross.Cancel();
        }
    };
    run("1", sessionTimes);
    run("0", anyTimes);
}

TEST_F(MemberDialogTest, TimedBandEdges) {
    // A blank bound is no bound ("9000" with a blank top passes), and equal bounds pass. A top of
    // 0 or "0.000" still counts as a bound, so a low of 2900 above it is refused.
    const struct {
        const char* low;
        const char* top;
        bool accepted;
    } cases[] = {{"", "", true}, {"3000", "3000", true}, {"3500", "3400", false}, {"", "3100", true},
                 {"2900", "0", false}, {"2900", "0.000", false}, {"9000", "", true}};
    // checkPrice "0" turns off the day's-limit checks, so only the low-above-top check can refuse.
    rig.config.trans.checkPrice = "0";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.low) + "-" + c.top);
        rig.prompter.Clear();
        StrategyDialogModel& model = Open(kTimedSale);
        Type(model, {{"edit_time", "10:00"}, {"edit_lowPrice", c.low}, {"edit_topPrice", c.top}, {"edit_amount", "1"}});
        model.Ok();
        EXPECT_EQ(rig.prompter.messages(),
                  c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"最低价格不能大于最高价格！"});
        if (model.IsOpen()) model.Cancel();
    }
    // Only the top bound with the day's limits shown: only it is tested.
    rig.config.trans.checkPrice = "1";
    rig.PutQuote("cu1209", 3000);
    rig.prompter.Clear();
    StrategyDialogModel& model = Open(kTimedBuy);
    // With the limits 2800 to 3200 shown, a top of 3100 on its own passes the range check.
    Type(model, {{"edit_time", "10:00"}, {"edit_topPrice", "3100"}, {"edit_amount", "1"}});
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty());
}


// Each case sets a stored task's fields, then lists the expected box texts, the controls expected
// checked and the controls expected disabled. ExpectStoredTaskPresets opens each task and
// compares. Stored prices show three decimals (3000 as "3000.000"), while the default float shows
// two ("20.00").
TEST_F(MemberDialogTest, AStoredTaskOpensWithItsValuesInTheBoxes) {
    const std::vector<StoredTaskPresetCase> cases = {
        {"trailing buy",
         [](TQelData& t) {
             t.kind = kTrailingBuy;
             t.buyPrice = 3000;
             t.trackPrice = 30;
             t.popback = 60.5f;
         },
         {{"edit_buyPrice", "3000.000"}, {"edit_trackPrice", "30.000"}, {"edit_popback", "60.500"},
          {"edit_floatPrice", "20.00"}},
         {},
         {}},
        {"trailing sale with trailing stop",
         [](TQelData& t) {
             t.kind = kTrailingSale;
             t.salePolicy = "止损";
             t.stopLossPolicy = "跟踪止损";
             t.zsPrice = 2900;
             t.zyPrice = 0;
             t.crossTime = 7;
             t.trackPrice = 10;
             t.fallback = 20;
         },
         {{"ccb_salePolicy", "止损"}, {"edit_zsPrice", "2900.000"}, {"edit_crossTime", "7"},
          {"edit_trackPrice", "10.000"}, {"edit_fallback", "20.000"}},
         {"rb_trackzs"},
         {"edit_zyPrice"}},
        {"trailing sale take-profit only",
         [](TQelData& t) {
             t.kind = kTrailingSale;
             t.salePolicy = "止赢";
             t.stopLossPolicy = "固定止损";
             t.zyPrice = 3300;
         },
         {{"ccb_salePolicy", "止赢"}, {"edit_zyPrice", "3300.000"}},
         {"rb_fixedzs"},
         {"edit_zsPrice", "rb_fixedzs", "rb_trackzs", "edit_crossTime"}},
        {"quick buy", [](TQelData& t) { t.kind = kQuickBuy; }, {{"edit_amount", "2"}}, {}, {"cb_instant"}},
        {"fixed-price buy shows the bare code",
         [](TQelData& t) {
             // The fixed-price buy dialog presets the bare code, while the sale dialog below
             // presets "name|code".
             t.kind = kFixedPriceBuy;
             t.buyPrice = 3000;
         },
         {{"edit_price", "3000.000"}, {"ccb_code", "cu1209"}},
         {},
         {}},
        {"fixed-price sale shows name and code",
         [](TQelData& t) {
             t.kind = kFixedPriceSale;
             t.salePrice = 3100;
         },
         {{"edit_price", "3100.000"}, {"ccb_code", "沪铜|cu1209"}},
         {},
         {}},
        {"stop-profit/stop-loss without a stop price",
         [](TQelData& t) {
             // closeType 31 checks rb_pk, and the unset zsPrice opens as an empty stop box.
             t.kind = kStopProfitLoss;
             t.closeType = 31;
             t.zyPrice = 2800;
         },
         {{"edit_zyPrice", "2800.000"}, {"edit_zsPrice", ""}},
         {"rb_pk"},
         {}},
        {"fixed-time sale without a top bound",
         [](TQelData& t) {
             // No topPrice is set, so the top box opens empty.
             t.kind = kTimedSale;
             t.startTime = "14:05";
             t.lowPrice = 2900;
         },
         {{"edit_time", "14:05"}, {"edit_lowPrice", "2900.000"}, {"edit_topPrice", ""}},
         {},
         {}},
        {"crossing sale",
         [](TQelData& t) {
             t.kind = kCrossingSale;
             t.salePrice = 2950;
             t.direction = "向上";
             t.crossTime = 4;
             t.startTime = "10:00";
             t.endTime = "14:00";
         },
         {{"edit_salePrice", "2950.000"}, {"ccb_compare", "向上"}, {"edit_crossTime", "4"},
          {"edit_startTime", "10:00"}, {"edit_endTime", "14:00"}},
         {},
         {}},
    };
    ExpectStoredTaskPresets(rig, models, cases);
}

TEST_F(MemberDialogTest, StoredTasksSaveBackUnchangedValues) {
    // A trailing-sale task with a trailing stop, saved without touching the
    // radio buttons, keeps its policy; the trailing levels restart from the
    // entered prices.
    const TQelDataPtr task = rig.AddMonitoredTask(kTrailingSale, "20260310900", "cu1209", 1);
    task->salePolicy = "止损";
    task->stopLossPolicy = "跟踪止损";
    task->zsPrice = 2900;
    task->latestZsPrice = 2950;
    task->trackPrice = 10;
    task->fallback = 20;
    ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
    models.Model(kTrailingSale)->Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_EQ(task->stopLossPolicy, "跟踪止损");
    // The latest stop level restarts at the saved stop price, 2900.
    EXPECT_FLOAT_EQ(task->latestZsPrice, 2900);

    // A zyzs task without a stop price goes back without one; a timed task
    // without a top bound goes back without one.
    const TQelDataPtr zyzs = rig.AddMonitoredTask(kStopProfitLoss, "20260310901", "cu1209", 1);
    zyzs->closeType = 30;
    zyzs->zyPrice = 3100;
    ASSERT_TRUE(models.OpenStoredTask(*zyzs, kModeModify, rig.Run()));
    models.Model(kStopProfitLoss)->Ok();
    // The empty stop box goes back as 0, and closeType stays 30.
    EXPECT_FLOAT_EQ(zyzs->zsPrice, 0);
    EXPECT_EQ(zyzs->closeType, 30);
    const TQelDataPtr timed = rig.AddMonitoredTask(kTimedSale, "20260310902", "cu1209", 1);
    timed->startTime = "10:00";
    timed->lowPrice = 2900;
    ASSERT_TRUE(models.OpenStoredTask(*timed, kModeModify, rig.Run()));
    models.Model(kTimedSale)->Ok();
    EXPECT_FLOAT_EQ(timed->topPrice, 0);
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
}

TEST_F(MemberDialogTest, TrailingSalePolicyStates) {
    StrategyDialogModel& model = Open(kTrailingSale);
    // Builds one character per box, '1' if enabled, in this order: stop price, fixed and trailing
    // radios, cross time, profit price, track difference, fallback.
    const auto enabled = [&] {
        std::string states;
        for (const char* box : {"edit_zsPrice", "rb_fixedzs", "rb_trackzs", "edit_crossTime", "edit_zyPrice",
                                "edit_trackPrice", "edit_fallback"})
            states += model.Enabled(box) ? '1' : '0';
        return states;
    };
    EXPECT_EQ(enabled(), "1111000");  // 止损 with 固定止损
    model.Click("rb_trackzs");
    // The trailing stop enables the track and fallback boxes but leaves the profit price off.
    EXPECT_EQ(enabled(), "1111011");
    EXPECT_EQ(model.Var("FStopLossPolicy"), "跟踪止损");
    model.SetText("ccb_salePolicy", "止赢");
    model.Select("ccb_salePolicy");
    // "止赢" turns off the stop boxes and enables the profit price and both tracking boxes.
    EXPECT_EQ(enabled(), "0000111");
    model.SetText("ccb_salePolicy", "止赢止损");
    model.Select("ccb_salePolicy");
    EXPECT_EQ(enabled(), "1111111");
    model.Click("rb_fixedzs");  // not "止损": the tracking boxes stay
    EXPECT_EQ(enabled(), "1111111");
    EXPECT_EQ(model.Var("FStopLossPolicy"), "固定止损");
    model.SetText("ccb_salePolicy", "别的");
    model.Select("ccb_salePolicy");  // any other text changes nothing
    EXPECT_EQ(enabled(), "1111111");

    // After a task with "止赢" was saved, the next new task starts at 止损
    // with 固定止损.
    model.SetText("ccb_salePolicy", "止赢");
    model.Select("ccb_salePolicy");
    // The tracking boxes are typed as well, since they are enabled under "止赢".
    Type(model, {{"edit_zyPrice", "3300"}, {"edit_trackPrice", "5"}, {"edit_fallback", "5"}, {"edit_amount", "1"}});
    model.Ok();
    ASSERT_EQ(rig.tasks.size(), 1u);
    EXPECT_EQ(rig.tasks[0]->salePolicy, "止赢");
    // Open returns the same model object, so model already shows the reset.
    Open(kTrailingSale);
    EXPECT_EQ(model.Text("ccb_salePolicy"), "止损");
    EXPECT_TRUE(model.Checked("rb_fixedzs"));
    EXPECT_FALSE(model.Checked("rb_trackzs"));
    EXPECT_EQ(enabled(), "1111000");
}

TEST_F(MemberDialogTest, TrailingProposalsWhileNoQuoteIsShown) {
    // These settings are percentages of the price: defaultTrackPrice and defaultFallback for the
    // sale dialog, defaultTrackPrice0 and defaultPopback for the buy dialog.
    rig.config.trans.defaultTrackPrice = "1";
    rig.config.trans.defaultFallback = "2";
    rig.config.trans.defaultTrackPrice0 = "3";
    rig.config.trans.defaultPopback = "4";
    rig.config.trans.defaultCrossTime1 = "15";
    StrategyDialogModel& sale = Open(kTrailingSale);
    EXPECT_EQ(sale.Text("edit_crossTime"), "15");
    sale.SetText("edit_zsPrice", "3000");
    sale.Leave("edit_zsPrice");
    // 1% of 3000 gives 30.00 and 2% gives 60.00.
    EXPECT_EQ(sale.Text("edit_trackPrice"), "30.00");
    EXPECT_EQ(sale.Text("edit_fallback"), "60.00");
    sale.SetText("edit_zyPrice", "");
    // Leaving an empty price box empties both proposed boxes.
    sale.Leave("edit_zyPrice");
    EXPECT_EQ(sale.Text("edit_trackPrice"), "");
    EXPECT_EQ(sale.Text("edit_fallback"), "");
    // A malformed price: the conversion message, the boxes as they were.
    sale.SetText("edit_trackPrice", "7");
    sale.SetText("edit_zsPrice", "1.2.3");
    sale.Leave("edit_zsPrice");
    // The bad price is reported, and the proposed boxes keep their texts.
    EXPECT_EQ(rig.prompter.lastMessage(), "“1.2.3”不是有效的数字");
    EXPECT_EQ(sale.Text("edit_trackPrice"), "7");
    sale.Cancel();

    StrategyDialogModel& buy = Open(kTrailingBuy);
    buy.SetText("edit_buyPrice", "2000");
    buy.Leave("edit_buyPrice");
    // 3% of 2000 gives 60.00 and 4% gives 80.00.
    EXPECT_EQ(buy.Text("edit_trackPrice"), "60.00");
    EXPECT_EQ(buy.Text("edit_popback"), "80.00");
    buy.Cancel();

    // While a quote is shown, leaving a price box changes nothing.
    rig.PutQuote("cu1209", 3000);
    StrategyDialogModel& quoted = Open(kTrailingBuy);
    quoted.SetText("edit_buyPrice", "2000");
    // While a quote is shown, leaving the box proposes nothing.
    quoted.Leave("edit_buyPrice");
    EXPECT_EQ(quoted.Text("edit_trackPrice"), "");
}

TEST_F(MemberDialogTest, TrailingProposalsFailOnAnEmptyPercentageSetting) {
    // A fresh installation has no percentages: the proposal fails with the
    // conversion message, which names the setting, and proposes nothing, so
    // a zero difference is never typed in for the trader.
    struct Case {
        int kind;
        const char* priceBox;
        const char* reboundBox;
    };
    for (const Case& c : {Case{kTrailingSale, "edit_zsPrice", "edit_fallback"},
                          Case{kTrailingSale, "edit_zyPrice", "edit_fallback"},
                          Case{kTrailingBuy, "edit_buyPrice", "edit_popback"}}) {
        SCOPED_TRACE(c.priceBox);
        for (const bool trackEmpty : {true, false}) {
            // The first pass empties the track setting. The second sets track to "1" and the
            // rebound setting to a blank " ", so each setting in turn is the one that fails.
            rig.config.trans.defaultTrackPrice = rig.config.trans.defaultTrackPrice0 = trackEmpty ? "" : "1";
            rig.config.trans.defaultFallback = rig.config.trans.defaultPopback = trackEmpty ? "2" : " ";
            StrategyDialogModel& model = Open(c.kind);
            model.SetText("edit_trackPrice", "7");
            model.SetText(c.reboundBox, "8");
            // The boxes hold 7 and 8 beforehand, to show that a failed proposal leaves them alone.
            model.SetText(c.priceBox, "3000");
            rig.prompter.Clear();
            model.Leave(c.priceBox);
            // Named by its label in the trading defaults, not by its (empty) text.
            const std::string group = c.kind == kTrailingBuy ? "跟踪买入" : "跟踪卖出";
            const std::string label = trackEmpty ? "默认跟踪差价" : c.kind == kTrailingBuy ? "默认反弹幅度" : "默认回跌幅度";
            EXPECT_EQ(rig.prompter.lastMessage(), "系统设置中" + group + "的“" + label + "”不是有效的数字");
            EXPECT_EQ(model.Text("edit_trackPrice"), "7");
            EXPECT_EQ(model.Text(c.reboundBox), "8");
            model.Cancel();
        }
    }
}

TEST_F(MemberDialogTest, TrailingSaleRangeCheckOnlyWhileAQuoteIsShown) {
    // ag1212 has no quote, so no previous close is shown.
    StrategyDialogModel& model = Open(kTrailingSale, "ag1212");
    Type(model, {{"edit_zsPrice", "99999"}, {"edit_amount", "1"}});
    model.SetText("lbl_sdtprice", "2800");  // a limit left from another contract, but no previous close
    model.SetText("lbl_sztPrice", "3200");
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_EQ(rig.tasks.size(), 1u);
}

TEST_F(MemberDialogTest, RateLabelsCompareWithTheReferenceOfTheTime) {
    // The quote's last price is 90 and its previous close 100.
    rig.PutQuote("cu1209", 90, 80, 120, 100);  // last 90, previous close 100
    StrategyDialogModel& model = Open(kFixedPriceBuy);
    const auto rate = [&](const char* price) {
        model.SetText("edit_price", price);
        model.Leave("edit_price");
        return std::make_pair(model.Text("lbl_rate"), model.Control("lbl_rate").color);
    };
    // 105 against 100 gives +5.00% in red; a price below the reference gives green, an equal one
    // black.
    EXPECT_EQ(rate("105"), std::make_pair(std::string("+5.00%"), LabelColor::kRed));
    EXPECT_EQ(rate("95"), std::make_pair(std::string("-5.00%"), LabelColor::kGreen));
    EXPECT_EQ(rate("100"), std::make_pair(std::string("0.00%"), LabelColor::kBlack));
    // 100.004 rounds to 0.00%, but it is above the reference, so it still gets the plus sign and
    // red.
    EXPECT_EQ(rate("100.004"), std::make_pair(std::string("+0.00%"), LabelColor::kRed));
    EXPECT_EQ(rate(" "), std::make_pair(std::string("+0.00%"), LabelColor::kRed));  // a blank box: unchanged
    rig.clock.clock.Set(2026, 3, 10, 9, 29);  // before 09:30: against the last price
    // Before 09:30 the reference is the last price 90: 99 / 90 − 1 = +10.00%. From 09:30 it is the
    // previous close 100, giving −1.00%.
    EXPECT_EQ(rate("99"), std::make_pair(std::string("+10.00%"), LabelColor::kRed));
    rig.clock.clock.Set(2026, 3, 10, 9, 30);
    EXPECT_EQ(rate("99"), std::make_pair(std::string("-1.00%"), LabelColor::kGreen));
    model.SetText("edit_price", "1.2.3");
    model.Leave("edit_price");
    EXPECT_EQ(rig.prompter.lastMessage(), "“1.2.3”不是有效的数字");
    // A price that fails conversion leaves the label as it was.
    EXPECT_EQ(model.Text("lbl_rate"), "-1.00%");
    model.Cancel();
    // Cancel empties the rate label.
    EXPECT_EQ(model.Text("lbl_rate"), "");

    // No price shown: a reference of 0 gives 0.00% in black; the same in the
    // stop-profit/stop-loss dialog's two labels.
    StrategyDialogModel& zyzs = Open(kStopProfitLoss, "ag1212");
    zyzs.SetText("edit_zyPrice", "3300");
    zyzs.Leave("edit_zyPrice");
    // With no price shown the reference is 0, and any price gives 0.00% in black.
    EXPECT_EQ(zyzs.Text("lbl_zyRate"), "0.00%");
    EXPECT_EQ(zyzs.Control("lbl_zyRate").color, LabelColor::kBlack);
    zyzs.SetText("edit_zsPrice", "3300");
    zyzs.Leave("edit_zsPrice");
    EXPECT_EQ(zyzs.Text("lbl_zsRate"), "0.00%");
    zyzs.Cancel();
}

TEST_F(MemberDialogTest, RateLabelsGoWithThePriceLabelsWhenTheContractChanges) {
    // A rate worked out against one contract's previous close is no rate of
    // the next contract.
    rig.PutQuote("cu1209", 90, 80, 120, 100);
    StrategyDialogModel& model = Open(kFixedPriceBuy);
    model.SetText("edit_price", "105");
    model.Leave("edit_price");
    ASSERT_EQ(model.Text("lbl_rate"), "+5.00%");
    model.SetText("ccb_code", "ag1212");
    model.LeaveContract();
    // Leaving the contract box for another contract empties the price label and the rate label
    // with it, and the color goes back to kDefault.
    EXPECT_EQ(model.Text("lbl_spprice"), "");
    EXPECT_EQ(model.Text("lbl_rate"), "");
    EXPECT_EQ(model.Control("lbl_rate").color, LabelColor::kDefault);
    model.Cancel();

    StrategyDialogModel& zyzs = Open(kStopProfitLoss);
    Type(zyzs, {{"edit_zyPrice", "110"}, {"edit_zsPrice", "95"}});
    zyzs.Leave("edit_zyPrice");
    zyzs.Leave("edit_zsPrice");
    // 110 against 100 gives +10.00%, and 95 gives −5.00%.
    ASSERT_EQ(zyzs.Text("lbl_zyRate"), "+10.00%");
    ASSERT_EQ(zyzs.Text("lbl_zsRate"), "-5.00%");
    zyzs.SetText("ccb_code", "ag1212");
    zyzs.LeaveContract();
    EXPECT_EQ(zyzs.Text("lbl_zyRate"), "");
    EXPECT_EQ(zyzs.Text("lbl_zsRate"), "");
    zyzs.Cancel();
}

TEST_F(MemberDialogTest, ClearFormResetsEachKindsBoxes) {
    StrategyDialogModel& cross = Open(kCrossingSale);
    // The start box shows a two-digit hour at opening, but the reset on Cancel writes "9:30".
    EXPECT_EQ(cross.Text("edit_startTime"), "09:30");
    EXPECT_EQ(cross.Text("ccb_compare"), "向下");
    Type(cross, {{"ccb_compare", "向上"}, {"edit_startTime", "10:00"}, {"edit_endTime", "14:00"}});
    cross.Cancel();
    EXPECT_EQ(cross.Text("edit_startTime"), "9:30");
    EXPECT_EQ(cross.Text("edit_endTime"), "15:00");
    EXPECT_EQ(cross.Text("ccb_compare"), "向下");
    EXPECT_EQ(cross.Text("edit_floatPrice"), "");
    EXPECT_EQ(cross.Text("edit_crossTime"), "");
    // After the reset a new task still stores "09:30"; the default minutes
    // come back at the next show.
    rig.config.trans.defaultCrossTime = "3";
    Open(kCrossingSale);
    // defaultCrossTime fills the minutes box at each showing.
    EXPECT_EQ(cross.Text("edit_crossTime"), "3");
    Type(cross, {{"edit_salePrice", "3000"}, {"edit_amount", "1"}});
    cross.Ok();
    ASSERT_EQ(rig.tasks.size(), 1u);
    // The reset's "9:30" is stored as "09:30".
    EXPECT_EQ(rig.tasks[0]->startTime, "09:30");
    EXPECT_EQ(rig.tasks[0]->crossTime, 3);

    // The fixed-price and fixed-time dialogs keep the float difference; the
    // quick dialogs keep the limit labels and tick "立即下单" off again.
    rig.PutQuote("ag1212", 5000);
    StrategyDialogModel& quick = Open(kQuickBuy, "ag1212");
    quick.Click("cb_instant");
    EXPECT_TRUE(quick.Checked("cb_instant"));
    quick.Cancel();
    // Cancel unticks cb_instant in the quick dialog.
    EXPECT_FALSE(quick.Checked("cb_instant"));
    EXPECT_EQ(quick.Text("lbl_sztPrice"), "3200.00");
    EXPECT_EQ(quick.Text("lbl_spprice"), "");
    EXPECT_EQ(quick.Text("edit_floatPrice"), "");
    StrategyDialogModel& fixed = Open(kFixedPriceSale, "ag1212");
    fixed.Cancel();
    // The fixed-price sale dialog keeps its float "2.00" through the reset, while its limit label
    // is emptied.
    EXPECT_EQ(fixed.Text("edit_floatPrice"), "2.00");
    EXPECT_EQ(fixed.Text("lbl_sztPrice"), "");
}

TEST_F(MemberDialogTest, QuickImmediateOrdersAtTheLastPricePlusOrMinusTheFloat) {
    rig.config.trans.audioPrompt = "1";
    // The buy runs first; orders and beeps accumulate across both passes.
    for (const bool buy : {true, false}) {
        SCOPED_TRACE(buy ? "buy" : "sale");
        rig.PutQuote("cu1209", 3000);
        StrategyDialogModel& model = Open(buy ? kQuickBuy : kQuickSale, "沪铜|cu1209");
        Type(model, {{"edit_floatPrice", "2"}, {"edit_amount", "3"}});
        model.Click("cb_instant");
        model.Ok();
        EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
        ASSERT_EQ(rig.ordlink.orders().size(), buy ? 1u : 2u);
        const CThostFtdcInputOrderField order = rig.ordlink.orders().back();
        EXPECT_STREQ(order.InstrumentID, "cu1209");
        // The limit price is the last price plus or minus the float: buy 3000 + 2 = 3002, sale
        // 3000 − 2 = 2998.
        EXPECT_DOUBLE_EQ(order.LimitPrice, buy ? 3002 : 2998);
        EXPECT_EQ(order.Direction, buy ? kDirectionBuy : kDirectionSell);
        EXPECT_EQ(order.VolumeTotalOriginal, 3);
        ASSERT_FALSE(rig.transStore->tasks().empty());
        const TQelData& record = *rig.transStore->tasks().back();
        EXPECT_EQ(record.kind, buy ? kQuickBuy : kQuickSale);
        EXPECT_EQ(record.status, kStatusSubmitted);
        // The record stores the order price both as its buy or sale price and as orderPrice.
        EXPECT_FLOAT_EQ(buy ? record.buyPrice : record.salePrice, buy ? 3002 : 2998);
        EXPECT_FLOAT_EQ(record.orderPrice, buy ? 3002 : 2998);
        EXPECT_FLOAT_EQ(record.floatPrice, 2);
        EXPECT_EQ(record.code, "cu1209");
        // Grid data rows start at 1, so UsedRows is the row holding the newest record's id and
        // description.
        EXPECT_EQ(rig.submitGrid.Cell(DialogRig::UsedRows(rig.submitGrid), 0), record.id);
        EXPECT_EQ(rig.submitGrid.Cell(DialogRig::UsedRows(rig.submitGrid), 5), DescribeTask(record));
        EXPECT_TRUE(rig.tasks.empty());  // not in the session list
        EXPECT_EQ(DialogRig::UsedRows(rig.monitorGrid), 0);
        // An immediate order makes no monitoring subscription for its contract.
        EXPECT_FALSE(rig.proxy.IsSubscriber("cu1209", "100000"));
        EXPECT_FALSE(model.IsOpen());
    }
    EXPECT_EQ(rig.beeper.beeps, 2);
    // Reading the store's file again finds both records, so each one was written out.
    TTransRecord reread(1, rig.transStore->fileName());
    EXPECT_EQ(reread.tasks().size(), 2u);
    // The traded contract ends up at index 0 of the my-contract list.
    EXPECT_EQ(rig.myWatch->IndexOfCode("cu1209"), 0);
}

TEST_F(MemberDialogTest, QuickImmediateOrderRefusals) {
    // Not logged in: no quote request, nothing recorded.
    rig.trade.SetLoginState(0);
    StrategyDialogModel& model = Open(kQuickBuy);
    // Calls are cleared after opening, so any quote request made by OK would show.
    rig.md.ClearCalls();
    Type(model, {{"edit_amount", "1"}});
    model.Click("cb_instant");
    model.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kTradeLoginFailedMessage});
    EXPECT_TRUE(rig.md.calls().empty());
    EXPECT_TRUE(model.IsOpen());
    EXPECT_EQ(model.Text("edit_amount"), "1");

    // No engine before the first connect: the same message.
    rig.trade.SetLoginState(1);
    model.Cancel();
    StrategyDialogContext run = rig.Run();
    // With no executor in the context, OK gives the same login-failed message.
    run.FExecutor.reset();
    ASSERT_TRUE(models.OpenNewTask(kQuickSale, run));
    StrategyDialogModel& sale = *models.Model(kQuickSale);
    Type(sale, {{"ccb_code", "cu1209"}, {"edit_amount", "1"}});
    sale.Click("cb_instant");
    rig.prompter.Clear();
    sale.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kTradeLoginFailedMessage});
    sale.Cancel();

    // No quote after the wait.
    rig.prompter.Clear();
    // ag1301 has no quote in the cache.
    StrategyDialogModel& again = Open(kQuickBuy, "ag1301");
    Type(again, {{"edit_amount", "1"}});
    again.Click("cb_instant");
    const size_t waits = rig.pump.pump.waits().size();
    again.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kNoQuoteMessage});
    EXPECT_EQ(rig.pump.pump.waits().size(), waits + 1);
    // OK waits once, for 2000, before reporting that there is no quote.
    EXPECT_EQ(rig.pump.pump.waits().back(), 2000);
    EXPECT_TRUE(rig.ordlink.orders().empty());
    EXPECT_TRUE(rig.transStore->tasks().empty());
    EXPECT_EQ(GetGID().seq, 0);

    // A float of a lone "." fails its conversion before anything goes out.
    rig.prompter.Clear();
    // With a quote in place, only the float conversion can fail.
    rig.PutQuote("ag1301", 5000);
    again.SetText("edit_floatPrice", ".");
    again.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"“.”不是有效的数字"});
    EXPECT_TRUE(rig.ordlink.orders().empty());
}

TEST_F(MemberDialogTest, AnOrderTheEngineCouldNotSendIsNotRecorded) {
    // A request result of -1 makes the order link refuse the order. The not-sent message follows
    // and nothing is recorded.
    rig.ordlink.SetRequestResult(-1);
    StrategyDialogModel& model = Open(kFixedPriceBuy);
    Type(model, {{"edit_price", "3000"}, {"edit_amount", "1"}});
    model.Click("cb_instant");
    model.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kOrderNotSentMessage});
    EXPECT_TRUE(rig.transStore->tasks().empty());
    EXPECT_EQ(DialogRig::UsedRows(rig.submitGrid), 0);
    EXPECT_TRUE(model.IsOpen());
}

// Market data drops while the immediate order waits out the spacing of
// orders: the quick dialog's order, priced on the newest quote, is not sent
// (even with market data back before the wait ends); the fixed-price
// dialog's, at the trader's own price, goes out.
TEST_F(MemberDialogTest, ImmediateOrdersAfterADropOfMarketDataInsideTheirWait) {
    // Both kinds run the same script; only the quick dialog prices on the newest quote.
    for (const int kind : {kQuickBuy, kFixedPriceBuy}) {
        SCOPED_TRACE(kind);
        rig.md.SetLoginState(1);
        rig.PutQuote("cu1209", 3000);
        StrategyDialogModel& model = Open(kind, "沪铜|cu1209");
        Type(model, {{"edit_floatPrice", "2"}, {"edit_amount", "1"}});
        if (kind == kFixedPriceBuy) model.SetText("edit_price", "3000");
        model.Click("cb_instant");
        // Sending another order first makes OK wait out the spacing of orders. During that wait
        // the hook drops market data, clears the cache, logs in again and puts a quote of 2900.
        ASSERT_TRUE(rig.engine->SendBuy("ag1301", 1, 1));  // an order just went out
        const std::size_t orders = rig.ordlink.orders().size();
        const std::size_t records = rig.transStore->tasks().size();
        rig.prompter.Clear();
        rig.pump.pump.RunInsideNextWait([&] {
            rig.md.SetLoginState(0);
            rig.cache.Clear();
            rig.md.Relogin();
            rig.PutQuote("cu1209", 2900);
        });
        model.Ok();
        if (kind == kQuickBuy) {
            // The quick order is not sent, even though a quote of 2900 is back before the wait
            // ends.
            EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{kOrderNotSentMessage});
            EXPECT_EQ(rig.ordlink.orders().size(), orders);
            EXPECT_EQ(rig.transStore->tasks().size(), records);
            EXPECT_TRUE(model.IsOpen());
            model.Cancel();
        } else {
            EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
            ASSERT_EQ(rig.ordlink.orders().size(), orders + 1);
            // The fixed-price order goes out at the typed 3000, not at the new quote.
            EXPECT_DOUBLE_EQ(rig.ordlink.orders().back().LimitPrice, 3000);
            EXPECT_EQ(rig.transStore->tasks().size(), records + 1);
        }
    }
}

TEST_F(MemberDialogTest, FixedPriceImmediateOrderAtTheEnteredPrice) {
    const TQelDataPtr stored = rig.AddMonitoredTask(kFixedPriceSale, "20260310900", "cu1209", 5);
    stored->salePrice = 3300;
    // checkPrice "0" turns off the price range checks for this test.
    rig.config.trans.checkPrice = "0";
    // A stored task opened for a change, then sent at once: a new record.
    ASSERT_TRUE(models.OpenStoredTask(*stored, kModeModify, rig.Run()));
    StrategyDialogModel& model = *models.Model(kFixedPriceSale);
    // A preceding task is typed in order to show that the immediate record drops it.
    Type(model, {{"edit_price", "3100"}, {"edit_amount", "2"}, {"ccb_preTask", "20260310900|x"}});
    model.Click("cb_instant");
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    ASSERT_EQ(rig.ordlink.orders().size(), 1u);
    EXPECT_DOUBLE_EQ(rig.ordlink.orders()[0].LimitPrice, 3100);  // no float difference
    EXPECT_EQ(rig.ordlink.orders()[0].Direction, kDirectionSell);
    ASSERT_EQ(rig.transStore->tasks().size(), 1u);
    const TQelData& record = *rig.transStore->tasks()[0];
    // The immediate record gets a fresh id rather than the stored task's.
    EXPECT_NE(record.id, stored->id);
    EXPECT_EQ(record.preTask, "");
    EXPECT_FLOAT_EQ(record.salePrice, 3100);
    EXPECT_FLOAT_EQ(record.orderPrice, 3100);
    // The record's float is 20, even though the order price carries no float difference.
    EXPECT_FLOAT_EQ(record.floatPrice, 20);
    EXPECT_EQ(record.amount, 2);
    // The stored task keeps its row and values.
    EXPECT_FLOAT_EQ(stored->salePrice, 3300);
    EXPECT_EQ(stored->amount, 5);
    EXPECT_EQ(rig.monitorGrid.Cell(1, 0), "20260310900");
    // The stored task is still the only session task.
    EXPECT_EQ(rig.tasks.size(), 1u);
    EXPECT_EQ(rig.beeper.beeps, 0);  // "basic-audioPrompt" is not "1"

    // An eleventh contract is refused by the limit like a monitored task.
    for (int i = 1; i < 10; ++i) rig.AddMonitoredTask(kFixedPriceBuy, "2026031080" + std::to_string(i), "ag12" + std::to_string(i + 10));
    StrategyDialogModel& buy = Open(kFixedPriceBuy, "IF1209");
    Type(buy, {{"edit_price", "3000"}, {"edit_amount", "1"}});
    buy.Click("cb_instant");
    buy.Ok();
    EXPECT_EQ(rig.prompter.lastMessage(), "同时监控期货合约个数不能超过10个！");
    // The refused order adds nothing to the one earlier order.
    EXPECT_EQ(rig.ordlink.orders().size(), 1u);
}

TEST_F(MemberDialogTest, AStoredQuickTaskCannotBecomeAnImmediateOrder) {
    const TQelDataPtr stored = rig.AddMonitoredTask(kQuickBuy, "20260310900", "cu1209", 1);
    ASSERT_TRUE(models.OpenStoredTask(*stored, kModeModify, rig.Run()));
    StrategyDialogModel& model = *models.Model(kQuickBuy);
    // A stored quick task opens with cb_instant disabled. A new quick task enables it again and
    // leaves it unticked.
    EXPECT_FALSE(model.Enabled("cb_instant"));
    model.Cancel();
    Open(kQuickBuy);
    EXPECT_TRUE(model.Enabled("cb_instant"));
    EXPECT_FALSE(model.Checked("cb_instant"));
}

TEST_F(MemberDialogTest, TheCatalogOpensEachKindOnItsRoads) {
    // Nineteen kinds; 100 and 101 are the index-watching dialogs.
    EXPECT_EQ(DialogKinds(),
              (std::vector<int>{10, 11, 20, 21, 30, 31, 32, 40, 41, 50, 51, 70, 71, 80, 81, 90, 91, 100, 101}));
    for (int kind : DialogKinds()) {
        SCOPED_TRACE(kind);
        const StrategyDialogLayout& form = *FindDialogLayout(kind);
        EXPECT_EQ(form.kind, kind);
        // The index-watching dialogs say "紧盯大盘买入" where the kind is "紧盯买入".
        const std::string name = StrategyName(kind);
        // Index captions insert "大盘" after the name's first two characters, which take 6 bytes in
        // UTF-8. So "紧盯买入" becomes "紧盯大盘买入".
        EXPECT_EQ(form.caption, kind >= kIndexBuy ? name.substr(0, 6) + "大盘" + name.substr(6) : name);
        EXPECT_FALSE(form.helpLines.empty());
        EXPECT_EQ(form.headings.size(), 3u);
    }
    // kIndexWatch has no layout. The catalog opens neither a new emergency task nor a stored
    // condition-buy task.
    EXPECT_EQ(FindDialogLayout(kIndexWatch), nullptr);
    EXPECT_FALSE(models.OpenNewTask(kEmergencyClear, rig.Run()));
    TQelData conditional;
    conditional.kind = kConditionBuy;
    EXPECT_FALSE(models.OpenStoredTask(conditional, kModeModify, rig.Run()));
    // Layouts name their OK buttons differently: "okBtn" for one kind, "btn_ok" for another.
    EXPECT_EQ(FindDialogLayout(kTrailingBuy)->okButton, "okBtn");
    EXPECT_EQ(FindDialogLayout(kTimedBuy)->okButton, "btn_ok");
}

// Every box whose conversion takes no empty text has a name, so that an
// empty one is told by name, never as "“”不是有效的整数"; a box within a
// line of text is named by the table.
TEST_F(MemberDialogTest, EveryBoxThatMustHoldANumberIsNamedWhenEmpty) {
    for (int kind : DialogKinds()) {
        StrategyDialogModel& model = *models.Model(kind);
        for (const FieldBinding& field : model.form().fields) {
            // Fields with a source, or converted as kFloat, kInt or kText, are skipped; every
            // other field must have a name.
            if (field.source || field.conversion == Conversion::kFloat || field.conversion == Conversion::kInt ||
                field.conversion == Conversion::kText)
                continue;
            SCOPED_TRACE(model.form().className + " " + field.control);
            const std::string name = model.BoxName(field.control);
            EXPECT_FALSE(name.empty());
            // The name contains no full-width colon, so a label's trailing colon is not part of
            // it.
            EXPECT_EQ(name.find("："), std::string::npos);
            try {
                // FilledText must throw on empty text, with the message name + "必须填写！".
                FilledText("", name);
                ADD_FAILURE() << "an empty box passed";
            } catch (const ConversionError& error) {
                EXPECT_EQ(std::string(error.what()), name + "必须填写！");
            }
        }
    }
    // Named by the table, by the box's check, by its label.
    EXPECT_EQ(models.Model(kLowBuy)->BoxName("edit_time"), "反弹时间");
    EXPECT_EQ(models.Model(kLowBuy)->BoxName("edit_amount"), "买入数量");
    EXPECT_EQ(models.Model(kTimedBuy)->BoxName("edit_time"), "定时时间");
}

}  // namespace
}  // namespace lingchuan
