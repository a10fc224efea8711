// The emergency-clearing dialog (kind 22): rows from the my-contract list,
// the entries code "=" lots of the ticked rows, a monitored task, and the
// immediate sale of every entry through the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/emergency_dialog.h"
#include "core/files/file_io.h"
#include "core/files/id_sequence.h"
#include "core/tasks/stocks.h"
#include "core/tasks/strategy_kinds.h"
#include "core/testing/dialog_rig.h"
#include "core/text/compress.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::DialogRig;
using Row = std::vector<std::string>;

// Fixture sharing one rig and one emergency dialog model per test. Each test starts with two
// my-contract entries and a stock table that knows both names.
class EmergencyDialogTest : public ::testing::Test {
protected:
    // The model is built from the rig's services. This works only because rig is declared before
    // dialog, since members are initialised in declaration order.
    EmergencyDialogTest() : dialog(rig.Services()) {
        // The stock table is read from a compressed GBK text of "code=name" lines separated by
        // CRLF, so each row can show a name next to its code.
        SetStocksForTesting(std::make_unique<TStocks>(
            TStocks::FromBytes(CompressString(ToGbk("cu1209=沪铜1209\r\nag1212=白银1212\r\n")))));
        // Entries are added oldest first. The list puts the newest first, so ag1212 ends up in row
        // 2.
        rig.myWatch->Add("ag1212", "白银1212");
        rig.myWatch->Add("cu1209", "沪铜1209");  // newest first: row 1
    }
    // Ticks the 1-based row's select box and types its lots. It works whether the dialog is open
    // or not, which lets ticks set while closed show at the next opening.
    void Tick(int row, const std::string& lots) {
        dialog.SetChecked(EmergencyDialogModel::SelectBox(row), true);
        dialog.SetText(EmergencyDialogModel::AmountBox(row), lots);
    }

    DialogRig rig;
    EmergencyDialogModel dialog;
};

TEST_F(EmergencyDialogTest, RowsComeFromTheMyContractListAtTheFirstShowing) {
    // No rows exist until the dialog is first opened.
    EXPECT_EQ(dialog.RowCount(), 0);
    ASSERT_TRUE(dialog.Open(rig.Run()));
    ASSERT_EQ(dialog.RowCount(), 2);
    EXPECT_EQ(dialog.Text("lbl_code1"), "cu1209");
    EXPECT_EQ(dialog.Text("lbl_name1"), "沪铜1209");
    EXPECT_EQ(dialog.Text("lbl_code2"), "ag1212");
    EXPECT_FALSE(dialog.Checked("cb_select2"));
    EXPECT_EQ(dialog.Text("edit_amount2"), "");
    dialog.Cancel();

    // Built once: a later entry shows after a restart; preset codes are
    // ticked at the next showing; cancel keeps ticks and lots.
    rig.myWatch->Add("SR301", "白糖301");
    Tick(1, "4");
    dialog.SetPresetCodes({"ag1212"});
    ASSERT_TRUE(dialog.Open(rig.Run()));
    EXPECT_EQ(dialog.RowCount(), 2);
    EXPECT_TRUE(dialog.Checked("cb_select1"));
    EXPECT_EQ(dialog.Text("edit_amount1"), "4");
    EXPECT_TRUE(dialog.Checked("cb_select2"));
}

TEST_F(EmergencyDialogTest, OkRecordsAMonitoredTaskOfTheTickedEntries) {
    ASSERT_TRUE(dialog.Open(rig.Run()));
    Tick(1, "3");
    Tick(2, "5");
    dialog.SetText("edit_floatPrice", "0.5");
    dialog.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    ASSERT_EQ(rig.tasks.size(), 1u);
    const TQelData& task = *rig.tasks[0];
    EXPECT_EQ(task.kind, kEmergencyClear);
    // One "code=lots" string per ticked row, in row order.
    EXPECT_EQ(task.items, (std::vector<std::string>{"cu1209=3", "ag1212=5"}));
    EXPECT_FLOAT_EQ(task.floatPrice, 0.5f);
    EXPECT_EQ(task.status, kStatusActive);
    EXPECT_EQ(task.code, "");
    // The monitor row has seven cells, four of them empty because the task has no single code. The
    // last cell joins "code|name:lots" for each entry with commas.
    EXPECT_EQ(rig.monitorGrid.Row(1),
              (Row{task.id, "紧急清仓", "", "", "", "", "清仓股票：cu1209|沪铜1209:3,ag1212|白银1212:5"}));
    EXPECT_TRUE(rig.pageControl.TabVisible(kTabMonitoring));
    // Without cb_instant, OK only records the task and sends nothing to the engine.
    EXPECT_TRUE(rig.ordlink.orders().empty());
    // Cleared and closed.
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_FALSE(dialog.Checked("cb_select1"));
    EXPECT_EQ(dialog.Text("edit_amount2"), "");
    EXPECT_EQ(dialog.Text("edit_floatPrice"), "");

    // A blank float difference is 0.
    ASSERT_TRUE(dialog.Open(rig.Run()));
    // Only row 2 is ticked, and edit_floatPrice stays blank after the reset on OK.
    Tick(2, "1");
    dialog.Ok();
    ASSERT_EQ(rig.tasks.size(), 2u);
    EXPECT_FLOAT_EQ(rig.tasks[1]->floatPrice, 0);
    EXPECT_EQ(rig.tasks[1]->items, std::vector<std::string>{"ag1212=1"});
}

TEST_F(EmergencyDialogTest, RefusalsLeaveEverythingAsItWas) {
    // Each case lists the rows to tick with their lots, the one message expected, and the box that
    // should get focus ("" skips the focus check).
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> ticks;
        const char* message;
        const char* focus;
    } cases[] = {
        {"nothing ticked", {}, "请选择需要紧急清仓的股票！", ""},
        {"a ticked row without lots", {{1, "2"}, {2, ""}}, "选择的股票必须填写数量！", "edit_amount2"},
        {"lots that are no whole number", {{1, "2,5"}}, "选择的股票数量必须是正整数！", "edit_amount1"},
        {"no lots at all", {{2, "0"}}, "选择的股票数量必须是正整数！", "edit_amount2"},
    };
    ASSERT_TRUE(dialog.Open(rig.Run()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.prompter.Clear();
        // Lots typed in an earlier case stay, but every row is unticked after each case. So the
        // "no whole number" case has only row 1 ticked, with "2,5".
        for (const auto& [row, lots] : c.ticks) Tick(row, lots);
        dialog.Ok();
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{c.message});
        if (*c.focus != '\0') {
            EXPECT_EQ(dialog.lastFocus(), c.focus);
        }
        EXPECT_TRUE(dialog.IsOpen());
        EXPECT_TRUE(rig.tasks.empty());
        // A refusal draws no id from the global sequence.
        EXPECT_EQ(GetGID().seq, 0);
        for (int row = 1; row <= dialog.RowCount(); ++row) dialog.SetChecked(EmergencyDialogModel::SelectBox(row), false);
    }
    // Without rows OK always asks for a ticked row.
    rig.myWatch->Delete("cu1209");
    rig.myWatch->Delete("ag1212");
    // A fresh model is needed because rows are built once, at the first showing; this one sees the
    // emptied list.
    EmergencyDialogModel empty(rig.Services());
    ASSERT_TRUE(empty.Open(rig.Run()));
    EXPECT_EQ(empty.RowCount(), 0);
    rig.prompter.Clear();
    empty.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"请选择需要紧急清仓的股票！"});
}

TEST_F(EmergencyDialogTest, ImmediateClearingSellsEachEntryAndRecordsTheTaskAsSubmitted) {
    // With the audio prompt set to "1", the single OK beeps once.
    rig.config.trans.audioPrompt = "1";
    rig.PutQuote("cu1209", 3000);
    rig.PutQuote("ag1212", 5000);
    ASSERT_TRUE(dialog.Open(rig.Run()));
    Tick(1, "3");
    Tick(2, "5");
    dialog.SetText("edit_floatPrice", "2");
    dialog.SetChecked("cb_instant", true);
    dialog.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    ASSERT_EQ(rig.ordlink.orders().size(), 2u);
    EXPECT_STREQ(rig.ordlink.orders()[0].InstrumentID, "cu1209");
    EXPECT_EQ(rig.ordlink.orders()[0].VolumeTotalOriginal, 3);
    // The limit price is the last price less the float: 3000 - 2 = 2998. For ag1212 it is 5000 - 2
    // = 4998.
    EXPECT_DOUBLE_EQ(rig.ordlink.orders()[0].LimitPrice, 2998);
    EXPECT_EQ(rig.ordlink.orders()[0].Direction, '1');  // a sale
    EXPECT_STREQ(rig.ordlink.orders()[1].InstrumentID, "ag1212");
    EXPECT_DOUBLE_EQ(rig.ordlink.orders()[1].LimitPrice, 4998);
    EXPECT_TRUE(rig.tasks.empty());  // never in the session list
    // The immediate task goes to the trans store as submitted, not into the session list, and its
    // id is written to the store's file.
    ASSERT_EQ(rig.transStore->tasks().size(), 1u);
    const TQelData& task = *rig.transStore->tasks()[0];
    EXPECT_EQ(task.status, kStatusSubmitted);
    EXPECT_EQ(task.kind, kEmergencyClear);
    EXPECT_EQ(task.items, (std::vector<std::string>{"cu1209=3", "ag1212=5"}));
    EXPECT_NE(ReadFileToString(rig.transStore->fileName()).find(task.id), std::string::npos);
    // The submit grid row has six cells, one empty cell fewer than the monitor row.
    EXPECT_EQ(rig.submitGrid.Row(1), (Row{task.id, "紧急清仓", "", "", "", "清仓股票：cu1209|沪铜1209:3,ag1212|白银1212:5"}));
    EXPECT_EQ(rig.beeper.beeps, 1);
    EXPECT_FALSE(dialog.IsOpen());
    // A successful immediate clearing also unticks cb_instant.
    EXPECT_FALSE(dialog.Checked("cb_instant"));
}

TEST_F(EmergencyDialogTest, ImmediateClearingRecordsOnlyTheOrdersThatWentOut) {
    // Only ag1212 has a quote, so cu1209's order cannot be priced.
    rig.PutQuote("ag1212", 5000);  // cu1209 has no quote
    ASSERT_TRUE(dialog.Open(rig.Run()));
    Tick(1, "3");
    Tick(2, "5");
    dialog.SetChecked("cb_instant", true);
    dialog.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"以下合约下单失败：cu1209"});
    ASSERT_EQ(rig.ordlink.orders().size(), 1u);
    ASSERT_EQ(rig.transStore->tasks().size(), 1u);
    // The record keeps only the entries whose orders went out, and the dialog still closes.
    EXPECT_EQ(rig.transStore->tasks()[0]->items, std::vector<std::string>{"ag1212=5"});
    EXPECT_FALSE(dialog.IsOpen());

    // No quote at all: nothing recorded, the dialog stays open.
    rig.prompter.Clear();
    ASSERT_TRUE(dialog.Open(rig.Run()));
    Tick(1, "3");
    dialog.SetChecked("cb_instant", true);
    dialog.Ok();
    // When every order fails, nothing is recorded, a general failure message is shown and the
    // dialog stays open with its ticks.
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"下单失败！"});
    EXPECT_EQ(rig.transStore->tasks().size(), 1u);
    EXPECT_TRUE(dialog.IsOpen());

    // Not logged in: refused before anything is asked.
    rig.prompter.Clear();
    // Login state 0 refuses OK with the trade-connection message, and the order count stays at the
    // one earlier order.
    rig.trade.SetLoginState(0);
    dialog.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"交易连接失败！"});
    EXPECT_EQ(rig.ordlink.orders().size(), 1u);
}

}  // namespace
}  // namespace lingchuan
