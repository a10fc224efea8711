// The condition dialogs (kinds 60 and 61) and their condition picker: the
// picker's rows become the dialog's conditions and label, OK records the
// task with them, and cancel drops them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/condition_dialog.h"
#include "core/files/id_sequence.h"
#include "core/tasks/stocks.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/testing/dialog_rig.h"
#include "core/text/compress.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::DialogRig;

class ConditionDialogTest : public ::testing::Test {
protected:
    ConditionDialogTest() : buy(true, rig.Services()), sale(false, rig.Services()) {
        // Installs a contract-name table with one stock entry, built from GBK text, compressed and
        // passed to TStocks::FromBytes, so that a typed code such as 600000 can find its name in
        // ATypedCodeTakesItsNameFromTheContractNames.
        SetStocksForTesting(std::make_unique<TStocks>(TStocks::FromBytes(CompressString(ToGbk("600000=浦发银行\r\n")))));
        // Puts one futures contract on the rig's watch list; the first test expects this entry as
        // the only item of the code box, in the form code, "|", name.
        rig.myWatch->Add("cu1209", "沪铜1209");
    }

    // Ticks picker row `row` with its three texts.
    void PickRow(ConditionDialogModel& dialog, int row, const std::string& item, const std::string& op,
                 const std::string& value) {
        // The three texts are set before the row is ticked; on OK the picker only examines ticked
        // rows, as the last check in ThePickerRefusesAnIncompleteTickedRow shows.
        ConditionPickerModel& picker = dialog.picker();
        picker.SetText(ConditionPickerModel::ConditionBox(row), item);
        picker.SetText(ConditionPickerModel::CompareBox(row), op);
        picker.SetText(ConditionPickerModel::ValueBox(row), value);
        picker.SetChecked(ConditionPickerModel::SelectBox(row), true);
    }
    // A dialog with a contract, a condition, a float difference and lots.
    void Fill(ConditionDialogModel& dialog) {
        // An ASSERT here returns only from Fill, not from the calling test.
        ASSERT_TRUE(dialog.Open(rig.Run()));
        dialog.SetText("ccb_code", "cu1209|沪铜1209");
        // Leaving the contract box splits "code|name" into the bare code and the name label;
        // without this call currentCode() stays unset.
        dialog.LeaveContract();
        // Opens the picker, ticks row 1 and confirms, so the dialog holds exactly one condition;
        // OkChecksInOrderWithTheirMessagesAndFocus and NoContractLimitAndTheConfirmationWhenAsked
        // count on that one.
        dialog.SelectConditions();
        PickRow(dialog, 1, "合约价格", "大于", "3000");
        dialog.picker().Ok();
        dialog.SetText("edit_floatPrice", "0.5");
        dialog.SetText("edit_amount", "2");
    }

    // Declared before buy and sale, so the rig is built before the dialogs take its services in
    // the constructor's initializer list.
    DialogRig rig;
    ConditionDialogModel buy;
    ConditionDialogModel sale;
};

TEST_F(ConditionDialogTest, OkRecordsTheTaskWithItsConditions) {
    ASSERT_TRUE(buy.Open(rig.Run()));
    EXPECT_EQ(buy.Control("ccb_code").items, std::vector<std::string>{"cu1209|沪铜1209"});  // code "|" name
    EXPECT_EQ(buy.Text("edit_floatPrice"), "");  // no preset code: no default
    buy.SetText("ccb_code", "cu1209|沪铜1209");
    buy.LeaveContract();
    EXPECT_EQ(buy.Text("ccb_code"), "cu1209");  // the code alone
    EXPECT_EQ(buy.Text("lbl_stname"), "沪铜1209");
    EXPECT_EQ(buy.currentCode(), "cu1209");

    buy.SelectConditions();
    ASSERT_TRUE(buy.picker().IsOpen());
    // Rows 2 and 3 are used with row 1 left empty, so the picked rows need not start at the first
    // row.
    PickRow(buy, 2, "合约涨幅", "大于", "3.5");
    PickRow(buy, 3, "沪指", "小于", "3000");
    buy.picker().Ok();
    EXPECT_FALSE(buy.picker().IsOpen());
    // Each row becomes item, ":", comparison, a space and the value as typed, and rows are joined
    // by CRLF; the item 合约涨幅 gets a "%" suffix while the index 沪指 does not.
    EXPECT_EQ(buy.Text("lbl_condition"), "合约涨幅:大于 3.5%\r\n沪指:小于 3000");
    ASSERT_EQ(buy.conditions().size(), 2u);
    // After OK the picker's rows are cleared, so reopening it refills them from the dialog's list
    // rather than from leftover typing.
    EXPECT_EQ(buy.picker().Text(ConditionPickerModel::ConditionBox(2)), "");  // rows reset

    buy.SetText("edit_floatPrice", "0.5");
    buy.SetText("edit_amount", "2");
    buy.Ok();
    // Streams the last prompt into the failure output so an unexpected refusal shows its message.
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    ASSERT_EQ(rig.tasks.size(), 1u);
    const TQelData& task = *rig.tasks[0];
    EXPECT_EQ(task.kind, kConditionBuy);
    EXPECT_EQ(task.code, "cu1209");
    EXPECT_EQ(task.name, "沪铜1209");
    EXPECT_FLOAT_EQ(task.floatPrice, 0.5f);
    EXPECT_EQ(task.amount, 2);
    EXPECT_EQ(task.status, kStatusActive);
    ASSERT_EQ(task.conditions.size(), 2u);
    EXPECT_EQ(task.conditions[0].item, "合约涨幅");
    EXPECT_EQ(task.conditions[0].op, "大于");
    EXPECT_FLOAT_EQ(task.conditions[0].value, 3.5f);
    EXPECT_EQ(task.conditions[1].item, "沪指");
    // Columns are id, kind label, code, name, lots, an empty column, then a summary where each
    // condition is item and comparison with no separator, values at two decimals with "%" for a 涨幅
    // item, joined by commas, followed by the float difference at three decimals: 0.5 becomes
    // "0.500" and 3000 becomes "3000.00".
    EXPECT_EQ(rig.monitorGrid.Row(1),
              (std::vector<std::string>{task.id, "条件买入", "cu1209", "沪铜1209", "2", "",
                                        "合约涨幅大于3.50%,沪指小于3000.00,浮动差价:0.500"}));
    EXPECT_TRUE(rig.pageControl.TabVisible(kTabMonitoring));
    // The contract added in the fixture is still found at index 0 after the task is recorded.
    EXPECT_EQ(rig.myWatch->IndexOfCode("cu1209"), 0);
    // Cleared, the picked conditions dropped (the task keeps its own).
    EXPECT_FALSE(buy.IsOpen());
    // The dialog's list is cleared on OK, yet task.conditions above still held two entries, so the
    // task holds a separate list.
    EXPECT_TRUE(buy.conditions().empty());
    EXPECT_EQ(buy.Text("lbl_condition"), "");
    EXPECT_EQ(buy.Text("lbl_stname"), "");
    EXPECT_EQ(buy.Text("edit_amount"), "");
}

TEST_F(ConditionDialogTest, ATypedCodeTakesItsNameFromTheContractNames) {
    ASSERT_TRUE(sale.Open(rig.Run()));
    // 600000 is not on the watch list, so its name can only come from the stock table installed in
    // the fixture.
    sale.SetText("ccb_code", "600000");
    sale.LeaveContract();
    EXPECT_EQ(sale.currentCode(), "600000");
    EXPECT_EQ(sale.Text("lbl_stname"), "浦发银行");
    sale.SetText("ccb_code", "");
    sale.LeaveContract();  // an empty box changes nothing
    EXPECT_EQ(sale.currentCode(), "600000");
    sale.Cancel();
    // This differs from the buy dialog's cancel in CancelDropsThePickedConditions, where
    // lbl_stname ends up empty.
    EXPECT_EQ(sale.Text("lbl_stname"), "浦发银行");  // the sale dialog keeps the name shown
    // The code keys: digits only, six at most while nothing is selected.
    EXPECT_TRUE(sale.KeyPasses("ccb_code", U'6', false));
    EXPECT_FALSE(sale.KeyPasses("ccb_code", U'c', false));
    sale.SetText("ccb_code", "600000");
    // The box already holds six digits, so a seventh digit is refused; with a selection (third
    // argument true) the key replaces text and passes.
    EXPECT_FALSE(sale.KeyPasses("ccb_code", U'1', false));
    EXPECT_TRUE(sale.KeyPasses("ccb_code", U'1', true));
    // Backspace passes even when the box is full.
    EXPECT_TRUE(sale.KeyPasses("ccb_code", kBackspaceKey, false));
}

TEST_F(ConditionDialogTest, ThePickerShowsTheListAgainInItsFirstRows) {
    ASSERT_TRUE(buy.Open(rig.Run()));
    buy.SelectConditions();
    // Rows 2 and 3 are picked, but on reopening they come back compacted into rows 1 and 2, in
    // list order.
    PickRow(buy, 2, "合约价格", "大于", "3000");
    PickRow(buy, 3, "深指涨幅", "小于", "1.25");
    buy.picker().Ok();
    buy.SelectConditions();
    ConditionPickerModel& picker = buy.picker();
    EXPECT_EQ(picker.Text("ccb_condition1"), "合约价格");
    // The value reloads with two decimals: 3000 shows as "3000.00", while 1.25 already has two.
    EXPECT_EQ(picker.Text("edit_value1"), "3000.00");
    EXPECT_TRUE(picker.Checked("cb_select1"));
    EXPECT_EQ(picker.Text("ccb_condition2"), "深指涨幅");
    EXPECT_EQ(picker.Text("ccb_compare2"), "小于");
    EXPECT_EQ(picker.Text("edit_value2"), "1.25");
    EXPECT_EQ(picker.Text("ccb_condition3"), "");
    EXPECT_FALSE(picker.Checked("cb_select3"));

    // Cancel in the picker keeps the list and the label.
    picker.Cancel();
    EXPECT_EQ(buy.conditions().size(), 2u);
    // The label still shows values as typed (3000, not 3000.00), and only the 涨幅 item carries "%".
    EXPECT_EQ(buy.Text("lbl_condition"), "合约价格:大于 3000\r\n深指涨幅:小于 1.25%");
    EXPECT_FALSE(picker.Checked("cb_select1"));

    // OK with no row ticked empties both; the dialog then asks for them.
    buy.SelectConditions();
    // Unticks every row up to kRows, including rows that were never filled.
    for (int row = 1; row <= ConditionPickerModel::kRows; ++row)
        picker.SetChecked(ConditionPickerModel::SelectBox(row), false);
    picker.Ok();
    EXPECT_TRUE(buy.conditions().empty());
    EXPECT_EQ(buy.Text("lbl_condition"), "");
    // The other boxes are filled so the only complaint left is the missing conditions.
    buy.SetText("ccb_code", "cu1209");
    buy.SetText("edit_floatPrice", "1");
    buy.SetText("edit_amount", "1");
    buy.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"必须选择条件！"});
    EXPECT_TRUE(rig.tasks.empty());
}

TEST_F(ConditionDialogTest, ThePickerRefusesAnIncompleteTickedRow) {
    const struct {
        const char* name;
        std::string item, op, value;
        const char* message;
        const char* focus;
    } cases[] = {
        {"no quantity", "", "大于", "1", "交易条件不能为空！", "ccb_condition4"},
        {"no comparison", "沪指", "", "1", "比较条件不能为空！", "ccb_compare4"},
        {"no value", "沪指", "大于", "", "条件取值不能为空！", "edit_value4"},
        {"no number", "沪指", "大于", "1.2.3", "条件取值不能为空！", "edit_value4"},
        {"a separator typed into the quantity", "沪指;", "大于", "1", "交易条件不能包含“,”“;”“:”“|”“=”或换行！",
         "ccb_condition4"},
        {"a separator typed into the comparison", "沪指", "大:于", "1", "比较条件不能包含“,”“;”“:”“|”“=”或换行！",
         "ccb_compare4"},
    };
    ASSERT_TRUE(buy.Open(rig.Run()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the prompter so each case compares only its own messages.
        rig.prompter.Clear();
        buy.SelectConditions();
        // A valid row 1 next to a bad row 4 shows that one bad ticked row refuses the whole OK.
        PickRow(buy, 1, "合约价格", "大于", "3000");
        PickRow(buy, 4, c.item, c.op, c.value);
        buy.picker().Ok();
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(buy.picker().lastFocus(), c.focus);
        EXPECT_TRUE(buy.picker().IsOpen());
        // A refused OK leaves the dialog's list and label as they were before the picker opened.
        EXPECT_TRUE(buy.conditions().empty());  // nothing changed
        EXPECT_EQ(buy.Text("lbl_condition"), "");
        // The typed value stays in its box so it can be corrected; "1.2.3" is not a number and
        // gets the same message as an empty value.
        EXPECT_EQ(buy.picker().Text("edit_value4"), c.value);
        // Closing the picker resets its rows, so the next case starts from empty rows.
        buy.picker().Cancel();
    }
    // A row left unticked is not looked at.
    buy.SelectConditions();
    PickRow(buy, 1, "合约价格", "大于", "3000");
    // Row 2 is unticked with an empty item and a non-numeric value; it is skipped and only row 1
    // is counted.
    buy.picker().SetText("ccb_condition2", "");
    buy.picker().SetText("edit_value2", "x");
    buy.picker().Ok();
    EXPECT_EQ(buy.conditions().size(), 1u);
}

TEST_F(ConditionDialogTest, OkChecksInOrderWithTheirMessagesAndFocus) {
    const struct {
        const char* name;
        bool buy;
        const char* box;
        const char* text;
        const char* message;
        const char* focus;
    } cases[] = {
        {"no code", true, "ccb_code", "", "股票代码必须选择！", "ccb_code"},
        {"no float", true, "edit_floatPrice", " ", "浮动价差必须填写！", "edit_floatPrice"},
        {"no lots", true, "edit_amount", "", "买入数量必须填写！", "edit_amount"},
        {"no sale lots", false, "edit_amount", "", "卖出数量必须填写！", "edit_amount"},
        {"a float that is no number", false, "edit_floatPrice", ".", "“.”不是有效的数字", ""},
        {"lots that are no number", true, "edit_amount", "2x", "“2x”不是有效的整数", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.prompter.Clear();
        ConditionDialogModel& dialog = c.buy ? buy : sale;
        // A fresh Fill each case, then exactly one box is broken; checks run code, float, then
        // lots, and " " counts as an empty float.
        Fill(dialog);
        dialog.SetText(c.box, c.text);
        const std::string focusBefore = dialog.lastFocus();
        dialog.Ok();
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{c.message});
        // An empty focus in the table means a parse failure leaves focus where it was before OK.
        EXPECT_EQ(dialog.lastFocus(), *c.focus == '\0' ? focusBefore : std::string(c.focus));
        EXPECT_TRUE(dialog.IsOpen());
        EXPECT_TRUE(rig.tasks.empty());
        // A refused OK takes no id from the id sequence.
        EXPECT_EQ(GetGID().seq, 0);
        // The picked condition survives a refused OK.
        EXPECT_EQ(dialog.conditions().size(), 1u);
        // Cancel closes the dialog and clears it, so the next case's Fill starts from nothing.
        dialog.Cancel();
    }
}

TEST_F(ConditionDialogTest, NoContractLimitAndTheConfirmationWhenAsked) {
    // Ten monitored tasks on ten distinct contracts; the sale task below adds an eleventh
    // contract.
    for (int i = 0; i < 10; ++i)
        rig.AddMonitoredTask(kFixedPriceBuy, "2026031090" + std::to_string(i), "ag12" + std::to_string(10 + i));
    // A submitPrompt of "1" turns on the confirmation question, and HoldAnswers keeps that
    // question pending so the test can inspect the dialog while it is asked.
    rig.config.trans.submitPrompt = "1";
    rig.prompter.HoldAnswers(true);
    Fill(sale);
    sale.Ok();
    ASSERT_TRUE(rig.prompter.HasPendingQuestion());
    EXPECT_TRUE(sale.Busy());
    sale.Cancel();  // ignored while the question is open
    EXPECT_TRUE(sale.IsOpen());
    // Answering no records nothing and keeps the dialog open with its condition, so a second OK
    // asks again.
    rig.prompter.AnswerPending(false);
    EXPECT_EQ(rig.tasks.size(), 10u);
    EXPECT_TRUE(sale.IsOpen());
    EXPECT_EQ(sale.conditions().size(), 1u);

    sale.Ok();
    rig.prompter.AnswerPending(true);
    ASSERT_EQ(rig.tasks.size(), 11u);  // an eleventh contract: no limit here
    EXPECT_EQ(rig.tasks[10]->kind, kConditionSale);
    // Grid rows follow the tasks from row 1, so the eleventh task is on row 11; column 1 holds the
    // kind label.
    EXPECT_EQ(rig.monitorGrid.Cell(11, 1), "条件卖出");
    EXPECT_FALSE(sale.IsOpen());
}

TEST_F(ConditionDialogTest, CancelDropsThePickedConditions) {
    Fill(buy);
    EXPECT_EQ(buy.conditions().size(), 1u);
    buy.Cancel();
    EXPECT_FALSE(buy.IsOpen());
    EXPECT_TRUE(buy.conditions().empty());
    for (const char* box : {"ccb_code", "lbl_condition", "edit_floatPrice", "edit_amount", "lbl_stname"})
        EXPECT_EQ(buy.Text(box), "") << box;
    EXPECT_TRUE(rig.tasks.empty());
    // The picker opens empty again.
    ASSERT_TRUE(buy.Open(rig.Run()));
    buy.SelectConditions();
    // With the conditions dropped, the picker has no list to reload and opens unticked and empty.
    EXPECT_FALSE(buy.picker().Checked("cb_select1"));
    EXPECT_EQ(buy.picker().Text("ccb_condition1"), "");
}

TEST_F(ConditionDialogTest, ThePickersListsAndKeys) {
    const ConditionPickerModel& picker = buy.picker();
    // Row 1 offers 11 quantities and the other rows 13, so two items are missing from the first
    // row's list.
    EXPECT_EQ(picker.Control("ccb_condition1").items.size(), 11u);
    EXPECT_EQ(picker.Control("ccb_condition2").items.size(), 13u);
    EXPECT_EQ(picker.Control("ccb_condition5").items[8], "沪市上涨家数");
    EXPECT_EQ(picker.Control("ccb_compare3").items, (std::vector<std::string>{"大于", "小于"}));
    // Values: nine digits before the point, two after.
    EXPECT_TRUE(picker.KeyPasses("edit_value1", U'5', false));
    EXPECT_FALSE(picker.KeyPasses("edit_value1", U'a', false));
    buy.picker().SetText("edit_value1", "123456789");
    // Nine digits before the point fill the box: another digit is refused but a point still
    // passes.
    EXPECT_FALSE(picker.KeyPasses("edit_value1", U'0', false));
    EXPECT_TRUE(picker.KeyPasses("edit_value1", U'.', false));
    buy.picker().SetText("edit_value1", "1.25");
    // Two decimals are full; a second point is refused even with a selection, while a digit with a
    // selection passes because it replaces text.
    EXPECT_FALSE(picker.KeyPasses("edit_value1", U'0', false));
    EXPECT_FALSE(picker.KeyPasses("edit_value1", U'.', true));
    EXPECT_TRUE(picker.KeyPasses("edit_value1", U'0', true));
    // The dialog's float box: one digit before the point, two after.
    buy.SetText("edit_floatPrice", "1");
    // "1" already uses the one digit allowed before the point, so another digit is refused and
    // only a point passes.
    EXPECT_FALSE(buy.KeyPasses("edit_floatPrice", U'2', false));
    EXPECT_TRUE(buy.KeyPasses("edit_floatPrice", U'.', false));
}

}  // namespace
}  // namespace lingchuan
