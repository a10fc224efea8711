/*
 * Tests the readable text DescribeTask builds for each task kind and the contract limit
 * CanMonitorContract applies to the task grid. The fixture installs a two-entry stock table with
 * SetStocksForTesting so that code-to-name lookups, such as those for kind 22's items and kind
 * 101's stockCode, give known names. Each case starts from Task, which sets every field, then
 * changes a few and compares the whole text, so the cases pin which parts drop out for zero,
 * negative or empty values. Prices follow the store's rule: three decimals for futures codes and
 * two for stock and index codes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/tasks/grid_model.h"
#include "core/tasks/stocks.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/testing/test_folders.h"
#include "core/text/compress.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::ScopedTestFolders;

// Sets every field any template reads, each to a distinct value so it can be traced in the text;
// the default code ag1212 prints with three decimals.
TQelData Task(int kind, const std::string& code = "ag1212") {
    TQelData t;
    t.kind = kind;
    t.id = "20121105001";
    t.code = code;
    t.name = "白银1212";
    t.closeType = 31;
    t.salePolicy = "止损";
    t.stopLossPolicy = "固定止损";
    t.zyPrice = 3600.5f;
    t.zsPrice = 3400.25f;
    t.buyPrice = 3500.2f;
    t.salePrice = 3700.75f;
    t.orderPrice = 3501;
    t.latestZyPrice = 3610;
    t.latestZsPrice = 3410;
    t.latestBuyPrice = 3490;
    t.amount = 2;
    t.trackPrice = 5;
    t.fallback = 1.5f;
    t.popback = 2.5f;
    t.crossTime = 3;
    t.direction = "向上";
    t.floatPrice = 1;
    t.conditions = {{"合约价格", "大于", 3500}, {"合约涨幅", "小于", 2}};
    t.startTime = "09:35";
    t.endTime = "14:50";
    t.lowPrice = 3300;
    t.topPrice = 3800;
    t.intervalPrice = 10;
    t.intervalAmount = 1;
    t.remainPolicy = "All";
    t.mode = 1;
    t.fallRate = 2.5f;
    t.upRate = 3.5f;
    t.stockCode = "ag1212";
    return t;
}

class DescribeTaskTest : public ::testing::Test {
protected:
    // Installs its own table so name lookups do not depend on a stocks.dat file in the test
    // folders.
    DescribeTaskTest() {
        SetStocksForTesting(std::make_unique<TStocks>(
            TStocks::FromBytes(CompressString(ToGbk("ag1212=白银1212\r\ncu1212=沪铜1212\r\n")))));
    }
    ScopedTestFolders folders;
};

TEST_F(DescribeTaskTest, EveryKindFollowsItsTemplate) {
    struct Case {
        const char* name;
        std::function<TQelData()> task;
        const char* text;
    };
    // with builds a factory that makes a fresh full task and applies one change, so no case sees
    // another's edits; plain applies no change.
    const auto with = [](int kind, std::function<void(TQelData&)> change, const std::string& code = "ag1212") {
        return [=] {
            TQelData t = Task(kind, code);
            change(t);
            return t;
        };
    };
    const auto plain = [&](int kind, const std::string& code = "ag1212") { return with(kind, [](TQelData&) {}, code); };
    // index12 uses code 000001 and two underscore-joined entries, varying only mode, which picks
    // the sentence.
    const auto index12 = [](int mode) {
        return [mode] {
            TQelData t = Task(kIndexWatch, "000001");
            t.mode = mode;
            t.items = {"600000_浦发银行_2", "000001_平安银行_3"};
            return t;
        };
    };
    // index101 varies stockCode: the number before '|' picks the sentence and the code after it is
    // looked up for the name, while "9" with no code gives neither.
    const auto index101 = [](const char* stockCode) {
        return [stockCode] {
            TQelData t = Task(kIndexSale, "000001");
            t.name = "上证指数";
            t.stockCode = stockCode;
            return t;
        };
    };
    const Case cases[] = {
        {"10", plain(10),
         "初始买入价:3500.200,最新买入价:3490.000,跟踪差价:5.000,回弹幅度:2.500,浮动差价:1.000,下单价:3501.000"},
        {"11 stop only: no fallback", plain(11),
         "卖出策略:止损,止损策略:固定止损,初始止赢价:3600.500,初始止损价:3400.250,最新止赢价:3610.000,"
         "最新止损价:3410.000,跟踪差价:5.000,浮动差价:1.000,下单价:3501.000"},
        {"11 both, nothing optional", with(11, [](TQelData& t) {
             // With the policies empty and the prices zero, only the policy label with an empty
             // value and the fallback part remain.
             t.salePolicy = "";
             t.stopLossPolicy = "";
             t.zyPrice = t.zsPrice = t.latestZyPrice = t.latestZsPrice = t.trackPrice = t.floatPrice = 0;
             t.orderPrice = 0;
         }),
         "卖出策略:,回跌幅度:1.500"},
        {"11 take-profit", with(11, [](TQelData& t) { t.salePolicy = "止赢"; }),
         "卖出策略:止赢,止损策略:固定止损,初始止赢价:3600.500,初始止损价:3400.250,最新止赢价:3610.000,"
         "最新止损价:3410.000,跟踪差价:5.000,浮动差价:1.000,回跌幅度:1.500,下单价:3501.000"},
        {"12 mode 1", index12(1), "沪指向下跌幅超过1.50%时卖出，浦发银行(600000) 2手|平安银行(000001) 3手"},
        {"12 mode 2", index12(2), "沪指向下跌破3300.00点时卖出，浦发银行(600000) 2手|平安银行(000001) 3手"},
        {"12 mode 3", index12(3),
         "沪指向上越过3800.00点后，又回落到该点位以下时卖出，浦发银行(600000) 2手|平安银行(000001) 3手"},
        {"12 other mode, short entry", with(12, [](TQelData& t) {
             // Entries with fewer '_'-parts leave the missing pieces empty, printed as "(600000)
             // 手" and "b(a) 手", with the '|' between them kept.
             t.mode = 0;
             t.items = {"600000", "a_b"};
         }),
         "(600000) 手|b(a) 手"},
        {"20", plain(20), "浮动差价:1.000,买入价:3500.200"},
        {"21", plain(21), "浮动差价:1.000,卖出价:3700.750"},
        {"21 not sent yet", with(21, [](TQelData& t) { t.salePrice = 0; }), "浮动差价:1.000"},
        {"22", with(22, [](TQelData& t) { t.items = {"cu1212=2", "ag1212=3", "xx9999=1", "5"}; }, ""),
         "清仓股票：cu1212|沪铜1212:2,ag1212|白银1212:3,xx9999|:1,|:5"},
        {"30", plain(30), "买入价:3500.200,下单价:3501.000,浮动差价:1.000"},
        {"30 example", with(30, [](TQelData& t) {
             // A zero orderPrice leaves out the order price part; compare the stock code case
             // below, where the same numbers get two decimals.
             t.code = "cu1212";
             t.buyPrice = 60000;
             t.floatPrice = 10;
             t.orderPrice = 0;
         }),
         "买入价:60000.000,浮动差价:10.000"},
        {"30 example, stock code", with(30, [](TQelData& t) {
             t.code = "600000";
             t.buyPrice = 60000;
             t.floatPrice = 10;
             t.orderPrice = 0;
         }),
         "买入价:60000.00,浮动差价:10.00"},
        {"31", plain(31), "卖出价:3700.750,下单价:3501.000,浮动差价:1.000"},
        {"32", plain(32),
         "当价格向上越过3600.500时止盈平空仓,当价格向下越过3400.250时止损平空仓,浮动差价:1.000,下单价:3501.000"},
        {"32 example", with(32, [](TQelData& t) {
             // closeType 30 changes the closing wording from the 31 cases, and zero stop-loss,
             // float and order prices drop their clauses while the comma after the first clause
             // stays.
             t.closeType = 30;
             t.zyPrice = 3600;
             t.zsPrice = t.floatPrice = t.orderPrice = 0;
         }),
         "当价格向上越过3600.000时止盈平多仓,"},
        {"32 negative levels are shown", with(32, [](TQelData& t) {
             // The negative take-profit level is printed as is, while a tiny positive stop level
             // and a negative float difference drop out.
             t.zyPrice = -5;
             t.zsPrice = 0.00005f;
             t.floatPrice = -1;
             t.orderPrice = 0;
         }),
         "当价格向上越过-5.000时止盈平空仓,"},
        {"40", plain(40), "定时时间:09:35,当价格位于3300.000至3800.000之间时下单,浮动差价:1.000,下单价:3501.000"},
        {"41", plain(41), "定时时间:09:35,当价格位于3300.000至3800.000之间时下单,浮动差价:1.000,下单价:3501.000"},
        {"50", plain(50),
         "当价格向上穿越3500.200元时买入,浮动差价:1.000,下单价:3501.000,有效穿越时间:3分钟,监控时间:09:35至14:50"},
        {"51 without window", with(51, [](TQelData& t) {
             // Empty window times still print the window label with nothing around its separator,
             // and the negative float difference drops out.
             t.startTime = t.endTime = "";
             t.floatPrice = -1;
             t.orderPrice = 0;
         }),
         "当价格向上穿越3700.750元时卖出,有效穿越时间:3分钟,监控时间:至"},
        {"60", plain(60), "合约价格大于3500.00,合约涨幅小于2.00%,浮动差价:1.000,下单价:3501.000"},
        {"61 no conditions", with(61, [](TQelData& t) { t.conditions.clear(); }), ",浮动差价:1.000,下单价:3501.000"},
        {"70 hold", plain(70),
         "当价格向下越过3500.200，并反弹至设定价格3500.200以上3分钟时买入,浮动差价:1.000,下单价:3501.000"},
        {"70 rebound", with(70, [](TQelData& t) { t.mode = 0; }),
         "当价格向下越过3500.200，并在最低点反弹2.500时买入,浮动差价:1.000,下单价:3501.000"},
        {"71 hold", plain(71),
         "当价格向上越过3700.750，并回落至设定价格3700.750以下3分钟时卖出,浮动差价:1.000,下单价:3501.000"},
        {"71 fallback", with(71, [](TQelData& t) { t.mode = 0; }),
         "当价格向上越过3700.750，并在最高点回跌1.500时卖出,浮动差价:1.000,下单价:3501.000"},
        {"80", plain(80), "浮动差价:1.000"},
        {"81", plain(81), "浮动差价:1.000"},
        {"90 up, all", plain(90),
         "当价格向上穿越3500.200元时开始买入,每涨10.000时,买入1手,当价格向下回落超过起始价2.500元时全部买入,浮动差价:1.000"},
        {"90 down, none", with(90, [](TQelData& t) {
             // Direction and remainPolicy choose the wording of each clause; a zero float
             // difference leaves out the trailing part.
             t.direction = "向下";
             t.remainPolicy = "None";
             t.floatPrice = 0;
         }),
         "当价格向下穿越3500.200元时开始买入,每跌10.000时,买入1手,当价格向上反弹超过起始价2.500元时停止买入"},
        {"91 up, all", plain(91),
         "当价格向上穿越3700.750元时开始卖出,每涨10.000时,卖出1手,当价格向下回落超过起始价1.500元时全部卖出,浮动差价:1.000"},
        {"91 down, none", with(91, [](TQelData& t) {
             // The same change for the sell kind, with the float difference kept so its part still
             // ends the text.
             t.direction = "向下";
             t.remainPolicy = "None";
         }),
         "当价格向下穿越3700.750元时开始卖出,每跌10.000时,卖出1手,当价格向上反弹超过起始价1.500元时停止卖出,浮动差价:1.000"},
        {"100", with(100, [](TQelData& t) { t.name = "上证指数"; }, "000001"),
         "当上证指数向上穿越3500.20点时买入白银12122手,浮动差价:1.00,下单价:3501.00"},
        {"101 crossing", index101("1|ag1212"), "当上证指数向上穿越3700.75点时卖出白银12122手,浮动差价:1.00,下单价:3501.00"},
        {"101 fall", index101("2|ag1212"), "当上证指数下跌2.50%时卖出白银12122手,浮动差价:1.00,下单价:3501.00"},
        {"101 rise", index101("3|cu1212"), "当上证指数上涨3.50%时卖出沪铜12122手,浮动差价:1.00,下单价:3501.00"},
        {"101 other policy", index101("9"), "当上证指数时卖出2手,浮动差价:1.00,下单价:3501.00"},
        {"no such kind", plain(0), ""},
        {"no such kind either", plain(23), ""},
    };
    // Each factory runs inside the loop, so every case describes a freshly built task.
    for (const Case& c : cases) EXPECT_EQ(DescribeTask(c.task()), c.text) << c.name;
}

TEST_F(DescribeTaskTest, ConditionsOnTheirOwn) {
    // Condition values print with two decimals and a percent sign follows only the 合约涨幅 item here;
    // several conditions join with ',' and none gives an empty text.
    EXPECT_EQ(DescribeConditions({{"合约涨幅", "大于", 2}}), "合约涨幅大于2.00%");
    EXPECT_EQ(DescribeConditions({{"合约价格", "小于等于", 3500.25f}, {"成交量", "大于", 0}}),
              "合约价格小于等于3500.25,成交量大于0.00");
    EXPECT_EQ(DescribeConditions({}), "");
}

TEST(CanMonitorContractTest, TenDifferentContractsAtMost) {
    // Row 0 holds the headers, so add looks from row 1 for the first row with an empty first
    // column and grows the grid by one row when none is free.
    GridModel grid({"编号", "交易类型", "合约代码", "合约名称", "交易数量", "当前价格", "交易策略"}, 9);
    const auto add = [&](const std::string& id, const std::string& code) {
        int row = 1;
        while (row < grid.RowCount() && !grid.Cell(row, 0).empty()) ++row;
        if (row == grid.RowCount()) grid.SetRowCount(row + 1);
        grid.SetRow(row, {id, "定价买入", code});
    };
    // Nine distinct contracts, cu120 through cu128, one task each.
    for (int i = 0; i < 9; ++i) add("t" + std::to_string(i), "cu12" + std::to_string(i));
    add("t9", "cu120");  // a second task on a contract already counted
    EXPECT_TRUE(CanMonitorContract(grid, "zn1212"));  // nine contracts so far
    add("t10", "cu129");
    // Ten contracts: only those ten are still welcome.
    EXPECT_FALSE(CanMonitorContract(grid, "zn1212"));
    EXPECT_TRUE(CanMonitorContract(grid, "cu120"));
    EXPECT_TRUE(CanMonitorContract(grid, "cu129"));
    EXPECT_FALSE(CanMonitorContract(grid, "CU120"));  // codes compare exactly

    // Rows below the first free row are not counted.
    grid.ClearRow(3);
    // Clearing row 3 makes it the first free row, so the rows after it stop counting and fewer
    // than ten contracts remain.
    EXPECT_TRUE(CanMonitorContract(grid, "zn1212"));
}

}  // namespace
}  // namespace lingchuan
