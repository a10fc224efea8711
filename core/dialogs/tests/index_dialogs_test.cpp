// The index-watching dialogs (kinds 100 and 101), which open only for a
// stored task: the index combo gives the task's code and name, the traded
// code is its stockCode (behind the policy digit for 101), the float
// difference is the task's own, and the price box has no index quote.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/dialog_catalog.h"
#include "core/files/file_io.h"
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

// Fixture with one rig and the catalog of strategy dialog models. The stock table maps 600000 and
// 000002 to names so the traded-code box can show them.
class IndexDialogTest : public ::testing::Test {
protected:
    IndexDialogTest() : models(rig.Services()) {
        SetStocksForTesting(std::make_unique<TStocks>(
            TStocks::FromBytes(CompressString(ToGbk("600000=浦发银行\r\n000002=万科A\r\n")))));
    }

    // Adds a monitored index-buy task on index 000001 for 100 lots, with level 3200, float 0.5 and
    // plain traded code 600000. The default id is the one the grid-row checks expect.
    TQelDataPtr BuyTask(const std::string& id = "20260310900") {
        const TQelDataPtr task = rig.AddMonitoredTask(kIndexBuy, id, "000001", 100);
        task->name = "上证指数";
        task->direction = "向下";
        task->buyPrice = 3200;
        task->floatPrice = 0.5f;
        task->stockCode = "600000";
        task->indexFlag = 1;
        return task;
    }
    // Adds a cancelled index-sale task on index 399001 for 200 lots. Its stockCode joins the
    // policy digit and the traded code with "|", e.g. "2|000002". Fall rate 3 and rise rate 4.5
    // are stored for policies 2 and 3.
    TQelDataPtr SaleTask(const std::string& policy, const std::string& id = "20260310901") {
        const TQelDataPtr task = rig.AddCancelledTask(kIndexSale, id, "399001", 200);
        task->name = "深证成指";
        task->direction = "向上";
        task->salePrice = 11000;
        task->fallRate = 3;
        task->upRate = 4.5f;
        task->floatPrice = 0.25f;
        task->stockCode = policy + "|000002";
        return task;
    }
    // Returns the catalog's model for the kind, which is the object OpenStoredTask presets. Texts
    // left by one opening are still there at the next.
    StrategyDialogModel& Model(int kind) { return *models.Model(kind); }

    DialogRig rig;
    StrategyDialogModels models;
};

TEST_F(IndexDialogTest, NoNodeOrButtonOpensThemForANewTask) {
    // Both return false for a new task, matching the layout flags opensForNewTask (false) and
    // opensForStoredTask (true).
    EXPECT_FALSE(models.OpenNewTask(kIndexBuy, rig.Run()));
    EXPECT_FALSE(models.OpenNewTask(kIndexSale, rig.Run()));
    EXPECT_FALSE(FindDialogLayout(kIndexBuy)->opensForNewTask);
    EXPECT_TRUE(FindDialogLayout(kIndexSale)->opensForStoredTask);
    EXPECT_EQ(FindDialogLayout(kIndexBuy)->className, "TTrendBuyForm");
    EXPECT_EQ(FindDialogLayout(kIndexSale)->caption, "紧盯大盘卖出");
}

TEST_F(IndexDialogTest, AStoredBuyTaskOpensWithItsOwnValuesAndIsRewrittenInItsRow) {
    const TQelDataPtr task = BuyTask();
    // With kModeModify, OK rewrites this task in place, in its existing monitor row.
    ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
    StrategyDialogModel& model = Model(kIndexBuy);
    EXPECT_EQ(model.Text("ccb_code"), "上证指数");
    EXPECT_EQ(model.currentCode(), "000001");
    EXPECT_EQ(model.Text("ccb_compare"), "向下");
    // Prices are preset with two decimals, so 3200 shows as "3200.00".
    EXPECT_EQ(model.Text("edit_buyPrice"), "3200.00");
    EXPECT_EQ(model.Text("edit_floatPrice"), "0.50");  // the task's own, not a default
    EXPECT_EQ(model.Text("edit_stcode"), "600000");
    EXPECT_EQ(model.Text("lbl_stname"), "浦发银行");
    EXPECT_EQ(model.Text("edit_amount"), "100");
    EXPECT_EQ(model.Text("lbl_spprice"), "");  // no index quote
    // Opening makes no market-data subscription for the index code.
    EXPECT_FALSE(rig.proxy.IsSubscriber("000001", "100000"));

    // The level typed as "3150.5" is stored as 3150.5 and written as "3150.50" in the description.
    model.SetText("edit_buyPrice", "3150.5");
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_EQ(task->code, "000001");
    EXPECT_EQ(task->name, "上证指数");
    EXPECT_FLOAT_EQ(task->buyPrice, 3150.5f);
    EXPECT_FLOAT_EQ(task->floatPrice, 0.5f);
    EXPECT_EQ(task->stockCode, "600000");
    EXPECT_EQ(task->indexFlag, 1);
    // The index dialog stores an empty productText.
    EXPECT_EQ(task->productText, "");
    EXPECT_EQ(rig.monitorGrid.Row(1),
              (std::vector<std::string>{"20260310900", "紧盯买入", "000001", "上证指数", "100", "",
                                        "当上证指数向下穿越3150.50点时买入浦发银行100手,浮动差价:0.50"}));
    // The task is rewritten, not added: there is still one session task.
    EXPECT_EQ(rig.tasks.size(), 1u);
    EXPECT_EQ(rig.myWatch->IndexOfCode("000001"), -1);  // no my-contract entry
    EXPECT_EQ(rig.myWatch->IndexOfCode("600000"), -1);
    // Cleared: the first index and "向上"; the buy dialog keeps the name.
    EXPECT_EQ(model.Text("ccb_code"), "上证指数");
    EXPECT_EQ(model.Text("ccb_compare"), "向上");
    EXPECT_EQ(model.Text("edit_buyPrice"), "");
    EXPECT_EQ(model.Text("edit_floatPrice"), "");
    EXPECT_EQ(model.Text("edit_stcode"), "");
    EXPECT_EQ(model.Text("lbl_stname"), "浦发银行");
    // currentCode is emptied even though the combo text stays the first index.
    EXPECT_EQ(model.currentCode(), "");
}

TEST_F(IndexDialogTest, ChoosingAnotherIndexChangesTheTasksCodeAndName) {
    const TQelDataPtr task = BuyTask();
    ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
    StrategyDialogModel& model = Model(kIndexBuy);
    // Change maps the combo's index name to its code through the dialog's index table: 创业板指 gives
    // 399006.
    model.SetText("ccb_code", "创业板指");
    model.Change("ccb_code");
    EXPECT_EQ(model.currentCode(), "399006");
    model.SetText("edit_stcode", "000002");
    model.Leave("edit_stcode");
    EXPECT_EQ(model.Text("lbl_stname"), "万科A");
    // Leaving the traded-code box looks up its name. An unknown code empties the name label, but
    // the code is still accepted and stored.
    model.SetText("edit_stcode", "123456");
    model.Leave("edit_stcode");
    EXPECT_EQ(model.Text("lbl_stname"), "");
    model.Ok();
    EXPECT_EQ(task->code, "399006");
    EXPECT_EQ(task->name, "创业板指");
    EXPECT_EQ(task->stockCode, "123456");

    // A typed name the table does not know gives an empty code, taken as it is.
    ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
    // A name missing from the index table gives an empty code, and OK still accepts it without any
    // prompt.
    model.SetText("ccb_code", "恒生指数");
    model.Change("ccb_code");
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_EQ(task->code, "");
    EXPECT_EQ(task->name, "恒生指数");
}

TEST_F(IndexDialogTest, ReMonitoringASalePolicy2TaskNeedsThePreviousClose) {
    const TQelDataPtr task = SaleTask("2");
    // kModeRemonitoring on a cancelled task: a successful OK makes it active, adds it to the
    // monitor grid and takes it out of the cancel grid and store.
    ASSERT_TRUE(models.OpenStoredTask(*task, kModeRemonitoring, rig.Run()));
    StrategyDialogModel& model = Model(kIndexSale);
    // The digit before "|" in stockCode picks the radio button, and the text after it fills the
    // traded-code box.
    EXPECT_TRUE(model.Checked("rb_salePolicy2"));
    EXPECT_FALSE(model.Checked("rb_salePolicy1"));
    EXPECT_EQ(model.Text("edit_fallRate"), "3.00");
    EXPECT_EQ(model.Text("edit_stcode"), "000002");
    EXPECT_EQ(model.Text("edit_floatPrice"), "0.25");
    EXPECT_EQ(model.Text("ccb_code"), "深证成指");

    // The price box is empty: the level cannot be worked out.
    model.Ok();
    // Policy 2 needs the previous close from lbl_splastprice. Its empty text fails conversion with
    // the empty-number message, and no field of the task changes.
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"“”不是有效的数字"});
    EXPECT_TRUE(model.IsOpen());
    EXPECT_EQ(task->status, kStatusCancelled);
    EXPECT_FLOAT_EQ(task->salePrice, 11000);
    EXPECT_EQ(DialogRig::UsedRows(rig.monitorGrid), 0);

    // With the index's previous close shown: the level is that close less
    // the fall rate; the policy-1 direction is kept as it was.
    rig.prompter.Clear();
    model.SetText("lbl_splastprice", "10000.00");
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    EXPECT_EQ(task->status, kStatusActive);
    // The level is close × (1 − fall rate / 100): 10000 × 0.97 = 9700.
    EXPECT_FLOAT_EQ(task->salePrice, 9700);
    EXPECT_FLOAT_EQ(task->fallRate, 3);
    EXPECT_FLOAT_EQ(task->upRate, 4.5f);
    EXPECT_EQ(task->direction, "向上");
    // stockCode keeps the policy digit in front of the traded code.
    EXPECT_EQ(task->stockCode, "2|000002");
    EXPECT_EQ(rig.monitorGrid.Row(1),
              (std::vector<std::string>{"20260310901", "紧盯卖出", "399001", "深证成指", "200", "",
                                        "当深证成指下跌3.00%时卖出万科A200手,浮动差价:0.25"}));
    EXPECT_EQ(DialogRig::UsedRows(rig.cancelGrid), 0);
    EXPECT_TRUE(rig.cancelStore->tasks().empty());
    // The sale dialog's reset: the name emptied, the first policy again.
    EXPECT_EQ(model.Text("lbl_stname"), "");
    EXPECT_TRUE(model.Checked("rb_salePolicy1"));
    EXPECT_EQ(model.Text("edit_fallRate"), "");
}

TEST_F(IndexDialogTest, EachSalePolicyWritesItsOwnFields) {
    const struct {
        const char* name;
        const char* radio;
        std::vector<std::pair<std::string, std::string>> texts;
        float salePrice, fallRate, upRate;
        const char* direction;
        const char* stockCode;
    } cases[] = {
        {"policy 1", "rb_salePolicy1", {{"ccb_compare", "向下"}, {"edit_salePrice", "10500"}}, 10500, 3, 4.5f, "向下",
         "1|000002"},
        {"policy 2", "rb_salePolicy2", {{"edit_fallRate", "1.5"}}, 9850, 1.5f, 4.5f, "向上", "2|000002"},
        {"policy 3", "rb_salePolicy3", {{"edit_upRate", "2"}}, 10200, 3, 2, "向上", "3|000002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.prompter.Clear();
        // Appends the case name's eighth character, its policy digit, to the id so each case adds
        // a task of its own.
        const TQelDataPtr task = SaleTask("1", std::string("2026031095") + c.name[7]);
        ASSERT_TRUE(models.OpenStoredTask(*task, kModeRemonitoring, rig.Run()));
        StrategyDialogModel& model = Model(kIndexSale);
        // Each case opens with the stored level 11000 preset, because the stored policy is 1.
        EXPECT_EQ(model.Text("edit_salePrice"), "11000.00");
        model.Click(c.radio);
        for (const auto& [box, text] : c.texts) model.SetText(box, text);
        // The previous close is set for every policy, but policy 1 uses the typed level instead.
        model.SetText("lbl_splastprice", "10000.00");
        model.Ok();
        EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
        // Policy 2 with 1.5 gives 10000 × 0.985 = 9850. Policy 3 with 2 gives 10000 × 1.02 =
        // 10200. The rate of a policy not chosen keeps its stored value.
        EXPECT_FLOAT_EQ(task->salePrice, c.salePrice);
        EXPECT_FLOAT_EQ(task->fallRate, c.fallRate);
        EXPECT_FLOAT_EQ(task->upRate, c.upRate);
        // Only policy 1 takes the direction from ccb_compare; the other two keep the stored "向上".
        EXPECT_EQ(task->direction, c.direction);
        EXPECT_EQ(task->stockCode, c.stockCode);
        EXPECT_EQ(task->indexFlag, 1);
    }
}

TEST_F(IndexDialogTest, ChecksInOrderWithTheirMessagesAndFocus) {
    const struct {
        // An empty message means OK must succeed. An empty focus means focus must stay where it
        // was. An empty radio leaves the stored policy checked.
        const char* name;
        int kind;
        const char* radio;
        const char* box;
        const char* text;
        const char* message;
        const char* focus;
    } cases[] = {
        {"buy level", kIndexBuy, "", "edit_buyPrice", "", "穿越价格必须填写！", "edit_buyPrice"},
        {"buy float", kIndexBuy, "", "edit_floatPrice", " ", "浮动价差必须填写！", "edit_floatPrice"},
        {"buy traded code", kIndexBuy, "", "edit_stcode", "", "股票代码不能为空", "edit_stcode"},
        {"buy lots", kIndexBuy, "", "edit_amount", "", "买入数量必须填写！", "edit_amount"},
        {"buy code with a separator", kIndexBuy, "", "edit_stcode", "600|000",
         "买入合约不能包含“,”“;”“:”“|”“=”或换行！", "edit_stcode"},
        {"buy level typed with two points", kIndexBuy, "", "edit_buyPrice", "3.1.2",
         "“3.1.2”不是有效的数字", ""},
        {"sale level of policy 1", kIndexSale, "rb_salePolicy1", "edit_salePrice", "", "穿越价格必须填写！",
         "edit_salePrice"},
        {"sale fall rate of policy 2", kIndexSale, "rb_salePolicy2", "edit_fallRate", "", "跌幅必须填写！",
         "edit_fallRate"},
        {"sale rise rate of policy 3", kIndexSale, "rb_salePolicy3", "edit_upRate", "", "涨幅必须填写！", "edit_upRate"},
        {"another policy's empty box is no matter", kIndexSale, "rb_salePolicy1", "edit_upRate", "", "", ""},
        {"sale lots", kIndexSale, "", "edit_amount", "", "卖出数量必须填写！", "edit_amount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.prompter.Clear();
        // Empties the session list and cuts the grid to its heading row so each case can reuse the
        // same ids.
        rig.tasks.clear();
        rig.monitorGrid.SetRowCount(1);
        // A sale task starts as a monitored policy-2 task with every field filled, so only the box
        // under test is wrong.
        const TQelDataPtr task = c.kind == kIndexBuy ? BuyTask() : rig.AddMonitoredTask(kIndexSale, "20260310901", "399001", 1);
        if (c.kind == kIndexSale) {
            task->name = "深证成指";
            task->stockCode = "2|000002";
            task->salePrice = 9000;
            task->fallRate = 2;
            task->upRate = 3;
            task->floatPrice = 0.5f;
        }
        // Snapshot taken to prove that a refusal writes nothing back.
        const TQelData before = *task;
        ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
        StrategyDialogModel& model = Model(c.kind);
        if (c.kind == kIndexSale) {
            // The sale level and previous close are typed so that the sale checks pass up to the
            // box under test.
            model.SetText("edit_salePrice", "9500");
            model.SetText("lbl_splastprice", "10000.00");
        }
        if (*c.radio != '\0') model.Click(c.radio);
        model.SetText(c.box, c.text);
        // Taken before OK so that a check which moves no focus can be told from one that does.
        const std::string focusBefore = model.lastFocus();
        model.Ok();
        if (*c.message == '\0') {
            EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
            continue;
        }
        EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(model.lastFocus(), *c.focus == '\0' ? focusBefore : std::string(c.focus));
        EXPECT_TRUE(model.IsOpen());
        EXPECT_FLOAT_EQ(task->floatPrice, before.floatPrice);
        EXPECT_EQ(task->stockCode, before.stockCode);
        EXPECT_EQ(task->amount, before.amount);
        model.Cancel();
    }
}

TEST_F(IndexDialogTest, TheLimitCountsTheIndexCodeAsAContract) {
    // Ten fixed-price tasks on the ten distinct contracts ag1210 to ag1219 fill the limit of ten
    // contracts.
    for (int i = 0; i < 10; ++i)
        rig.AddMonitoredTask(kFixedPriceBuy, "2026031080" + std::to_string(i), "ag12" + std::to_string(10 + i));
    const TQelDataPtr task = BuyTask();  // its index code in row 11
    ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
    StrategyDialogModel& model = Model(kIndexBuy);
    // Switching to an index not yet in the grid would make an eleventh code. OK is refused without
    // setting focus, and the task keeps 000001.
    model.SetText("ccb_code", "深证成指");
    model.Change("ccb_code");
    model.Ok();
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"同时监控股票个数不能超过10个！"});
    EXPECT_EQ(model.lastFocus(), "");
    EXPECT_EQ(task->code, "000001");
    model.Cancel();

    // An index already in column 2 of the grid passes.
    rig.prompter.Clear();
    ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
    // Keeping 000001, which is already in the grid, adds no new code, so the limit is not reached.
    model.Ok();
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
}

TEST_F(IndexDialogTest, CancelOnlyClosesAndLeavesTheTaskAsItWas) {
    const TQelDataPtr task = BuyTask();
    ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
    StrategyDialogModel& model = Model(kIndexBuy);
    // Cancel writes nothing back to the task and resets no box.
    model.SetText("edit_buyPrice", "1");
    model.Cancel();
    EXPECT_FALSE(model.IsOpen());
    EXPECT_FLOAT_EQ(task->buyPrice, 3200);
    EXPECT_EQ(rig.monitorGrid.Cell(1, 0), "20260310900");
    EXPECT_EQ(model.Text("edit_buyPrice"), "1");  // nothing is reset
    // The next opening presets the boxes anew.
    ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
    EXPECT_EQ(model.Text("edit_buyPrice"), "3200.00");
    EXPECT_EQ(model.mode(), "modify");
    model.Cancel();

    // A sale task with a policy digit it does not know: no policy box is
    // preset, the traded code still is.
    const TQelDataPtr odd = SaleTask("9");
    ASSERT_TRUE(models.OpenStoredTask(*odd, kModeRemonitoring, rig.Run()));
    StrategyDialogModel& sale = Model(kIndexSale);
    EXPECT_TRUE(sale.Checked("rb_salePolicy1"));
    EXPECT_EQ(sale.Text("edit_salePrice"), "");
    EXPECT_EQ(sale.Text("edit_stcode"), "000002");
    EXPECT_EQ(sale.Text("lbl_stname"), "万科A");
}

}  // namespace
}  // namespace lingchuan
