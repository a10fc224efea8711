// The low-buy/high-sale, alert and stepped dialogs (kinds 70, 71, 80, 81,
// 90, 91): what OK writes, their checks with messages and focus, the presets
// of a stored task, ClearForm, and what each adds to the family (the mode
// radio buttons, the alert-list warning, the direction switch, the step
// lots).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/dialogs/dialog_catalog.h"
#include "core/files/file_io.h"
#include "core/files/id_sequence.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/testing/dialog_rig.h"
#include "core/testing/fake_alert_list.h"

namespace lingchuan {
namespace {

using testing::DialogRig;
using testing::ExpectStoredTaskPresets;
using testing::StoredTaskPresetCase;
using Texts = std::vector<std::pair<std::string, std::string>>;

// Each test builds one rig, one fake alert list and one set of dialog models, and drives the
// models the way the desk's window would.
class BandAlertStepDialogTest : public ::testing::Test {
protected:
    // The alert list starts open with no rows, so OK of the alert kinds shows no warning unless a
    // test closes it.
    BandAlertStepDialogTest() : models(rig.Services()) { alerts.list.SetRows({}); }

    // Opens `kind` for a new task and, for a non-empty code, types it into ccb_code and leaves the
    // box, which sets the contract and its subscription; an empty code leaves the contract
    // untouched.
    StrategyDialogModel& Open(int kind, const std::string& code = "cu1209") {
        StrategyDialogModel& model = *models.Model(kind);
        EXPECT_TRUE(models.OpenNewTask(kind, rig.Run())) << kind;
        if (!code.empty()) {
            model.SetText("ccb_code", code);
            model.LeaveContract();
        }
        return model;
    }
    // SetText runs no event, so each text is followed by Change, as typing in the window would be;
    // boxes are filled in the listed order.
    static void Type(StrategyDialogModel& model, const Texts& texts) {
        for (const auto& [box, text] : texts) {
            model.SetText(box, text);
            model.Change(box);
        }
    }
    // "~name" picks the combo's current text; anything else is a click.
    static void Play(StrategyDialogModel& model, const std::vector<std::string>& actions) {
        for (const std::string& action : actions) {
            // Actions go in order, so a radio clicked after the texts are typed sees them.
            if (action[0] == '~')
                model.Select(action.substr(1));
            else
                model.Click(action);
        }
    }

    // Declared before `models` on purpose: members are built in declaration order, and the models'
    // constructor takes rig.Services().
    DialogRig rig;
    testing::ScopedFakeAlertList alerts;  // the outside quote program runs
    StrategyDialogModels models;
};

// Each case types boxes, clicks radios and presses OK on a fresh new-task dialog, then checks the
// task's fields, its monitoring row and the closed dialog. Cases that type no float difference get
// the contract's default, written as 20.000 in the description.
TEST_F(BandAlertStepDialogTest, OkWritesTheFieldsTheRowAndTheDescription) {
    const struct {
        const char* name;
        int kind;
        Texts texts;
        std::vector<std::string> actions;
        std::function<void(const TQelData&)> expect;
        const char* description;
    } cases[] = {
        {"low buy on the rebound", kLowBuy,
         {{"edit_price", "2900"}, {"edit_popback", "15"}, {"edit_amount", "2"}}, {},
         [](const TQelData& t) {
             // Nothing clicked: rb_type1 stays checked, so mode is 0, the minutes stay 0 and a low
             // buy leaves the sale price at 0.
             EXPECT_FLOAT_EQ(t.buyPrice, 2900);
             EXPECT_FLOAT_EQ(t.popback, 15);
             EXPECT_EQ(t.mode, 0);
             EXPECT_EQ(t.crossTime, 0);
             EXPECT_FLOAT_EQ(t.salePrice, 0);
         },
         "当价格向下越过2900.000，并在最低点反弹15.000时买入,浮动差价:20.000"},
        {"low buy after minutes, the give-back stored too", kLowBuy,
         {{"edit_price", "2900"}, {"edit_popback", "15"}, {"edit_time", "5"}, {"edit_amount", "2"}}, {"rb_type2"},
         [](const TQelData& t) {
             // rb_type2 gives mode 1 and takes the minutes from edit_time; the give-back is still
             // stored though this mode's description does not show it.
             EXPECT_EQ(t.mode, 1);
             EXPECT_EQ(t.crossTime, 5);
             EXPECT_FLOAT_EQ(t.popback, 15);
         },
         "当价格向下越过2900.000，并反弹至设定价格2900.000以上5分钟时买入,浮动差价:20.000"},
        {"high sale with an empty give-back", kHighSale, {{"edit_price", "3100"}, {"edit_amount", "1"}}, {},
         [](const TQelData& t) {
             // The give-back box is left empty and the task still passes: an empty give-back is
             // stored as 0, as the description's 0.000 shows.
             EXPECT_FLOAT_EQ(t.salePrice, 3100);
             EXPECT_FLOAT_EQ(t.fallback, 0);
             EXPECT_EQ(t.mode, 0);
         },
         "当价格向上越过3100.000，并在最高点回跌0.000时卖出,浮动差价:20.000"},
        {"high sale after minutes 0", kHighSale,
         {{"edit_price", "3100"}, {"edit_fallback", "8.5"}, {"edit_amount", "1"}}, {"rb_type2"},
         [](const TQelData& t) {
             EXPECT_EQ(t.mode, 1);
             // edit_time is never typed here; it holds the "0" that ClearForm puts in it, so
             // crossTime is 0.
             EXPECT_EQ(t.crossTime, 0);
             EXPECT_FLOAT_EQ(t.fallback, 8.5f);
         },
         "当价格向上越过3100.000，并回落至设定价格3100.000以下0分钟时卖出,浮动差价:20.000"},
        {"alert buy", kAlertBuy, {{"edit_floatPrice", "0.5"}, {"edit_amount", "100"}}, {},
         [](const TQelData& t) {
             // The typed float difference replaces the default in both the field and the
             // description (0.500).
             EXPECT_FLOAT_EQ(t.floatPrice, 0.5f);
             EXPECT_EQ(t.amount, 100);
         },
         "浮动差价:0.500"},
        {"alert sale", kAlertSale, {{"edit_amount", "3"}}, {},
         [](const TQelData& t) { EXPECT_FLOAT_EQ(t.floatPrice, 20); }, "浮动差价:20.000"},
        {"stepped buy downwards, all the rest", kSteppedBuy,
         {{"edit_buyPrice", "2900"}, {"edit_intervalPrice", "10"}, {"edit_intervalAmount", "1"},
          {"edit_popback", "20"}, {"edit_amount", "3"}},
         {},
         [](const TQelData& t) {
             // The buy dialog's direction defaults to "向下" and rb_buyAll is checked by default, so
             // remainPolicy is "All" with nothing clicked.
             EXPECT_EQ(t.direction, "向下");
             EXPECT_FLOAT_EQ(t.buyPrice, 2900);
             EXPECT_FLOAT_EQ(t.intervalPrice, 10);
             EXPECT_EQ(t.intervalAmount, 1);
             EXPECT_FLOAT_EQ(t.popback, 20);
             EXPECT_EQ(t.remainPolicy, "All");
             EXPECT_EQ(t.amount, 3);
         },
         "当价格向下穿越2900.000元时开始买入,每跌10.000时,买入1手,当价格向上反弹超过起始价20.000元时全部买入,"
         "浮动差价:20.000"},
        {"stepped sale upwards, stop", kSteppedSale,
         {{"edit_salePrice", "3100"}, {"edit_intervalPrice", "5"}, {"edit_intervalAmount", "2"},
          {"edit_fallback", "8"}, {"edit_amount", "6"}},
         {"rb_saleNone"},
         [](const TQelData& t) {
             // The sale dialog's direction defaults to "向上"; clicking rb_saleNone stores the
             // policy "None" and the description says the selling stops.
             EXPECT_EQ(t.direction, "向上");
             EXPECT_FLOAT_EQ(t.salePrice, 3100);
             EXPECT_FLOAT_EQ(t.fallback, 8);
             EXPECT_EQ(t.remainPolicy, "None");
         },
         "当价格向上穿越3100.000元时开始卖出,每涨5.000时,卖出2手,当价格向下回落超过起始价8.000元时停止卖出,"
         "浮动差价:20.000"},
        {"stepped buy with a typed direction", kSteppedBuy,
         {{"cb_compare", "横盘"}, {"edit_buyPrice", "2900"}, {"edit_intervalPrice", "10"},
          {"edit_intervalAmount", "1"}, {"edit_popback", "20"}, {"edit_amount", "1"}},
         {},
         [](const TQelData& t) { EXPECT_EQ(t.direction, "横盘"); },
         "当价格横盘穿越2900.000元时开始买入,每跌10.000时,买入1手,当价格向上反弹超过起始价20.000元时全部买入,"
         "浮动差价:20.000"},
    };
    // State is reset per case because every case adds one task and fills row 1 of the monitoring
    // grid.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.tasks.clear();
        rig.monitorGrid.SetRowCount(1);
        rig.prompter.Clear();
        StrategyDialogModel& model = Open(c.kind);
        // The product entry is set straight into the box without SelectProduct, and OK takes the
        // task's name and product text from it.
        model.SetText("ccb_type", "沪铜|cu");
        Type(model, c.texts);
        Play(model, c.actions);
        model.Ok();
        // Any message here means a check failed; the last one is printed to show which.
        EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
        ASSERT_EQ(rig.tasks.size(), 1u);
        const TQelData& task = *rig.tasks[0];
        EXPECT_EQ(task.kind, c.kind);
        EXPECT_EQ(task.code, "cu1209");
        EXPECT_EQ(task.name, "沪铜");
        EXPECT_EQ(task.productText, "沪铜|cu");
        EXPECT_EQ(task.status, kStatusActive);
        c.expect(task);
        // Row layout: id, strategy name, code, product name, lots, an empty column, then the
        // description.
        EXPECT_EQ(rig.monitorGrid.Row(1), (std::vector<std::string>{task.id, StrategyName(c.kind), "cu1209", "沪铜",
                                                                   std::to_string(task.amount), "", c.description}));
        EXPECT_FALSE(model.IsOpen());
        // The contract of the finished task joins the my-contract list at the front (index 0).
        EXPECT_EQ(rig.myWatch->IndexOfCode("cu1209"), 0);
    }
}

// Each case has one failing box; OK must show exactly that message, move the focus as listed, keep
// every typed text, and create no task, no row and no id.
TEST_F(BandAlertStepDialogTest, EachKindsChecksInOrderWithTheirMessagesAndFocus) {
    const Texts low = {{"edit_price", "2900"}, {"edit_amount", "1"}};
    const Texts stepBuy = {{"edit_buyPrice", "2900"}, {"edit_intervalPrice", "10"}, {"edit_intervalAmount", "1"},
                           {"edit_popback", "20"}, {"edit_amount", "3"}};
    const Texts stepSale = {{"edit_salePrice", "3100"}, {"edit_intervalPrice", "10"}, {"edit_intervalAmount", "1"},
                            {"edit_fallback", "20"}, {"edit_amount", "3"}};
    // Duplicate boxes are allowed: the copy appends, and because Type applies texts in order, the
    // last text typed for a box is the one OK sees.
    const auto with = [](Texts base, const Texts& more) {
        base.insert(base.end(), more.begin(), more.end());  // later texts win
        return base;
    };
    const struct {
        const char* name;
        int kind;
        Texts texts;
        const char* message;
        const char* focus;  // "" the focus stays
    } cases[] = {
        {"low level", kLowBuy, with(low, {{"edit_price", ""}}), "买入价格必须填写！", "edit_price"},
        {"low level decimals", kLowBuy, with(low, {{"edit_price", "3500.1234"}}), "买入价格小数点位数不能超过三位！", ""},
        {"low level digits", kLowBuy, with(low, {{"edit_price", "123456"}}), "买入价格范围必须在0-100000之间！", ""},
        {"low level range", kLowBuy, with(low, {{"edit_price", "2700"}}), "买入价格超过交易价格范围！", "edit_price"},
        {"low lots", kLowBuy, with(low, {{"edit_amount", ""}}), "买入数量必须填写！", "edit_amount"},
        {"high level range", kHighSale, with(low, {{"edit_price", "3300"}}), "卖出价格超过交易价格范围！", "edit_price"},
        {"high lots", kHighSale, with(low, {{"edit_amount", " "}}), "卖出数量必须填写！", "edit_amount"},
        {"alert float", kAlertBuy, {{"edit_floatPrice", ""}, {"edit_amount", "1"}}, "浮动价差必须填写！",
         "edit_floatPrice"},
        {"alert sale lots", kAlertSale, {}, "卖出数量必须填写！", "edit_amount"},
        {"alert contract", kAlertBuy, {{"ccb_code", ""}, {"edit_amount", "1"}}, "合约代码必须选择！", "ccb_code"},
        {"step start", kSteppedBuy, with(stepBuy, {{"edit_buyPrice", ""}}), "起始买入价格必须填写！", "edit_buyPrice"},
        {"step start decimals", kSteppedSale, with(stepSale, {{"edit_salePrice", "3100.0001"}}),
         "起始卖出价格小数点位数不能超过三位！", ""},
        {"step start range", kSteppedSale, with(stepSale, {{"edit_salePrice", "3300"}}), "起始卖出价格超过交易价格范围！",
         "edit_salePrice"},
        {"step give-back", kSteppedBuy, with(stepBuy, {{"edit_popback", ""}}), "反弹（回落）幅度必须填写！",
         "edit_popback"},
        {"step sale give-back", kSteppedSale, with(stepSale, {{"edit_fallback", ""}}), "反弹（回落）幅度必须填写！",
         "edit_fallback"},
        {"step float", kSteppedBuy, with(stepBuy, {{"edit_floatPrice", ""}}), "浮动价差必须填写！", "edit_floatPrice"},
        {"step lots", kSteppedSale, with(stepSale, {{"edit_amount", ""}}), "卖出数量必须填写！", "edit_amount"},
        {"step lots per part below one", kSteppedBuy, with(stepBuy, {{"edit_intervalAmount", "0"}}),
         "每步买入手数必须大于0！", "edit_intervalAmount"},
        {"step sale lots per part below one", kSteppedSale, with(stepSale, {{"edit_intervalAmount", "00"}}),
         "每步卖出手数必须大于0！", "edit_intervalAmount"},
        {"step direction with a separator", kSteppedBuy, with(stepBuy, {{"cb_compare", "向下;"}}),
         "穿越方向不能包含“,”“;”“:”“|”“=”或换行！", "cb_compare"},
        // Boxes without a check of their own that do not convert: an empty
        // one is named, as the boxes with a check are.
        {"low minutes empty", kLowBuy, with(low, {{"edit_time", ""}}), "反弹时间必须填写！", ""},
        {"high minutes blank", kHighSale, with(low, {{"edit_time", "  "}}), "回落时间必须填写！", ""},
        {"alert float a lone point", kAlertBuy, {{"edit_floatPrice", "."}, {"edit_amount", "1"}},
         "“.”不是有效的数字", ""},
        {"step interval empty", kSteppedBuy, with(stepBuy, {{"edit_intervalPrice", ""}}), "每步价差必须填写！", ""},
        {"step part lots empty", kSteppedBuy, with(stepBuy, {{"edit_intervalAmount", ""}}), "每步买入手数必须填写！",
         ""},
        {"step sale part lots empty", kSteppedSale, with(stepSale, {{"edit_intervalAmount", ""}}),
         "每步卖出手数必须填写！", ""},
    };
    // Cases for the out-of-range message use 2700 and 3300, just outside these limits; the bases
    // use 2900 and 3100, inside them.
    rig.PutQuote("cu1209", 3000);  // the day's limits 2800 and 3200
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.prompter.Clear();
        StrategyDialogModel& model = Open(c.kind);
        Type(model, c.texts);
        // Cases whose check does not move the focus are compared with the focus left by opening
        // and typing.
        const std::string focusBefore = model.lastFocus();
        model.Ok();
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(model.lastFocus(), std::string(c.focus).empty() ? focusBefore : std::string(c.focus));
        EXPECT_TRUE(model.IsOpen());
        // A map keeps the last text per box, matching what the box holds after duplicate typing.
        std::map<std::string, std::string> typed;
        for (const auto& [box, text] : c.texts) typed[box] = text;
        for (const auto& [box, text] : typed) EXPECT_EQ(model.Text(box), text) << box;  // kept as typed
        EXPECT_TRUE(rig.tasks.empty());
        EXPECT_EQ(DialogRig::UsedRows(rig.monitorGrid), 0);
        // The id sequence stays at 0: every value is converted and checked before an id is drawn.
        EXPECT_EQ(GetGID().seq, 0);  // no id drawn
        // An open dialog refuses another OpenForNewTask, so each case cancels before the next Open
        // of the same kind.
        model.Cancel();
    }
}

// With checkPrice "0", a level of 9000, far above the 3200 limit, passes for both the band and the
// stepped kinds.
TEST_F(BandAlertStepDialogTest, LevelsOutsideTheDayPassWithoutTheCheckPriceSetting) {
    rig.PutQuote("cu1209", 3000);
    rig.config.trans.checkPrice = "0";
    StrategyDialogModel& low = Open(kLowBuy);
    Type(low, {{"edit_price", "9000"}, {"edit_amount", "1"}});
    low.Ok();
    StrategyDialogModel& step = Open(kSteppedBuy);
    Type(step, {{"edit_buyPrice", "9000"}, {"edit_intervalPrice", "1"}, {"edit_intervalAmount", "1"},
                {"edit_popback", "1"}, {"edit_amount", "1"}});
    step.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_EQ(rig.tasks.size(), 2u);
    // Four decimals are refused whatever the setting.
    StrategyDialogModel& again = Open(kSteppedSale);
    Type(again, {{"edit_salePrice", "3000.1234"}});
    again.Ok();
    EXPECT_EQ(rig.prompter.lastMessage(), "起始卖出价格小数点位数不能超过三位！");
}

// Each case sets fields of a stored task and lists the box texts and checked radios its dialog
// must open with. Prices show three decimals, while minutes and lots show as plain integers.
TEST_F(BandAlertStepDialogTest, AStoredTaskOpensWithItsValuesInTheBoxes) {
    const std::vector<StoredTaskPresetCase> cases = {
        {"low buy in mode 1",
         [](TQelData& t) {
             t.kind = kLowBuy;
             t.buyPrice = 2900;
             t.popback = 5;
             t.mode = 1;
             // A stored mode 1 checks rb_type2 and puts the minutes in edit_time.
             t.crossTime = 12;
         },
         {{"edit_price", "2900.000"}, {"edit_popback", "5.000"}, {"edit_time", "12"}},
         {"rb_type2"}},
        {"high sale in mode 0",
         [](TQelData& t) {
             t.kind = kHighSale;
             t.salePrice = 3100;
             t.fallback = 7.5f;
         },
         {{"edit_price", "3100.000"}, {"edit_fallback", "7.500"}, {"edit_time", "0"}},
         {"rb_type1"}},
        {"alert buy: only the lots", [](TQelData& t) { t.kind = kAlertBuy; }, {{"ccb_code", "cu1209"}}, {}},
        {"stepped buy upwards, stop",
         [](TQelData& t) {
             t.kind = kSteppedBuy;
             t.direction = "向上";
             t.buyPrice = 2900;
             t.intervalPrice = 10;
             t.intervalAmount = 1;
             t.popback = 20;
             // An upward direction swaps the step label to "每涨" and the give-back line to the
             // falling wording; the "None" policy checks rb_buyNone.
             t.remainPolicy = "None";
         },
         {{"cb_compare", "向上"}, {"edit_buyPrice", "2900.000"}, {"edit_intervalPrice", "10.000"},
          {"edit_intervalAmount", "1"}, {"edit_popback", "20.000"}, {"lbl_interval", "每涨"},
          {"lbl_popup", "当价格向下回落超过起始价"}},
         {"rb_buyNone"}},
        {"stepped sale, any other policy stops",
         [](TQelData& t) {
             t.kind = kSteppedSale;
             t.direction = "向下";
             t.salePrice = 3100;
             t.intervalAmount = 2;
             t.fallback = 8;
             // An empty policy checks rb_saleNone just as "None" does.
             t.remainPolicy = "";
         },
         {{"cb_compare", "向下"}, {"edit_salePrice", "3100.000"}, {"edit_fallback", "8.000"},
          {"lbl_interval", "每跌"}, {"lbl_fallback", "当价格向上反弹超过起始价"}},
         {"rb_saleNone"}},
    };
    ExpectStoredTaskPresets(rig, models, cases);
}

// Modifying a task changes the same object in place. The task's run state is cleared, and its
// other fields and its monitoring row are kept.
TEST_F(BandAlertStepDialogTest, AChangedTaskStartsItsRunStateAfreshAndKeepsItsOtherFields) {
    // A low-buy task already armed starts again as a new task with the new
    // level and give-back: not armed, no lowest price, no hold; a reopened
    // mode-1 task keeps its stored mode 1.
    const TQelDataPtr low = rig.AddMonitoredTask(kLowBuy, "20260310900", "cu1209", 2);
    low->buyPrice = 2900;
    low->popback = 5;
    low->mode = 1;
    // Run state of a task already working; OK of a modify must clear it.
    low->armed = true;
    low->extreme = 2850;
    low->holdStart = "10:00";
    low->orderPrice = 0;
    ASSERT_TRUE(models.OpenStoredTask(*low, kModeModify, rig.Run()));
    StrategyDialogModel& model = *models.Model(kLowBuy);
    // Only the level and give-back are retyped; everything else comes from the presets.
    Type(model, {{"edit_price", "2880"}, {"edit_popback", "6"}});
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_FLOAT_EQ(low->buyPrice, 2880);
    EXPECT_FLOAT_EQ(low->popback, 6);
    // The mode survives because the presets checked rb_type2 and OK reads the radio back.
    EXPECT_EQ(low->mode, 1);
    EXPECT_FALSE(low->armed);
    EXPECT_FLOAT_EQ(low->extreme, 0);
    EXPECT_EQ(low->holdStart, "");
    // The description cell of the task's own row is rewritten from the changed fields.
    EXPECT_EQ(rig.monitorGrid.Cell(1, 6), DescribeTask(*low));
    // Still one task: modify adds none.
    EXPECT_EQ(rig.tasks.size(), 1u);

    // A stepped task re-monitored after 2 of its 6 lots goes on from there:
    // its row leaves the cancelled grid and store for the first free
    // monitoring row.
    const TQelDataPtr step = rig.AddCancelledTask(kSteppedSale, "20260310901", "cu1209", 6);
    step->direction = "向上";
    step->salePrice = 3100;
    step->intervalPrice = 5;
    step->intervalAmount = 2;
    step->fallback = 8;
    step->remainPolicy = "All";
    // Progress of a partly done stepped task: two lots ordered in one step.
    step->doneAmount = 2;
    step->stepCount = 1;
    ASSERT_TRUE(models.OpenStoredTask(*step, kModeRemonitoring, rig.Run()));
    // OK with nothing typed: the presets alone form a valid task.
    models.Model(kSteppedSale)->Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_EQ(step->status, kStatusActive);
    // Remonitoring keeps the ordered lots, the step count and the policy, so the task goes on from
    // where it stopped.
    EXPECT_EQ(step->doneAmount, 2);
    EXPECT_EQ(step->stepCount, 1);
    EXPECT_EQ(step->remainPolicy, "All");
    // Row 1 holds the modified low-buy task, so the first free monitoring row is 2.
    EXPECT_EQ(rig.monitorGrid.Cell(2, 0), "20260310901");
    EXPECT_EQ(DialogRig::UsedRows(rig.cancelGrid), 0);
    EXPECT_TRUE(rig.cancelStore->tasks().empty());
    // The cancelled task leaves both the grid and the store, and the store's file is rewritten
    // empty.
    EXPECT_EQ(ReadFileToString(rig.cancelStore->fileName()), "");
}

// A stepped task keeps the lots it has ordered: a change of its total below
// them is refused with the number, and an equal total is taken (the task
// then completes without an order).
TEST_F(BandAlertStepDialogTest, AStepTaskTotalCannotGoBelowTheLotsOrdered) {
    // Both stepped kinds share the rule; the messages differ only in the side word.
    for (const int kind : {kSteppedBuy, kSteppedSale}) {
        SCOPED_TRACE(kind);
        rig.tasks.clear();
        rig.monitorGrid.SetRowCount(1);
        rig.prompter.Clear();
        const TQelDataPtr step = rig.AddMonitoredTask(kind, "20260310901", "cu1209", 6);
        step->direction = "向下";
        (kind == kSteppedBuy ? step->buyPrice : step->salePrice) = 3000;
        step->intervalPrice = 5;
        step->intervalAmount = 2;
        (kind == kSteppedBuy ? step->popback : step->fallback) = 8;
        step->remainPolicy = "All";
        // 4 of the 6 lots are already ordered, so any total below 4 must be refused.
        step->doneAmount = 4;
        step->stepCount = 2;
        ASSERT_TRUE(models.OpenStoredTask(*step, kModeModify, rig.Run()));
        StrategyDialogModel& model = *models.Model(kind);
        Type(model, {{"edit_amount", "3"}});
        model.Ok();
        const std::string side = kind == kSteppedBuy ? "买入" : "卖出";
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{side + "数量不能少于已下单的4手！"});
        EXPECT_EQ(model.lastFocus(), "edit_amount");
        // A refused total leaves the stored task untouched.
        EXPECT_EQ(step->amount, 6);
        // A total equal to the ordered lots is taken; the message count stays at 1, so no new
        // message appeared.
        Type(model, {{"edit_amount", "4"}});
        model.Ok();
        EXPECT_EQ(rig.prompter.messages().size(), 1u) << rig.prompter.lastMessage();
        EXPECT_EQ(step->amount, 4);
        EXPECT_EQ(step->doneAmount, 4);
    }
}

// With "basic-submitPrompt" "1" the total is checked before "确定要提交吗？"
// is asked, and again once it is answered: lots ordered while the question
// was open count too.
TEST_F(BandAlertStepDialogTest, AStepTaskTotalIsCheckedBeforeTheQuestionAndAfterIt) {
    rig.config.trans.submitPrompt = "1";
    const TQelDataPtr step = rig.AddMonitoredTask(kSteppedBuy, "20260310901", "cu1209", 6);
    step->direction = "向下";
    step->buyPrice = 3000;
    step->intervalPrice = 5;
    step->intervalAmount = 2;
    step->popback = 8;
    step->doneAmount = 4;
    ASSERT_TRUE(models.OpenStoredTask(*step, kModeModify, rig.Run()));
    StrategyDialogModel& model = *models.Model(kSteppedBuy);
    // Counts the entries that were questions, as opposed to plain messages.
    const auto questions = [&] {
        int asked = 0;
        for (const auto& entry : rig.prompter.entries()) asked += entry.question ? 1 : 0;
        return asked;
    };
    Type(model, {{"edit_amount", "3"}});
    // Holding answers keeps the question open until AnswerPending, so the test can change the task
    // in between.
    rig.prompter.HoldAnswers(true);
    model.Ok();
    // 3 below 4 fails before the question, so nothing is asked.
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"买入数量不能少于已下单的4手！"});
    EXPECT_EQ(step->amount, 6);

    // 5 lots pass the first check; while the question is open the engine
    // orders a third part: the answer finds 6 lots ordered.
    rig.prompter.Clear();
    Type(model, {{"edit_amount", "5"}});
    model.Ok();
    ASSERT_EQ(questions(), 1);
    EXPECT_EQ(rig.prompter.entries().front().text, "确定要提交吗？");
    // Lots ordered while the question is open: 6 is now more than the typed 5.
    step->doneAmount = 6;
    // A "yes" runs the total check again, and it now fails with the new count; the task keeps its
    // 6 lots and the dialog stays open.
    rig.prompter.AnswerPending(true);
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"买入数量不能少于已下单的6手！"});
    EXPECT_EQ(step->amount, 6);
    EXPECT_TRUE(model.IsOpen());
    // With the question answered the dialog is no longer busy, so Cancel closes it.
    rig.prompter.HoldAnswers(false);
    model.Cancel();
}

// A blank minutes box fails conversion during OK, after the new price was already typed. Neither
// field changes, because values are converted before the task is touched.
TEST_F(BandAlertStepDialogTest, AConversionFailureLeavesAStoredTaskAsItWas) {
    const TQelDataPtr low = rig.AddMonitoredTask(kHighSale, "20260310900", "cu1209", 2);
    low->salePrice = 3100;
    low->crossTime = 4;
    ASSERT_TRUE(models.OpenStoredTask(*low, kModeModify, rig.Run()));
    StrategyDialogModel& model = *models.Model(kHighSale);
    Type(model, {{"edit_price", "3150"}, {"edit_time", ""}});
    model.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"回落时间必须填写！"});
    EXPECT_FLOAT_EQ(low->salePrice, 3100);
    EXPECT_EQ(low->crossTime, 4);
    EXPECT_TRUE(model.IsOpen());
}

TEST_F(BandAlertStepDialogTest, TheAlertListIsLookedUpAfterTheTaskIsAdded) {
    // Not there: the task stands, the warning is shown, the dialog closes.
    alerts.list.SetClosed();
    StrategyDialogModel& buy = Open(kAlertBuy);
    Type(buy, {{"edit_amount", "1"}});
    buy.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"请检查通达信行情软件的预警功能是否打开"});
    EXPECT_EQ(rig.tasks.size(), 1u);
    // Column 1 of the new row holds the strategy name.
    EXPECT_EQ(rig.monitorGrid.Cell(1, 1), "预警买入");
    EXPECT_FALSE(buy.IsOpen());

    // There (even with no rows): no message.
    rig.prompter.Clear();
    // An open list with no rows counts as present.
    alerts.list.SetRows({});
    StrategyDialogModel& sale = Open(kAlertSale);
    Type(sale, {{"edit_amount", "1"}});
    sale.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty());
    EXPECT_EQ(rig.tasks.size(), 2u);
}

TEST_F(BandAlertStepDialogTest, AlertDialogsPickedItemsAndClearFormKeepTheFloatAndLimits) {
    rig.PutQuote("cu1209", 3000);
    // A picked item "name|code" splits: the code after "|" becomes the contract and the name goes
    // to lbl_stname.
    StrategyDialogModel& model = Open(kAlertSale, "沪铜1209|cu1209");
    EXPECT_EQ(model.currentCode(), "cu1209");
    EXPECT_EQ(model.Text("lbl_stname"), "沪铜1209");
    Type(model, {{"edit_floatPrice", "3"}, {"edit_amount", "2"}});
    model.Ok();
    ASSERT_EQ(rig.tasks.size(), 1u);
    EXPECT_EQ(rig.tasks[0]->code, "cu1209");  // the code after "|", never the item
    EXPECT_EQ(rig.tasks[0]->name, "沪铜1209");
    // After OK the alert dialog's ClearForm keeps the float difference and the limit labels but
    // empties the last price, the lots and the contract.
    EXPECT_EQ(model.Text("edit_floatPrice"), "3");
    EXPECT_EQ(model.Text("lbl_sztPrice"), "3200.00");
    EXPECT_EQ(model.Text("lbl_sdtprice"), "2800.00");
    EXPECT_EQ(model.Text("lbl_spprice"), "");
    EXPECT_EQ(model.Text("edit_amount"), "");
    EXPECT_EQ(model.Text("ccb_code"), "");
    // The next contract replaces the float difference by its default.
    Open(kAlertSale, "ag1212");
    EXPECT_EQ(model.Text("edit_floatPrice"), "2.00");
}

TEST_F(BandAlertStepDialogTest, AlertSaleCancelKeepsTheSubscriptionAndAlertBuyCancelGivesItBack) {
    // Leaving the contract subscribes the dialog under "100000".
    StrategyDialogModel& sale = Open(kAlertSale, "ag1212");
    EXPECT_TRUE(rig.proxy.IsSubscriber("ag1212", "100000"));
    // Alert sale's cancel forgets its subscribed code but leaves the proxy subscription standing.
    sale.Cancel();
    EXPECT_TRUE(rig.proxy.IsSubscriber("ag1212", "100000"));
    EXPECT_EQ(sale.subscribedCode(), "");
    EXPECT_FALSE(sale.IsOpen());

    StrategyDialogModel& buy = Open(kAlertBuy, "cu1209");
    EXPECT_TRUE(rig.proxy.IsSubscriber("cu1209", "100000"));
    // Alert buy's cancel gives the subscription back.
    buy.Cancel();
    EXPECT_FALSE(rig.proxy.IsSubscriber("cu1209", "100000"));
}

TEST_F(BandAlertStepDialogTest, TheDirectionSwitchRelabelsTheStepLines) {
    StrategyDialogModel& buy = Open(kSteppedBuy);
    const auto labels = [&](const char* giveBack) {
        return std::make_pair(buy.Text("lbl_interval"), buy.Text(giveBack));
    };
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(buy.Text("cb_compare"), "向下");
    EXPECT_EQ(labels("lbl_popup"), Pair("每跌", "当价格向上反弹超过起始价"));
    // Select and Change both relabel; only the exact text "向上" gives the rising pair.
    buy.SetText("cb_compare", "向上");
    buy.Select("cb_compare");
    EXPECT_EQ(labels("lbl_popup"), Pair("每涨", "当价格向下回落超过起始价"));
    buy.SetText("cb_compare", "向下");
    buy.Change("cb_compare");
    EXPECT_EQ(labels("lbl_popup"), Pair("每跌", "当价格向上反弹超过起始价"));
    buy.SetText("cb_compare", "向上");
    buy.Change("cb_compare");
    buy.SetText("cb_compare", "向");  // typed: anything but "向上" gives the 每跌 pair
    buy.Change("cb_compare");
    EXPECT_EQ(labels("lbl_popup"), Pair("每跌", "当价格向上反弹超过起始价"));
    // Cancel's ClearForm puts the buy direction back to "向下" and its labels with it.
    buy.Cancel();
    EXPECT_EQ(labels("lbl_popup"), Pair("每跌", "当价格向上反弹超过起始价"));

    // The sale dialog says "价格" as designed and "股价" after a reset.
    StrategyDialogModel& sale = *models.Model(kSteppedSale);
    EXPECT_EQ(sale.Text("cb_compare"), "向上");
    EXPECT_EQ(sale.Text("lbl_interval"), "每涨");
    EXPECT_EQ(sale.Text("lbl_fallback"), "当价格向下回落超过起始价");
    Open(kSteppedSale);
    sale.SetText("cb_compare", "向下");
    sale.Change("cb_compare");
    EXPECT_EQ(sale.Text("lbl_interval"), "每跌");
    EXPECT_EQ(sale.Text("lbl_fallback"), "当价格向上反弹超过起始价");
    sale.Cancel();
    EXPECT_EQ(sale.Text("cb_compare"), "向上");
    EXPECT_EQ(sale.Text("lbl_interval"), "每涨");
    // After a reset the give-back line reads "股价" where the designed text said "价格"; the direction
    // and step label return to their defaults.
    EXPECT_EQ(sale.Text("lbl_fallback"), "当股价向下回落超过起始价");
}

TEST_F(BandAlertStepDialogTest, ClearFormResetsEachKindsBoxes) {
    StrategyDialogModel& low = Open(kHighSale);
    Type(low, {{"edit_price", "3100"}, {"edit_fallback", "5"}, {"edit_time", "7"}, {"edit_amount", "1"}});
    // Clicking rb_type2 unchecks rb_type1 in the same group.
    low.Click("rb_type2");
    EXPECT_FALSE(low.Checked("rb_type1"));
    low.Cancel();
    EXPECT_EQ(low.Text("edit_price"), "");
    EXPECT_EQ(low.Text("edit_fallback"), "");
    // edit_time resets to "0", not to empty; unlike the alert dialogs, the high-sale dialog's
    // float box is emptied.
    EXPECT_EQ(low.Text("edit_time"), "0");
    EXPECT_EQ(low.Text("edit_floatPrice"), "");
    EXPECT_EQ(low.Text("edit_amount"), "");
    EXPECT_TRUE(low.Checked("rb_type1"));
    EXPECT_FALSE(low.Checked("rb_type2"));

    StrategyDialogModel& step = Open(kSteppedBuy);
    Type(step, {{"edit_buyPrice", "2900"}, {"edit_intervalPrice", "1"}, {"edit_intervalAmount", "1"},
                {"edit_popback", "1"}, {"edit_amount", "1"}});
    step.Click("rb_buyNone");
    step.Cancel();
    for (const char* box : {"edit_buyPrice", "edit_intervalPrice", "edit_intervalAmount", "edit_popback",
                            "edit_amount", "edit_floatPrice"})
        EXPECT_EQ(step.Text(box), "") << box;
    // The stepped buy's policy radio goes back to rb_buyAll.
    EXPECT_TRUE(step.Checked("rb_buyAll"));
    EXPECT_FALSE(step.Checked("rb_buyNone"));
}

// Every one of these kinds opens for both new and stored tasks, with the strategy name as caption,
// btn_ok as the OK button and three help lines.
TEST_F(BandAlertStepDialogTest, TheCatalogOpensTheseKindsForNewAndStoredTasks) {
    for (int kind : {kLowBuy, kHighSale, kAlertBuy, kAlertSale, kSteppedBuy, kSteppedSale}) {
        SCOPED_TRACE(kind);
        const StrategyDialogLayout& form = *FindDialogLayout(kind);
        EXPECT_TRUE(form.opensForNewTask);
        EXPECT_TRUE(form.opensForStoredTask);
        EXPECT_EQ(form.caption, StrategyName(kind));
        EXPECT_EQ(form.okButton, "btn_ok");
        EXPECT_EQ(form.helpLines.size(), 3u);
    }
    EXPECT_EQ(FindDialogLayout(kLowBuy)->className, "TLimitBuyForm");
    EXPECT_EQ(FindDialogLayout(kHighSale)->className, "TLimitSaleForm");
    EXPECT_EQ(FindDialogLayout(kAlertBuy)->className, "TIndexBuyForm");
    EXPECT_EQ(FindDialogLayout(kAlertSale)->className, "TIndexSaleForm");
    EXPECT_EQ(FindDialogLayout(kSteppedBuy)->className, "TStepBuyForm");
    EXPECT_EQ(FindDialogLayout(kSteppedSale)->className, "TStepSaleForm");
    // What each kind is handed differs: the alert sale gets the submitted extras, the stepped sale
    // nothing beyond the common run.
    EXPECT_EQ(FindDialogLayout(kAlertSale)->handed, HandedExtras::kSubmitted);
    EXPECT_EQ(FindDialogLayout(kSteppedSale)->handed, HandedExtras::kNothing);
}

}  // namespace
}  // namespace lingchuan
