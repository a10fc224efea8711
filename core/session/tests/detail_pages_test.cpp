// The detail pages: the page of each kind's name and the texts of its value
// labels, and a click in the monitoring grid showing one page alone or none.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/session/desk_grid_models.h"
#include "core/session/detail_pages.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_description.h"
#include "core/tasks/task_grid.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

// Builds a task with every field filled, so the page of any kind finds its values; only the kind
// and the code change. The expected texts show prices with three decimals for "ag1212" and with
// two for "600000" and "000001", e.g. buyPrice 3500.2 becomes "3500.200" or "3500.20".
TQelData Task(int kind, const std::string& code = "ag1212") {
    TQelData t;
    t.kind = kind;
    t.id = "20121105001";
    t.code = code;
    t.name = "白银1212";
    t.salePolicy = "止损";
    t.stopLossPolicy = "固定止损";
    t.zyPrice = 3600.5f;
    t.zsPrice = 3400.25f;
    t.buyPrice = 3500.2f;
    t.salePrice = 3700.75f;
    t.latestZsPrice = 3410;
    t.amount = 2;
    t.trackPrice = 5;
    t.fallback = 1.5f;
    t.popback = 2.5f;
    t.crossTime = 3;
    t.direction = "向上";
    t.floatPrice = 1;
    t.conditions = {{"合约价格", "大于", 3500}};
    t.startTime = "09:35";
    t.endTime = "14:50";
    t.lowPrice = 3300;
    t.topPrice = 3800;
    t.intervalPrice = 10;
    t.intervalAmount = 1;
    t.remainPolicy = "All";
    t.doneAmount = 1;
    t.closeType = kCloseLong;
    return t;
}

// A label written twice keeps only its last text here, so the map can come out smaller than the
// page's list; that is how the size check in the kinds test detects duplicates.
std::map<std::string, std::string> ValuesByLabel(const DetailPageValues& page) {
    std::map<std::string, std::string> values;
    for (const DetailValue& value : page.values) values[value.label] = value.text;
    return values;
}

TEST(DetailPagesTest, EachKindsPageShowsItsValuesAndComposedTexts) {
    using Expected = std::map<std::string, std::string>;
    // Copies the full task of `kind` and then applies the optional change, so one case alters just
    // the fields it is about, such as mode, direction or topPrice.
    const auto with = [](int kind, std::function<void(TQelData&)> change = {}, const std::string& code = "ag1212") {
        TQelData t = Task(kind, code);
        if (change) change(t);
        return t;
    };
    // Each case names the page index it must land on and a subset of the labels with their exact
    // texts; the page may hold more labels than the case lists.
    const struct {
        const char* name;
        TQelData task;
        int page;
        Expected expected;  // among the page's values
    } cases[] = {
        {"跟踪卖出", with(kTrailingSale), 0,
         {{"lbl_transNo", "20121105001"}, {"lbl_code", "ag1212"}, {"lbl_stname", "白银1212"},
          {"lbl_salePolicy", "止损"}, {"lbl_zsPolicy", "固定止损"}, {"lbl_trackPrice", "5.000"},
          {"lbl_zyPrice", "3600.500"}, {"lbl_zsPrice", "3400.250"},
          {"lbl_latestZyPrice", "3600.500"},  // no trailing level yet: the take-profit price
          {"lbl_latestZsPrice", "3410.000"}, {"lbl_amount", "2"}, {"lbl_fallback", "1.500"}}},
        {"跟踪买入", with(kTrailingBuy), 1,
         {{"lbl_transNo1", "20121105001"}, {"lbl_buyPrice", "3500.200"},
          {"lbl_latestBuyPrice", "3500.200"},  // latestBuyPrice still 0
          {"lbl_amount1", "2"}, {"lbl_trackPrice0", "5.000"}, {"lbl_popback", "2.500"}, {"lbl_floatPrice1", "1.000"}}},
        {"跟踪买入 with a trailing level", with(kTrailingBuy, [](TQelData& t) { t.latestBuyPrice = 3490; }), 1,
         {{"lbl_latestBuyPrice", "3490.000"}}},
        {"定价卖出", with(kFixedPriceSale), 2,
         {{"lbl_transNo2", "20121105001"}, {"lbl_price2", "3700.750"}, {"lbl_amount2", "2"}, {"lbl_floatPrice2", "1.000"}}},
        {"定价买入", with(kFixedPriceBuy, {}, "600000"), 3,
         {{"lbl_code3", "600000"}, {"lbl_price3", "3500.20"}, {"lbl_floatPrice3", "1.00"}}},
        {"穿越卖出", with(kCrossingSale), 4,
         {{"lbl_amount4", "2"}, {"lbl_startTime4", "09:35"}, {"lbl_endTime4", "14:50"},
          {"lbl_saleCondition4", "当价格向上穿越3700.750时卖出"}, {"lbl_crossTime4", "3"}, {"lbl_floatPrice4", "1.000"}}},
        {"穿越买入", with(kCrossingBuy, [](TQelData& t) { t.direction = "向下"; }), 5,
         {{"lbl_transNo5", "20121105001"}, {"lbl_buyCondition5", "当价格向下穿越3500.200时买入"}, {"lbl_crossTime5", "3"}}},
        {"快速卖出", with(kQuickSale), 6, {{"lbl_transNo6", "20121105001"}, {"lbl_floatPrice6", "1.000"}, {"lbl_amount6", "2"}}},
        {"快速买入", with(kQuickBuy), 7, {{"lbl_stname7", "白银1212"}, {"lbl_floatPrice7", "1.000"}, {"lbl_amount7", "2"}}},
        {"条件卖出", with(kConditionSale), 8,
         {{"lbl_amount8", "2"}, {"lbl_saleCondition8", DescribeConditions(Task(kConditionSale).conditions)}}},
        {"条件买入", with(kConditionBuy), 9, {{"lbl_buyCondition9", DescribeConditions(Task(kConditionBuy).conditions)}}},
        {"定时买入", with(kTimedBuy), 10,
         {{"lbl_transNo11", "20121105001"}, {"lbl_price11", "定时时间:09:35,当价格位于3300.000至3800.000之间时下单"},
          {"lbl_amount11", "2"}, {"lbl_floatPrice11", "1.000"}}},
        {"定时卖出", with(kTimedSale, [](TQelData& t) { t.topPrice = 0; }), 11,
         {{"lbl_price12", "定时时间:09:35,当价格位于3300.000至0.000之间时下单"}}},
        {"低位买入", with(kLowBuy, [](TQelData& t) { t.mode = 1, t.buyPrice = 3500, t.crossTime = 5; }), 12,
         {{"lbl_transNo13", "20121105001"},
          {"lbl_price13", "当价格向下越过3500.000，并反弹至设定价格3500.000以上5分钟时买入"}}},
        {"低位买入", with(kLowBuy, [](TQelData& t) { t.mode = 0; }), 12,
         {{"lbl_price13", "当价格向下越过3500.200，并在最低点反弹2.500时买入"}}},
        {"冲高卖出", with(kHighSale, [](TQelData& t) { t.mode = 0; }), 13,
         {{"lbl_price14", "当价格向上越过3700.750，并在最高点回跌1.500时卖出"}, {"lbl_floatPrice14", "1.000"}}},
        {"冲高卖出", with(kHighSale, [](TQelData& t) { t.mode = 1; }), 13,
         {{"lbl_price14", "当价格向上越过3700.750，并回落至设定价格3700.750以下3分钟时卖出"}}},
        {"预警买入", with(kAlertBuy), 14, {{"lbl_transNo15", "20121105001"}, {"lbl_amount15", "2"}, {"lbl_floatPrice15", "1.000"}}},
        {"预警卖出", with(kAlertSale), 15, {{"lbl_code16", "ag1212"}, {"lbl_amount16", "2"}}},
        {"分步买入", with(kSteppedBuy), 16,
         {{"lbl_transNo17", "20121105001"}, {"lbl_amount17", "2"},
          {"lbl_condition17", "当价格向上穿越3500.200元时开始买入，每涨10.000元，买入1手"},
          {"lbl_policy17", "当价格向下回落超过起始价2.500元时,买入全部剩余数量"}, {"lbl_transAmount17", "1"}}},
        {"分步卖出", with(kSteppedSale, [](TQelData& t) { t.direction = "向下", t.remainPolicy = "None"; }), 17,
         {{"lbl_condition18", "当价格向下穿越3700.750元时开始卖出，每跌10.000元，卖出1手"},
          {"lbl_policy18", "当价格向上反弹超过起始价1.500元时,停止卖出"}, {"lbl_transAmount18", "1"}}},
        {"分步买入", with(kSteppedBuy, [](TQelData& t) { t.direction = "向下", t.remainPolicy = "None"; }), 16,
         {{"lbl_condition17", "当价格向下穿越3500.200元时开始买入，每跌10.000元，买入1手"},
          {"lbl_policy17", "当价格向上反弹超过起始价2.500元时,停止买入"}}},
        {"止盈止损", with(kStopProfitLoss), 18,
         {{"lbl_transNo19", "20121105001"}, {"lbl_floatPrice19", "1.000"}, {"lbl_condition19", DescribeZyZs(Task(kStopProfitLoss))}}},
        {"紧盯买入", with(kIndexBuy, {}, "000001"), 19,
         {{"lbl_transNo20", "20121105001"}, {"lbl_floatPrice20", "1.00"},
          {"lbl_condition20", DescribeTask(Task(kIndexBuy, "000001"))}}},
        {"紧盯卖出", with(kIndexSale, {}, "000001"), 20,
         {{"lbl_amount21", "2"}, {"lbl_condition21", DescribeTask(Task(kIndexSale, "000001"))}}},
    };
    // Held for the whole loop, so every composed page is made while these test folders exist.
    testing::ScopedTestFolders folders;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cutting at the first space turns "跟踪买入 with a trailing level" into the kind name "跟踪买入";
        // a name with no space gives npos, and substr keeps the whole string.
        const std::string name = std::string(c.name).substr(0, std::string(c.name).find(' '));
        const std::optional<DetailPageValues> page = ComposeDetailPage(name, c.task);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->page, c.page);
        // The name table and the page index must agree both ways: composing "定时买入" gives page 10,
        // and entry 10 of the table is "定时买入".
        EXPECT_EQ(DetailPageNames()[c.page], name);
        const auto values = ValuesByLabel(*page);
        // Equal sizes mean no label was written twice on the page.
        EXPECT_EQ(values.size(), page->values.size()) << "a label is written twice";
        for (const auto& [label, text] : c.expected) {
            const auto it = values.find(label);
            ASSERT_NE(it, values.end()) << label;
            EXPECT_EQ(it->second, text) << label;
        }
    }
}

// Every page starts with the id, code and name labels in that order; names with no page get -1 and
// compose nothing.
TEST(DetailPagesTest, EveryPageBeginsWithTheIdCodeAndNameAndOtherNamesHaveNoPage) {
    const TQelData task = Task(kFixedPriceBuy);
    // Label suffixes by page: page 0 has none, pages 1 to 9 use their own number, and from page 10
    // on the suffix is the page plus one. Page 10 uses "lbl_transNo11" and page 20 uses
    // "lbl_transNo21"; "10" is never a suffix.
    const char* suffixes[] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "11",
                              "12", "13", "14", "15", "16", "17", "18", "19", "20", "21"};
    // The 21 names here match the 21 suffixes above and the pages 0 to 20 of the cases table.
    ASSERT_EQ(DetailPageNames().size(), 21u);
    for (int page = 0; page < 21; ++page) {
        SCOPED_TRACE(page);
        const std::optional<DetailPageValues> composed = ComposeDetailPage(DetailPageNames()[page], task);
        ASSERT_TRUE(composed.has_value());
        const std::vector<DetailValue>& values = composed->values;
        ASSERT_GE(values.size(), 5u);
        const std::string n = suffixes[page];
        EXPECT_EQ(values[0].label, "lbl_transNo" + n);
        EXPECT_EQ(values[0].text, task.id);
        EXPECT_EQ(values[1].label, "lbl_code" + n);
        EXPECT_EQ(values[2].label, "lbl_stname" + n);
        EXPECT_EQ(values[2].text, task.name);
    }
    // These names, "紧盯大盘" among them, have no page, and both lookups must agree that they have
    // none.
    for (const char* name : {"紧盯大盘", "紧急清仓", "", "交易类型", "跟踪"}) {
        EXPECT_EQ(DetailPageOf(name), -1) << name;
        EXPECT_FALSE(ComposeDetailPage(name, task).has_value()) << name;
    }
}

// The main window's models with a few monitored tasks.
class ShowDetailTest : public ::testing::Test {
protected:
    // Row 0 is the header. Rows 1 to 3 hold a fixed-price buy, a 紧盯大盘 task and a timed sale, with
    // ids "20121105001" to "20121105003" built from the list size. Row 4 holds a task with id
    // "20121105009" that is not in `tasks`.
    ShowDetailTest() : models(DetailPageNames()) {
        for (int kind : {kFixedPriceBuy, kIndexWatch, kTimedSale}) {
            auto task = std::make_shared<TQelData>(Task(kind));
            task->id = "2012110500" + std::to_string(tasks.size() + 1);
            tasks.push_back(task);
            AppendTaskRow(models.monitorGrid, *task);
        }
        // A row whose task is gone from the session list.
        TQelData gone = Task(kCrossingBuy);
        gone.id = "20121105009";
        AppendTaskRow(models.monitorGrid, gone);
    }
    // Page 5 is shown before every click, so each test sees whether ShowDetail replaces or hides a
    // page left from an earlier click. The callback records each label's text in `written`.
    bool Click(int row) {
        written.clear();
        ShowOnlyPage(models.detailPages, 5);  // a page from an earlier click
        return ShowDetail(models.monitorGrid, models.detailPages, tasks, row,
                          [this](const std::string& label, const std::string& text) { written[label] = text; });
    }
    // True when any tab is visible. The hiding cases also check that the page control itself is
    // hidden.
    bool AnyPageVisible() const {
        for (int page = 0; page < models.detailPages.PageCount(); ++page)
            if (models.detailPages.TabVisible(page)) return true;
        return false;
    }

    // `tasks` is the session list that ShowDetail looks a row's id up in, and `written` gathers
    // what one click wrote.
    testing::ScopedTestFolders folders;
    DeskGridModels models;
    TaskList tasks;
    std::map<std::string, std::string> written;
};

// Row 1 is the fixed-price buy with code "ag1212", so its price shows three decimals, "3500.200",
// and page 3 is the only visible tab.
TEST_F(ShowDetailTest, ARowOfAKindWithAPageShowsThatPageAloneWithItsValues) {
    ASSERT_TRUE(Click(1));
    EXPECT_EQ(written.at("lbl_transNo3"), "20121105001");
    EXPECT_EQ(written.at("lbl_price3"), "3500.200");
    EXPECT_TRUE(models.detailPages.ControlVisible());
    EXPECT_EQ(models.detailPages.ActivePage(), 3);
    for (int page = 0; page < models.detailPages.PageCount(); ++page)
        EXPECT_EQ(models.detailPages.TabVisible(page), page == 3) << page;

    // Row 3, the timed sale, lands on page 11, so its labels carry the suffix "12".
    ASSERT_TRUE(Click(3));
    EXPECT_EQ(written.at("lbl_transNo12"), "20121105003");
    EXPECT_EQ(models.detailPages.ActivePage(), 11);
}

// A click on the header, on a kind with no page, on a row whose task is gone from the list, on an
// empty row or far below the grid writes nothing and returns false. In each case it also hides the
// page 5 that Click showed first, and the page control.
TEST_F(ShowDetailTest, TheHeaderAnEmptyRowAKindWithoutPageAndAGoneTaskHideEveryPage) {
    const struct {
        const char* what;
        int row;
    } cases[] = {{"no selection / header", 0}, {"紧盯大盘", 2}, {"task gone", 4}, {"empty row", 6}, {"below the grid", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Click(c.row));
        EXPECT_TRUE(written.empty());
        EXPECT_FALSE(AnyPageVisible());
        EXPECT_FALSE(models.detailPages.ControlVisible());
    }
}

}  // namespace
}  // namespace lingchuan
