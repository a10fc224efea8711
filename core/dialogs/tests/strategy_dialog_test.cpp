// The shared strategy dialog, on a small member of its own: a fixed-price
// buy with one price box. The members' own tables are tested beside.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/strategy_dialog_model.h"
#include "core/files/file_io.h"
#include "core/files/id_sequence.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/kiv_products.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/tasks/task_grid.h"
#include "core/testing/dialog_rig.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::DialogRig;

// Builds a fixed-price buy layout on top of the shared contract controls. It has one price box
// that uses the price key filter and the 元 unit, plus the float spread, amount and prerequisite
// controls. Each check names the box and the label its message uses. Each field binds a box to a
// TQelData member through a conversion; the price field also carries the price preset.
StrategyDialogLayout TestLayout() {
    StrategyDialogLayout form;
    form.className = "TTestForm";
    form.caption = "定价买入";
    form.kind = kFixedPriceBuy;
    form.controls = ContractControls();
    form.controls.push_back(EditControl("edit_price", "买入价格", KeyFilter::kPrice).Unit("元"));
    form.controls.push_back(FloatPriceControl());
    form.controls.push_back(AmountControl("买入数量"));
    form.controls.push_back(PreTaskControl());
    form.checks = {RequiredCheck("edit_price", "买入价格"), PriceTextCheck("edit_price", "买入价格"),
                   PriceWindowCheck("edit_price", "买入价格"), RequiredCheck("edit_floatPrice", "浮动价差"),
                   LotsCheck("买入数量")};
    form.fields = {
        BindField("edit_price", Conversion::kStrictFloat, {&TQelData::buyPrice}, Preset::kPrice),
        BindField("edit_amount", Conversion::kStrictInt, {&TQelData::amount}),
        BindField("edit_floatPrice", Conversion::kFloat, {&TQelData::floatPrice}),
    };
    return form;
}

// Stands in for the dialog window: it counts state changes and closes and keeps every focus
// request in order, so the tests can see where the model moved the focus without any UI.
class RecordingView final : public StrategyDialogView {
public:
    void StateChanged() override { ++changes; }
    void FocusControl(const std::string& name) override { focus.push_back(name); }
    void CloseDialog() override { ++closes; }
    int changes = 0;
    int closes = 0;
    std::vector<std::string> focus;
};

class StrategyDialogTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the rig exists before the model takes its
    // services. The view is attached here, before any test opens the dialog.
    StrategyDialogTest() : model(TestLayout(), rig.Services()) { model.SetView(&view); }

    // Setting the text alone does not choose a contract; LeaveContract runs the handler that
    // parses the text, looks up the name, subscribes and fetches the quote.
    void ChooseContract(const std::string& text) {
        model.SetText("ccb_code", text);
        model.LeaveContract();
    }
    // A new task filled with valid values, up to OK.
    void FillNew(const std::string& code = "cu1209", const std::string& price = "3000") {
        ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
        ChooseContract(code);
        model.SetText("edit_price", price);
        model.SetText("edit_amount", "2");
    }
    // The id generator's sequence number; 0 shows that no id has been drawn, which the failing OK
    // cases rely on.
    int Sequence() { return GetGID().seq; }

    DialogRig rig;
    RecordingView view;
    StrategyDialogModel model;
};

// Traces a full new task from choosing the contract through OK. The quote fills the limit boxes,
// the float box gets two ticks of the product, and OK stores the task, adds its monitoring row and
// switches tabs.
TEST_F(StrategyDialogTest, NewTaskBecomesAnActiveTaskWithAMonitoringRow) {
    rig.PutQuote("cu1209", 3010);
    FillNew();
    EXPECT_EQ(model.Text("lbl_stname"), "沪铜");
    EXPECT_EQ(model.Text("edit_floatPrice"), "20.00");  // 2 ticks of 10
    EXPECT_EQ(model.Text("lbl_spprice"), "3010.00");
    EXPECT_EQ(model.Text("lbl_sdtprice"), "2800.00");
    EXPECT_EQ(model.Text("lbl_spname"), "沪铜");
    model.SetText("ccb_type", "沪铜|cu");

    model.Ok();

    // No entry at all means OK raised neither a message nor a question.
    EXPECT_TRUE(rig.prompter.entries().empty());
    ASSERT_EQ(rig.tasks.size(), 1u);
    const TQelData& task = *rig.tasks[0];
    // This is the first id the generator draws in the test, since no OK has drawn one before.
    EXPECT_EQ(task.id, "20260310001");
    EXPECT_EQ(task.kind, kFixedPriceBuy);
    EXPECT_EQ(task.code, "cu1209");
    EXPECT_EQ(task.name, "沪铜");
    EXPECT_EQ(task.productText, "沪铜|cu");
    EXPECT_FLOAT_EQ(task.buyPrice, 3000);
    EXPECT_EQ(task.amount, 2);
    EXPECT_FLOAT_EQ(task.floatPrice, 20);
    EXPECT_EQ(task.status, kStatusActive);
    // The monitoring row holds id, caption, code, name, amount, an empty column and the task's
    // description.
    EXPECT_EQ(rig.monitorGrid.Row(1), (std::vector<std::string>{"20260310001", "定价买入", "cu1209", "沪铜", "2", "",
                                                               DescribeTask(task)}));
    EXPECT_TRUE(rig.pageControl.TabVisible(kTabMonitoring));
    EXPECT_FALSE(rig.pageControl.TabVisible(kTabMyContracts));
    // The contract of the new task is added to the front of the my-contract list.
    EXPECT_EQ(rig.myWatch->IndexOfCode("cu1209"), 0);
    // Cleared and closed; the subscription stays for the task.
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(model.Text("ccb_code"), "");
    EXPECT_EQ(model.Text("edit_price"), "");
    EXPECT_EQ(model.Text("lbl_spprice"), "");
    EXPECT_EQ(model.currentCode(), "");
    EXPECT_EQ(model.subscribedCode(), "");
    // The dialog drops its own subscription, but subscriber "100000" keeps cu1209 subscribed for
    // the task.
    EXPECT_TRUE(rig.proxy.IsSubscriber("cu1209", "100000"));
    EXPECT_EQ(model.Text("edit_floatPrice"), "20.00");  // this member keeps its float box
}

// Each case opens a new task, fills the boxes and presses OK. It expects exactly one message, the
// expected focus, the dialog still open, no task, no row and no id drawn. Cancel at the end of
// each case resets the dialog for the next one.
TEST_F(StrategyDialogTest, EveryCheckShowsItsMessageMovesTheFocusAndChangesNothing) {
    struct Case {
        const char* name;
        std::string code, price, floatPrice, amount;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"no contract", "", "3000", "20", "1", "合约代码必须选择！", "ccb_code"},
        {"no price", "cu1209", " ", "20", "1", "买入价格必须填写！", "edit_price"},
        {"four decimals", "cu1209", "3000.1234", "20", "1", "买入价格小数点位数不能超过三位！", ""},
        {"six digits", "cu1209", "300000", "20", "1", "买入价格范围必须在0-100000之间！", ""},
        {"above the limit", "cu1209", "3300", "20", "1", "买入价格超过交易价格范围！", "edit_price"},
        {"below the limit", "cu1209", "2700", "20", "1", "买入价格超过交易价格范围！", "edit_price"},
        {"no float", "cu1209", "3000", "", "1", "浮动价差必须填写！", "edit_floatPrice"},
        {"no lots", "cu1209", "3000", "20", "", "买入数量必须填写！", "edit_amount"},
        {"separator in the code", "cu,1209", "3000", "20", "1", "合约代码不能包含“,”“;”“:”“|”“=”或换行！", "ccb_code"},
    };
    rig.PutQuote("cu1209", 3010);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.prompter.Clear();
        ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
        if (!c.code.empty()) ChooseContract(c.code);
        model.SetText("edit_price", c.price);
        model.SetText("edit_floatPrice", c.floatPrice);
        model.SetText("edit_amount", c.amount);
        view.focus.clear();

        model.Ok();

        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{c.message});
        // An empty expected focus means the view received no focus request at all.
        EXPECT_EQ(view.focus, std::string(c.focus).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.focus});
        EXPECT_TRUE(model.IsOpen());
        EXPECT_EQ(model.Text("edit_price"), c.price);  // the dialog keeps what was typed
        EXPECT_TRUE(rig.tasks.empty());
        EXPECT_EQ(DialogRig::UsedRows(rig.monitorGrid), 0);
        EXPECT_EQ(Sequence(), 0);
        model.Cancel();
    }
}

TEST_F(StrategyDialogTest, RangeCheckOnlyWithCheckPriceAndInsideTheDay) {
    rig.PutQuote("cu1209", 3010);
    // With checkPrice "0" no range check runs, so 9000, far above the 3200 limit, is accepted.
    rig.config.trans.checkPrice = "0";
    FillNew("cu1209", "9000");
    model.Ok();
    EXPECT_EQ(rig.tasks.size(), 1u);

    rig.config.trans.checkPrice = "1";
    // The clock is set to 09:15; the test comment gives 09:30 as the time before which every price
    // passes.
    rig.clock.clock.Set(2026, 3, 10, 9, 15);  // before 09:30 every price passes
    FillNew("cu1209", "9000");
    model.Ok();
    EXPECT_EQ(rig.tasks.size(), 2u);
    EXPECT_TRUE(rig.prompter.entries().empty());
}

// Each case fills the dialog for cu1209 and then switches to ag1212 before OK, so only ag1212's
// limits, if it has any, may judge the price.
TEST_F(StrategyDialogTest, RangeCheckJudgesTheCurrentContractOnly) {
    // cu1209 is quoted (limits 2800-3200); the trader then types ag1212,
    // first while it has no quote, then once it has one (limits 4800-5200).
    struct Case {
        const char* name;
        bool agQuoted;
        const char* price;
        bool accepted;
    };
    const Case cases[] = {
        {"no quote of ag1212: no limits to judge by", false, "5000", true},
        {"no quote of ag1212, a price inside cu1209's limits", false, "3100", true},
        {"ag1212's own limits, inside", true, "5000", true},
        {"ag1212's own limits, outside", true, "3100", false},
    };
    rig.config.trans.checkPrice = "1";
    rig.PutQuote("cu1209", 3010);
    size_t tasks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rig persists across cases, so once ag1212 is quoted in the third case it stays
        // quoted in the fourth.
        if (c.agQuoted) rig.PutQuote("ag1212", 5000, 4800, 5200);
        rig.prompter.Clear();
        FillNew("cu1209", c.price);
        // cu1209's limits show before the switch; after it they must be gone, otherwise 3100 would
        // be judged by a contract that is no longer chosen.
        ASSERT_EQ(model.Text("lbl_sdtprice"), "2800.00");
        ChooseContract("ag1212");
        EXPECT_EQ(model.Text("lbl_spcode"), c.agQuoted ? "ag1212" : "");
        EXPECT_EQ(model.Text("lbl_sdtprice"), c.agQuoted ? "4800.00" : "");
        EXPECT_EQ(model.Text("lbl_sztPrice"), c.agQuoted ? "5200.00" : "");
        model.Ok();
        if (c.accepted) {
            EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
            ASSERT_EQ(rig.tasks.size(), ++tasks);
            EXPECT_EQ(rig.tasks.back()->code, "ag1212");
        } else {
            EXPECT_EQ(rig.prompter.lastMessage(), "买入价格超过交易价格范围！");
            EXPECT_EQ(rig.tasks.size(), tasks);
            // A refused OK leaves the dialog open, so it is cancelled before the next case opens
            // it again.
            model.Cancel();
        }
    }
}

TEST_F(StrategyDialogTest, ZeroLimitsInTheQuoteRefuseNoPrice) {
    rig.config.trans.checkPrice = "1";
    // A quote whose limits are both zero shows 0.00 in the limit boxes, but the range check then
    // refuses nothing.
    rig.PutQuote("cu1209", 3010, 0, 0);
    FillNew("cu1209", "3000");
    EXPECT_EQ(model.Text("lbl_sdtprice"), "0.00");
    EXPECT_EQ(model.Text("lbl_sztPrice"), "0.00");
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_EQ(rig.tasks.size(), 1u);
}

// Ten tasks are monitored, each on its own contract from ag1210 to ag1219, so the limit is full.
TEST_F(StrategyDialogTest, TheTenContractLimitRefusesAnEleventhContractOnly) {
    for (int i = 0; i < 10; ++i)
        rig.AddMonitoredTask(kFixedPriceBuy, "2026031090" + std::to_string(i), "ag12" + std::to_string(10 + i));
    FillNew("cu1209");
    model.Ok();
    // cu1209 would be an eleventh contract, so OK is refused, and this check moves no focus.
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"同时监控合约个数不能超过10个！"});
    EXPECT_TRUE(view.focus.empty());
    EXPECT_EQ(rig.tasks.size(), 10u);
    model.Cancel();

    // ag1215 is already among the ten monitored contracts, so the limit, which counts contracts
    // rather than tasks, lets the task through.
    FillNew("ag1215");
    model.Ok();
    EXPECT_EQ(rig.tasks.size(), 11u);
    // The header is row 0 and the ten earlier tasks fill rows 1 to 10, so the new task lands in
    // row 11.
    EXPECT_EQ(rig.monitorGrid.Cell(11, 2), "ag1215");
}

TEST_F(StrategyDialogTest, SubmitPromptNoKeepsTheDialogFilledAndYesSaves) {
    rig.config.trans.submitPrompt = "1";
    // The first OK gets No and the second gets Yes.
    rig.prompter.QueueAnswers({false, true});
    FillNew();
    model.Ok();
    ASSERT_EQ(rig.prompter.entries().size(), 1u);
    EXPECT_TRUE(rig.prompter.entries()[0].question);
    EXPECT_EQ(rig.prompter.entries()[0].text, "确定要提交吗？");
    EXPECT_EQ(rig.prompter.entries()[0].caption, "提示");
    EXPECT_TRUE(model.IsOpen());
    EXPECT_EQ(model.Text("edit_price"), "3000");
    EXPECT_TRUE(rig.tasks.empty());
    // Answering No draws no id and keeps everything that was typed.
    EXPECT_EQ(Sequence(), 0);

    model.Ok();
    EXPECT_EQ(rig.tasks.size(), 1u);
    EXPECT_FALSE(model.IsOpen());

    // Any other value asks nothing.
    rig.config.trans.submitPrompt = "0";
    rig.prompter.Clear();
    FillNew();
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty());
    EXPECT_EQ(rig.tasks.size(), 2u);
}

TEST_F(StrategyDialogTest, AnAnswerThatComesLaterFindsTheDialogAsItWas) {
    rig.config.trans.submitPrompt = "1";
    // Answers are held back, so the question stays open after Ok returns.
    rig.prompter.HoldAnswers(true);
    FillNew();
    model.Ok();
    ASSERT_TRUE(rig.prompter.HasPendingQuestion());
    EXPECT_TRUE(model.Busy());
    // While Busy, a second Ok neither asks again nor saves, and Cancel does not close the dialog.
    model.Ok();      // ignored while the question is open
    model.Cancel();  // the same
    EXPECT_EQ(rig.prompter.entries().size(), 1u);
    EXPECT_TRUE(model.IsOpen());

    // Answering later finishes the pending OK as if the answer had come at once: the task is saved
    // and the dialog closes.
    rig.prompter.AnswerPending(true);
    EXPECT_FALSE(model.Busy());
    EXPECT_EQ(rig.tasks.size(), 1u);
    EXPECT_FALSE(model.IsOpen());
}

TEST_F(StrategyDialogTest, ATextThatIsNoNumberEndsOkWithNothingChangedAndNoIdDrawn) {
    rig.config.trans.checkPrice = "0";
    // The price key filter lets several points through, so "1.2.3" can reach OK and is only
    // refused when converted.
    FillNew("cu1209", "1.2.3");
    model.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"“1.2.3”不是有效的数字"});
    EXPECT_TRUE(rig.tasks.empty());
    EXPECT_EQ(DialogRig::UsedRows(rig.monitorGrid), 0);
    EXPECT_EQ(Sequence(), 0);
    EXPECT_TRUE(model.IsOpen());

    // Nor does it change a stored task.
    model.Cancel();
    // The stored task starts with an amount of 3 and a price of 3000.
    const TQelDataPtr stored = rig.AddMonitoredTask(kFixedPriceBuy, "20260310900", "cu1209", 3);
    stored->buyPrice = 3000;
    ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), kModeModify, *stored));
    model.SetText("edit_price", "3050");
    // The price 3050 would convert but the amount does not; since the stored price stays 3000, no
    // field is written unless every field converts.
    model.SetText("edit_amount", "4x");
    model.Ok();
    EXPECT_EQ(rig.prompter.lastMessage(), "“4x”不是有效的整数");
    EXPECT_FLOAT_EQ(stored->buyPrice, 3000);
    EXPECT_EQ(stored->amount, 3);

    // A number too large for the task's field is no number either.
    model.SetText("edit_amount", "1");
    // 1e39 is beyond the range of a float, so the float spread conversion refuses it as no number.
    model.SetText("edit_floatPrice", "1e39");
    model.Ok();
    EXPECT_EQ(rig.prompter.lastMessage(), "“1e39”不是有效的数字");
    EXPECT_FLOAT_EQ(stored->buyPrice, 3000);
}

TEST_F(StrategyDialogTest, ModifyRewritesTheTaskInItsOwnRow) {
    rig.AddMonitoredTask(kFixedPriceBuy, "20260310900", "ag1212");
    const TQelDataPtr stored = rig.AddMonitoredTask(kFixedPriceBuy, "20260310901", "cu1209", 3);
    stored->buyPrice = 3000;
    // Mode is set to 1 so the test can show that a modify resets it to 0.
    stored->mode = 1;  // the side the engine saw first: forgotten at the change
    ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), kModeModify, *stored));
    // The stored price is shown with three decimals, while the float box shows two.
    EXPECT_EQ(model.Text("edit_price"), "3000.000");
    EXPECT_EQ(model.Text("edit_amount"), "3");
    EXPECT_EQ(model.Text("ccb_code"), "cu1209");
    EXPECT_EQ(model.Text("lbl_stname"), "沪铜");  // the product name of the code
    EXPECT_EQ(model.Text("ccb_type"), "沪铜|cu");
    EXPECT_EQ(model.currentCode(), "cu1209");
    EXPECT_EQ(model.Text("edit_floatPrice"), "20.00");
    // The trans store's bytes are taken before OK so the test can show that a modify leaves the
    // store file as it was.
    const std::string storeBefore = ReadFileToString(rig.transStore->fileName());

    model.SetText("edit_price", "3100");
    model.Ok();

    ASSERT_EQ(rig.tasks.size(), 2u);
    EXPECT_EQ(rig.tasks[1], stored);
    EXPECT_EQ(stored->id, "20260310901");
    EXPECT_FLOAT_EQ(stored->buyPrice, 3100);
    EXPECT_EQ(stored->mode, 0);
    // The modified task was added second, so it stays in row 2 with its own id; no new row is
    // used.
    EXPECT_EQ(rig.monitorGrid.Cell(2, 0), "20260310901");
    EXPECT_EQ(rig.monitorGrid.Cell(2, 6), DescribeTask(*stored));
    EXPECT_EQ(DialogRig::UsedRows(rig.monitorGrid), 2);
    EXPECT_EQ(Sequence(), 0);
    EXPECT_EQ(ReadFileToString(rig.transStore->fileName()), storeBefore);
    // After OK, mode and task id are cleared, so the next opening starts as a new task.
    EXPECT_EQ(model.mode(), "");
    EXPECT_EQ(model.taskId(), "");
}

// Re-monitoring moves the task from the cancelled grid and cancelled store to monitoring. The
// entries below it move up, and the session list keeps the same task object.
TEST_F(StrategyDialogTest, RemonitoringMovesTheTaskFromTheCancelledGridAndStore) {
    rig.AddMonitoredTask(kFixedPriceBuy, "20260310800", "ag1212");
    rig.AddCancelledTask(kFixedPriceBuy, "20260310900", "ag1213");
    const TQelDataPtr cancelled = rig.AddCancelledTask(kFixedPriceBuy, "20260310901", "cu1209", 3);
    rig.AddCancelledTask(kFixedPriceBuy, "20260310902", "ag1214");
    cancelled->buyPrice = 3000;
    ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), kModeRemonitoring, *cancelled));
    model.Ok();

    EXPECT_EQ(cancelled->status, kStatusActive);
    EXPECT_EQ(rig.tasks.size(), 4u);  // not appended again
    EXPECT_EQ(rig.monitorGrid.Cell(2, 0), "20260310901");
    EXPECT_EQ(rig.cancelGrid.Cell(1, 0), "20260310900");
    EXPECT_EQ(rig.cancelGrid.Cell(2, 0), "20260310902");  // moved up
    EXPECT_EQ(DialogRig::UsedRows(rig.cancelGrid), 2);
    // Rereading the cancelled store from its file shows what OK actually wrote: the two other
    // cancelled tasks, in their order.
    TTransRecord reread(-1, rig.cancelStore->fileName());
    ASSERT_EQ(reread.tasks().size(), 2u);
    EXPECT_EQ(reread.tasks()[0]->id, "20260310900");
    EXPECT_EQ(reread.tasks()[1]->id, "20260310902");
    EXPECT_EQ(Sequence(), 0);
}

// A re-monitoring OK writes only a task that is still cancelled: never a
// second monitoring row for a task monitored or sent meanwhile.
TEST_F(StrategyDialogTest, ARemonitoringOkWritesOnlyATaskThatIsStillCancelled) {
    const struct {
        const char* name;
        int statusMeanwhile;
        bool monitoredRow;
    } cases[] = {
        {"monitored again meanwhile", kStatusActive, true},
        {"sent meanwhile", kStatusSubmitted, false},
        {"forced open on a monitored task", kStatusActive, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty lists; SetRowCount(1) leaves only the header row in each
        // grid.
        rig.tasks.clear();
        rig.monitorGrid.SetRowCount(1);
        rig.cancelGrid.SetRowCount(1);
        rig.prompter.Clear();
        const TQelDataPtr task = rig.AddCancelledTask(kFixedPriceBuy, "20260310901", "cu1209", 3);
        task->buyPrice = 3000;
        ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), kModeRemonitoring, *task));
        // The status changes after the dialog opened, as it would if the task were handled
        // elsewhere while the dialog stayed open.
        task->status = c.statusMeanwhile;
        // When a monitoring row is appended here, that row must stay the only one; OK may not add
        // a second.
        if (c.monitoredRow) AppendTaskRow(rig.monitorGrid, *task);
        model.SetText("edit_price", "3100");
        model.Ok();
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{std::string(kTaskNotCancelledMessage)});
        EXPECT_EQ(DialogRig::UsedRows(rig.monitorGrid), c.monitoredRow ? 1 : 0);
        // The refused OK leaves the stored price at 3000 instead of the 3100 that was typed.
        EXPECT_FLOAT_EQ(task->buyPrice, 3000);
        model.Cancel();
    }
}

TEST_F(StrategyDialogTest, ATaskThatLeftTheGridWhileTheDialogWasOpenIsNotWritten) {
    const TQelDataPtr stored = rig.AddMonitoredTask(kFixedPriceBuy, "20260310901", "cu1209", 3);
    ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), kModeModify, *stored));
    model.SetText("edit_price", "3100");
    // The row is deleted while the dialog is open, so at OK the task is no longer in the
    // monitoring grid.
    DeleteGridRow(rig.monitorGrid, 1);  // it fired meanwhile
    model.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{std::string(kTaskLeftMonitoringMessage)});
    EXPECT_EQ(DialogRig::UsedRows(rig.monitorGrid), 0);
    // The stored price was never set and stays 0, so nothing the dialog held was written to it.
    EXPECT_FLOAT_EQ(stored->buyPrice, 0);
    model.Cancel();

    // Gone from the session list altogether.
    rig.AddMonitoredTask(kFixedPriceBuy, "20260310902", "cu1209", 3);
    ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), kModeRemonitoring, *rig.tasks[1]));
    // Clearing the session list removes the task the dialog was opened for, and OK reports that it
    // is gone.
    rig.tasks.clear();
    model.Ok();
    EXPECT_EQ(rig.prompter.lastMessage(), std::string(kTaskGoneMessage));
    // The one monitoring row stays as it was.
    EXPECT_EQ(DialogRig::UsedRows(rig.monitorGrid), 1);
}

TEST_F(StrategyDialogTest, PrerequisiteBoxOffersActiveTasksAndShowsTheStoredOne) {
    const TQelDataPtr first = rig.AddMonitoredTask(kFixedPriceBuy, "20260310900", "ag1212");
    const TQelDataPtr done = rig.AddMonitoredTask(kFixedPriceBuy, "20260310901", "ag1213");
    done->status = kStatusSubmitted;
    const TQelDataPtr stored = rig.AddMonitoredTask(kFixedPriceBuy, "20260310902", "cu1209");
    // The stored task names the first task as its prerequisite.
    stored->preTask = first->id;

    ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), kModeModify, *stored));
    // Only the first task is offered: the submitted one is left out, and so is the task being
    // edited.
    EXPECT_EQ(model.Control("ccb_preTask").items, std::vector<std::string>{"20260310900|任务20260310900"});
    EXPECT_EQ(model.Text("ccb_preTask"), "20260310900|任务20260310900");
    model.SetText("edit_price", "3000");
    model.Ok();
    EXPECT_EQ(stored->preTask, "20260310900");

    // A prerequisite no longer in the list leaves the box empty, and OK
    // clears the task's prerequisite.
    stored->preTask = "20260310777";
    ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), kModeModify, *stored));
    EXPECT_EQ(model.Text("ccb_preTask"), "");
    model.SetText("edit_price", "3000");
    model.Ok();
    EXPECT_EQ(stored->preTask, "");

    // A new task offers every active task.
    FillNew();
    // A new task has no task of its own to leave out, so both active tasks are offered.
    EXPECT_EQ(model.Control("ccb_preTask").items.size(), 2u);
    model.SetText("ccb_preTask", "20260310902|任务20260310902");
    model.Ok();
    EXPECT_EQ(rig.tasks.back()->preTask, "20260310902");
}

TEST_F(StrategyDialogTest, ContractChoiceParsesTypedCodesAndPickedItems) {
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    // A Zhengzhou code typed in lower case is taken in upper case.
    ChooseContract("sr209");
    EXPECT_EQ(model.currentCode(), "SR209");
    EXPECT_EQ(model.Text("lbl_stname"), "白糖");
    EXPECT_EQ(model.Text("edit_floatPrice"), "2.00");
    // A product the table lacks gets an empty name.
    ChooseContract("zz1209");
    EXPECT_EQ(model.Text("lbl_stname"), "");
    // A picked item: the name before the bar, the code after it.
    ChooseContract("我的铜|cu1209");
    EXPECT_EQ(model.currentCode(), "cu1209");
    EXPECT_EQ(model.Text("lbl_stname"), "我的铜");
    EXPECT_EQ(model.Text("edit_floatPrice"), "20.00");
    // Picking the contract already subscribed changes nothing.
    model.SetText("edit_floatPrice", "5");
    rig.md.ClearCalls();
    // The same code under another name counts as already chosen: the name, the float box and the
    // market data calls stay as they were.
    ChooseContract("别名|cu1209");
    EXPECT_EQ(model.Text("lbl_stname"), "我的铜");
    EXPECT_EQ(model.Text("edit_floatPrice"), "5");
    EXPECT_TRUE(rig.md.calls().empty());
    // An empty box does nothing.
    ChooseContract("");
    // Leaving an empty box keeps the contract chosen before.
    EXPECT_EQ(model.currentCode(), "cu1209");
    // The typed code of a Zhengzhou contract ends up in the task in upper case.
    ChooseContract("sr209");
    model.SetText("edit_price", "5000");
    model.SetText("edit_amount", "1");
    rig.config.trans.checkPrice = "0";
    model.Ok();
    ASSERT_EQ(rig.tasks.size(), 1u);
    EXPECT_EQ(rig.tasks[0]->code, "SR209");
    EXPECT_EQ(rig.monitorGrid.Cell(1, 2), "SR209");
}

TEST_F(StrategyDialogTest, AStoredTasksProductIsFoundInTheListByItsProductCode) {
    // The built-in label table says "螺纹|rb" and "|ag"; the list holds
    // "螺纹钢|rb" and "白银|ag". A drop-down list shows only its own items,
    // so the item is found by the product code.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<products>\r\n"
        "<product code=\"rb\" name=\"螺纹钢\" market=\"1\" period=\"1\"><priceTick>1</priceTick></product>\r\n"
        "<product code=\"ag\" name=\"白银\" market=\"1\" period=\"1\"><priceTick>1</priceTick></product>\r\n"
        "<product code=\"SR\" name=\"白糖\" market=\"3\" period=\"3\"><priceTick>1</priceTick></product>\r\n"
        "</products>\r\n";
    // Replaces the product table with one whose names differ from the built-in labels, so the item
    // can only be matched through the product code.
    SetProductsForTesting(std::make_unique<TKivProducts>(TKivProducts::FromXml(ToGbk(xml))));
    struct Case {
        const char* code;
        std::string_view mode;
        const char* item;
    };
    for (const Case& c : {Case{"rb2510", kModeModify, "螺纹钢|rb"}, Case{"ag2512", kModeModify, "白银|ag"},
                          Case{"rb2510", kModeRemonitoring, "螺纹钢|rb"}, Case{"ag2512", kModeRemonitoring, "白银|ag"},
                          Case{"SR509", kModeModify, "白糖|SR"}}) {
        SCOPED_TRACE(std::string(c.code) + " " + std::string(c.mode));
        const TQelDataPtr stored =
            c.mode == kModeModify
                ? rig.AddMonitoredTask(kFixedPriceBuy, std::string("2026031090") + c.code[1], c.code, 1)
                : rig.AddCancelledTask(kFixedPriceBuy, std::string("2026031080") + c.code[1], c.code, 1);
        ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), c.mode, *stored));
        EXPECT_EQ(model.Text("ccb_type"), c.item);
        // The shown text must be one of the list's own items, not a built-in label.
        EXPECT_NE(std::find(model.Control("ccb_type").items.begin(), model.Control("ccb_type").items.end(),
                            model.Text("ccb_type")),
                  model.Control("ccb_type").items.end());
        model.Cancel();
    }
    // Puts back the standard test products, since the product table outlives this test.
    testing::InstallDialogTestProducts();
}

TEST_F(StrategyDialogTest, ChoosingAProductListsItsContractMonths) {
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    // Products are listed as "name|code" in table order.
    EXPECT_EQ(model.Control("ccb_type").items,
              (std::vector<std::string>{"沪铜|cu", "白银|ag", "白糖|SR", "沪深300|IF"}));
    model.SetText("ccb_code", "typed");
    model.SetText("ccb_type", "白银|ag");
    // SelectProduct fills the code box with twelve contract months written as "name|code" plus the
    // month, and clears the typed text.
    model.SelectProduct();
    const std::vector<std::string>& months = model.Control("ccb_code").items;
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front(), "白银|ag2603");
    EXPECT_EQ(model.Text("ccb_code"), "");
    EXPECT_EQ(model.currentCode(), "");  // nothing else changes
}

// Entries stored as "code|name" are offered in the code box the other way round, as "name|code".
TEST_F(StrategyDialogTest, TheMyContractListFillsTheCodeBox) {
    rig.myWatch->Add("ag1212", "白银1212");
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    EXPECT_EQ(model.Control("ccb_code").items, std::vector<std::string>{"白银1212|ag1212"});
}

// Traces the quote worker. A first miss subscribes and waits 2000 once; the tick that arrives
// during the wait is then shown.
TEST_F(StrategyDialogTest, QuoteWorkerWaitsOnceAfterAMissAndShowsTheSecondAnswer) {
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    // The first request finds nothing and subscribes; the tick comes in
    // during the wait.
    rig.pump.pump.RunInsideNextWait([&] {
        EXPECT_EQ(rig.md.calls(), std::vector<std::string>{"Subscribe(cu1209)"});
        rig.PutQuote("cu1209", 3010);
    });
    ChooseContract("cu1209");
    EXPECT_EQ(rig.pump.pump.waits(), std::vector<int>{2000});
    EXPECT_EQ(model.Text("lbl_spcode"), "cu1209");
    EXPECT_EQ(model.Text("lbl_spprice"), "3010.00");
    EXPECT_EQ(model.Text("lbl_spopenprice"), "3000.00");
    EXPECT_EQ(model.Text("lbl_sphighprice"), "3030.00");
    EXPECT_EQ(model.Text("lbl_splowprice"), "2990.00");
    EXPECT_EQ(model.Text("lbl_splastprice"), "2950.00");
    EXPECT_EQ(model.Text("lbl_sprate"), "1.50");
    EXPECT_EQ(model.Text("lbl_sztPrice"), "3200.00");
    EXPECT_EQ(model.Text("lbl_sdtprice"), "2800.00");

    // Cached at once: no wait. A contract without a quote after the wait
    // shows an empty box: the previous contract's figures went at the change.
    rig.PutQuote("ag1212", 5000);
    ChooseContract("ag1212");
    EXPECT_EQ(rig.pump.pump.waits().size(), 1u);
    EXPECT_EQ(model.Text("lbl_spprice"), "5000.00");
    // cu1301 gets no quote even after its wait, so every price box is empty instead of still
    // showing ag1212's figures.
    ChooseContract("cu1301");
    EXPECT_EQ(rig.pump.pump.waits().size(), 2u);
    for (const PriceLabel& label : PriceBoxLabels()) EXPECT_EQ(model.Text(label.name), "") << label.name;
    EXPECT_EQ(model.subscribedCode(), "cu1301");
    // The dialog moved its subscription each time.
    EXPECT_FALSE(rig.proxy.IsSubscriber("cu1209", "100000"));
    EXPECT_FALSE(rig.proxy.IsSubscriber("ag1212", "100000"));
    EXPECT_TRUE(rig.proxy.IsSubscriber("cu1301", "100000"));
}

TEST_F(StrategyDialogTest, AnOlderWorkersAnswerIsIgnored) {
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    // While the worker for cu1209 waits, the user moves on to ag1212, whose
    // quote is there at once; then cu1209's tick arrives.
    rig.pump.pump.RunInsideNextWait([&] {
        rig.PutQuote("ag1212", 5000);
        ChooseContract("ag1212");
        rig.PutQuote("cu1209", 3010);
    });
    ChooseContract("cu1209");
    // The older worker's answer for cu1209 is dropped, so the subscription and boxes stay on
    // ag1212.
    EXPECT_EQ(model.subscribedCode(), "ag1212");
    EXPECT_EQ(model.Text("lbl_spcode"), "ag1212");
    EXPECT_EQ(model.Text("lbl_spprice"), "5000.00");
}

TEST_F(StrategyDialogTest, NoQuoteWhileTheMarketDataClientIsLoggedOut) {
    // Login state 0 means no quote is shown even though one is cached.
    rig.md.SetLoginState(0);
    rig.PutQuote("cu1209", 3010);
    FillNew();
    EXPECT_EQ(model.Text("lbl_spprice"), "");
    // The range check passes while the lower limit shows nothing.
    model.SetText("edit_price", "9999");
    model.Ok();
    EXPECT_EQ(rig.tasks.size(), 1u);
}

TEST_F(StrategyDialogTest, CancelReleasesTheSubscriptionAndClearsTheForm) {
    rig.PutQuote("cu1209", 3010);
    const TQelDataPtr stored = rig.AddMonitoredTask(kFixedPriceBuy, "20260310901", "cu1209", 3);
    ASSERT_TRUE(model.OpenForStoredTask(rig.Run(), kModeModify, *stored));
    EXPECT_TRUE(rig.proxy.IsSubscriber("cu1209", "100000"));
    // Cancel drops the dialog's subscription, clears the form and the mode, id and preset code,
    // and leaves the stored task as it was.
    model.Cancel();
    EXPECT_FALSE(rig.proxy.IsSubscriber("cu1209", "100000"));
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(model.mode(), "");
    EXPECT_EQ(model.taskId(), "");
    EXPECT_EQ(model.presetCode(), "");
    EXPECT_EQ(model.Text("lbl_spprice"), "");
    EXPECT_EQ(model.Text("edit_amount"), "");
    EXPECT_EQ(stored->amount, 3);

    // The next opening is for a new task.
    FillNew("ag1212");
    model.Ok();
    EXPECT_EQ(rig.tasks.size(), 2u);
    // The next opening makes a new task, and it draws the first id, since no earlier OK drew one.
    EXPECT_EQ(rig.tasks[1]->id, "20260310001");
}

TEST_F(StrategyDialogTest, AnOpenDialogIsNotOpenedAgain) {
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    // A second opening while the dialog is open is refused, whether for a new task or a stored
    // one.
    EXPECT_FALSE(model.OpenForNewTask(rig.Run()));
    const TQelDataPtr stored = rig.AddMonitoredTask(kFixedPriceBuy, "20260310901", "cu1209", 3);
    EXPECT_FALSE(model.OpenForStoredTask(rig.Run(), kModeModify, *stored));
    // The refused stored-task opening did not take the task's id.
    EXPECT_EQ(model.taskId(), "");
}

TEST_F(StrategyDialogTest, HelpPanelIsHiddenAtShowAndToggles) {
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    // Each opening starts with the help panel hidden, even if it was shown before Cancel.
    EXPECT_FALSE(model.HelpVisible());
    model.ToggleHelp();
    EXPECT_TRUE(model.HelpVisible());
    model.Cancel();
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    EXPECT_FALSE(model.HelpVisible());
}

TEST_F(StrategyDialogTest, AProductTableThatCannotBeReadIsReportedOnce) {
    // With no product table, opening reports one message and offers no products.
    SetProductsForTesting(nullptr);  // and there is no products.dat
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    EXPECT_EQ(rig.prompter.messages().size(), 1u);
    EXPECT_TRUE(model.Control("ccb_type").items.empty());
    // Choosing a contract needs the product name, so the handler reports a second message and
    // stops, leaving the dialog open.
    ChooseContract("cu1209");  // the name look-up fails: the handler ends
    EXPECT_EQ(rig.prompter.messages().size(), 2u);
    EXPECT_TRUE(model.IsOpen());
}

TEST_F(StrategyDialogTest, AFloatSettingThatIsNoWholeNumberEndsTheContractChoice) {
    // The default float setting "1.5" is not a whole number, so the contract choice reports it and
    // stops.
    rig.config.trans.defaultFloatPrice = "1.5";
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    rig.prompter.Clear();
    ChooseContract("cu1209");
    EXPECT_EQ(rig.prompter.messages().size(), 1u);
    // The code was taken as subscribed before the failure, but no quote worker ran, so there was
    // no wait.
    EXPECT_EQ(model.subscribedCode(), "cu1209");  // already set
    EXPECT_TRUE(rig.pump.pump.waits().empty());   // no worker started
}

TEST_F(StrategyDialogTest, OkTakesACodeThatWasTypedButNotYetLeft) {
    FillNew("cu1209");
    model.Cancel();
    ASSERT_TRUE(model.OpenForNewTask(rig.Run()));
    // The code is only typed, never left, yet OK still takes it.
    model.SetText("ccb_code", "ag1212");
    model.SetText("edit_price", "3000");
    model.SetText("edit_amount", "1");
    model.Ok();
    ASSERT_EQ(rig.tasks.size(), 1u);
    EXPECT_EQ(rig.tasks[0]->code, "ag1212");
}

// Covers every key filter with one table. Lots boxes take up to eight characters and short boxes
// three, unless text is selected; the Always variants refuse even with a selection. The time
// filter allows one colon in an hour-and-minute shape, and the one-digit float filter allows one
// digit before the point.
TEST(KeyFilterTest, EveryFilterOnItsKeys) {
    struct Case {
        KeyFilter filter;
        const char* box;
        char32_t key;
        bool selection;
        bool passes;
    };
    const Case cases[] = {
        {KeyFilter::kNone, "", U'x', false, true},
        {KeyFilter::kPrice, "1.2", U'.', false, true},  // several points pass
        {KeyFilter::kPrice, "", U'a', false, false},
        {KeyFilter::kPrice, "", U'-', false, false},
        {KeyFilter::kPrice, "12", kBackspaceKey, false, true},
        {KeyFilter::kPrice, "", U'价', false, false},
        {KeyFilter::kDecimal, "1.2", U'.', false, false},
        {KeyFilter::kDecimal, "12", U'.', false, true},
        {KeyFilter::kDecimal, "12", U'5', false, true},
        {KeyFilter::kLots, "1234567", U'8', false, true},
        {KeyFilter::kLots, "12345678", U'9', false, false},
        {KeyFilter::kLots, "12345678", U'9', true, true},
        {KeyFilter::kLots, "12345678", kBackspaceKey, false, true},
        {KeyFilter::kLots, "1", U'.', false, false},
        {KeyFilter::kLotsAlways, "12345678", U'9', true, false},
        {KeyFilter::kShort, "123", U'4', false, false},
        {KeyFilter::kShort, "123", U'4', true, true},
        {KeyFilter::kShortAlways, "123", U'4', true, false},
        {KeyFilter::kShortAlways, "12", U'4', false, true},
        {KeyFilter::kTime, "", U'9', false, true},
        {KeyFilter::kTime, "9", U':', false, true},
        {KeyFilter::kTime, "09", U'3', false, false},
        {KeyFilter::kTime, "09", U'3', true, true},
        {KeyFilter::kTime, "9:", U':', false, false},
        {KeyFilter::kTime, "9:3", U'0', false, true},
        {KeyFilter::kTime, "09:30", U'1', false, false},
        {KeyFilter::kTime, "09:30", kBackspaceKey, false, true},
        {KeyFilter::kTime, "", U'a', true, false},
        {KeyFilter::kOneDigitFloat, "1", U'2', false, false},
        {KeyFilter::kOneDigitFloat, "1", U'.', false, true},
        {KeyFilter::kOneDigitFloat, "1.25", U'7', false, true},
        {KeyFilter::kOneDigitFloat, "1.257", U'9', false, false},
        {KeyFilter::kOneDigitFloat, "1.2", U'.', true, false},
        {KeyFilter::kOneDigitFloat, "1", U'2', true, true},
        {KeyFilter::kOneDigitFloat, "", U'1', false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyPasses(c.filter, c.box, c.key, c.selection), c.passes)
            << static_cast<int>(c.filter) << " box '" << c.box << "' key " << static_cast<int>(c.key);
}

TEST(KeyFilterTest, OneDigitFloatBoxTypedKeyByKey) {
    const auto type = [](const std::u32string& keys) {
        std::string box;
        for (char32_t key : keys)
            if (KeyPasses(KeyFilter::kOneDigitFloat, box, key, false)) box.push_back(static_cast<char>(key));
        return box;
    };
    // For "12", the second digit is refused. For "1.2579", three decimals fit and the fourth is
    // refused, giving "1.257".
    EXPECT_EQ(type(U"12"), "1");
    EXPECT_EQ(type(U"1.2579"), "1.257");
}

// HandedContext always keeps the task list and adds other parts by kind. kNothing keeps neither
// grid nor the trade client, kSubmitted adds the submit grid and the trans record, and
// kSubmittedAndOrders also adds the trade client and the cancelled grid.
TEST(HandedContextTest, EachKindKeepsWhatItIsHanded) {
    int dummy = 0;
    StrategyDialogContext run;
    // The pointers only need to be distinct and non-null for the comparisons below; they are never
    // dereferenced.
    run.FTaskList = reinterpret_cast<TaskList*>(&dummy);
    run.FCancelGrid = reinterpret_cast<GridModel*>(&dummy);
    run.FSubmitGrid = reinterpret_cast<GridModel*>(&dummy);
    run.FTransRecord = reinterpret_cast<TTransRecord*>(&dummy);
    run.FTradeClient = reinterpret_cast<TOrdlinkClient*>(&dummy);
    const StrategyDialogContext base = HandedContext(run, HandedExtras::kNothing, "");
    EXPECT_EQ(base.FTaskList, run.FTaskList);
    EXPECT_EQ(base.FCancelGrid, nullptr);
    EXPECT_EQ(base.FSubmitGrid, nullptr);
    EXPECT_EQ(base.FTradeClient, nullptr);
    const StrategyDialogContext submitted = HandedContext(run, HandedExtras::kSubmitted, kModeModify);
    EXPECT_EQ(submitted.FSubmitGrid, run.FSubmitGrid);
    EXPECT_EQ(submitted.FTransRecord, run.FTransRecord);
    EXPECT_EQ(submitted.FTradeClient, nullptr);
    EXPECT_EQ(submitted.FCancelGrid, nullptr);
    const StrategyDialogContext orders = HandedContext(run, HandedExtras::kSubmittedAndOrders, kModeRemonitoring);
    EXPECT_EQ(orders.FTradeClient, run.FTradeClient);
    EXPECT_EQ(orders.FCancelGrid, run.FCancelGrid);
}

}  // namespace
}  // namespace lingchuan
