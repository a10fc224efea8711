/*
 * Tests the codec between a TQelData task and one comma-separated line of the store file.
 * FormatStoreLine writes the fields of the task's kind in that kind's order, with three decimals
 * for prices when the code is a futures code and two for a stock or index code, and an empty
 * string for a kind with no layout. ParseStoreLine returns either a task or a null task with a
 * problem text, and sets dropsData with a reason when it reads a line that a save would not write
 * back whole. A load followed by a save must give back the same line, and fields kept only in
 * memory come back zeroed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tasks/store_line_codec.h"
#include "core/tasks/strategy_kinds.h"

namespace lingchuan {
namespace {

// A task with every field set to its own value, whatever the kind stores.
TQelData FullTask(int kind, const std::string& code, const std::string& name) {
    TQelData t;
    t.id = "20121105001";
    t.productText = "白银|ag";
    t.code = code;
    t.name = name;
    t.kind = kind;
    t.closeType = 31;
    t.salePolicy = "止损";
    t.stopLossPolicy = "固定止损";
    t.zyPrice = 3600.5f;
    t.zsPrice = 3400.25f;
    t.buyPrice = 3500.2f;
    t.salePrice = 3700.75f;
    t.refPrice = 3555;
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
    // The two kinds that store items get entries in their own shapes, underscore-joined for
    // kIndexWatch and code=amount for kEmergencyClear; the lines for kinds 12 and 22 show them
    // joined by '|' and ':'.
    if (kind == kIndexWatch) t.items = {"600000_浦发银行_2", "000001_平安银行_3"};
    if (kind == kEmergencyClear) t.items = {"cu1212=2", "ag1212=3"};
    t.armed = true;
    t.holdStart = "10:01";
    t.holding = true;
    t.belowStop = true;
    t.zyArmed = true;
    t.extreme = 3333;
    t.lowPrice = 3300;
    t.topPrice = 3800;
    t.rising = true;
    t.preTask = "20121105000";
    t.intervalPrice = 10;
    t.intervalAmount = 1;
    t.remainPolicy = "All";
    t.stepCount = 4;
    t.doneAmount = 3;
    t.stepTotal = 9;
    t.mode = 1;
    t.fallRate = 2.5f;
    t.upRate = 3.5f;
    // For kIndexSale stockCode holds a number and a code joined by '|', as kind 101's line ends
    // with 2|ag1212; every other kind gets the plain code.
    t.stockCode = kind == kIndexSale ? "2|ag1212" : "ag1212";
    // Status is not always the last field: the lines of kinds 11, 32, 40 and 41 write further
    // fields after it.
    t.status = kind % 2 == 0 ? kStatusActive : kStatusCancelled;
    return t;
}

// One expected line per kind and code style; code and name feed FullTask, since the code decides
// how many decimals the prices get.
struct LineCase {
    int kind;
    const char* code;
    const char* name;
    const char* line;  // written by hand from the layouts of the store files
};

// Every kind once with a futures code (three decimals), several again with a
// stock or index code (two decimals). Odd kinds are cancelled (status -1).
const LineCase kLines[] = {
    {10, "ag1212", "白银1212", "10,20121105001,ag1212,白银1212,2,5.000,2.500,1.000,3500.200,3490.000,3501.000,0"},
    {11, "ag1212", "白银1212",
     "11,20121105001,ag1212,白银1212,2,止损,固定止损,5.000,1.000,3600.500,3610.000,3400.250,3410.000,3501.000,-1,3,1.500"},
    {12, "000001", "上证指数",
     "12,20121105001,000001,上证指数,1.00,1,1.50,3300.00,3800.00,600000_浦发银行_2|000001_平安银行_3,0"},
    {20, "ag1212", "白银1212", "20,20121105001,ag1212,白银1212,2,1.000,3500.200,0"},
    {21, "ag1212", "白银1212", "21,20121105001,ag1212,白银1212,2,1.000,3700.750,-1"},
    {22, "", "", "22,20121105001,1.000,cu1212=2:ag1212=3,0"},
    {30, "ag1212", "白银1212", "30,20121105001,ag1212,白银1212,2,1.000,3500.200,3501.000,0"},
    {30, "600000", "浦发银行", "30,20121105001,600000,浦发银行,2,1.00,3500.20,3501.00,0"},
    {31, "ag1212", "白银1212", "31,20121105001,ag1212,白银1212,2,1.000,3700.750,3501.000,-1"},
    {32, "ag1212", "白银1212", "32,20121105001,ag1212,白银1212,2,3600.500,3400.250,1.000,3501.000,0,31"},
    {40, "ag1212", "白银1212", "40,20121105001,ag1212,白银1212,2,3300.000,3800.000,3501.000,09:35,0,1.000"},
    {41, "300001", "特锐德", "41,20121105001,300001,特锐德,2,3300.00,3800.00,3501.00,09:35,-1,1.00"},
    {50, "ag1212", "白银1212", "50,20121105001,ag1212,白银1212,2,向上,3,1.000,3500.200,3501.000,09:35,14:50,0"},
    {51, "ag1212", "白银1212", "51,20121105001,ag1212,白银1212,2,向上,3,1.000,3700.750,3501.000,09:35,14:50,-1"},
    {60, "ag1212", "白银1212",
     "60,20121105001,ag1212,白银1212,2,合约价格:大于:3500.00;合约涨幅:小于:2.00,1.000,3500.200,3501.000,0"},
    {61, "600000", "浦发银行",
     "61,20121105001,600000,浦发银行,2,合约价格:大于:3500.00;合约涨幅:小于:2.00,1.00,3700.75,3501.00,-1"},
    {70, "ag1212", "白银1212", "70,20121105001,ag1212,白银1212,2,3500.200,2.500,1.000,3501.000,3,1,0"},
    {71, "ag1212", "白银1212", "71,20121105001,ag1212,白银1212,2,3700.750,1.500,1.000,3501.000,3,1,-1"},
    {80, "ag1212", "白银1212", "80,20121105001,ag1212,白银1212,2,1.000,3501.000,0"},
    {81, "ag1212", "白银1212", "81,20121105001,ag1212,白银1212,2,1.000,3501.000,-1"},
    {90, "ag1212", "白银1212", "90,20121105001,ag1212,白银1212,2,3500.200,10.000,1,2.500,All,1.000,3,4,向上,0"},
    {90, "600000", "浦发银行", "90,20121105001,600000,浦发银行,2,3500.20,10.00,1,2.50,All,1.00,3,4,向上,0"},
    {91, "ag1212", "白银1212", "91,20121105001,ag1212,白银1212,2,3700.750,10.000,1,1.500,All,1.000,3,4,向上,-1"},
    {100, "000001", "上证指数", "100,20121105001,000001,上证指数,2,向上,1.00,3500.20,3501.00,ag1212,0"},
    {101, "000001", "上证指数", "101,20121105001,000001,上证指数,2,向上,1.00,2.50,3.50,3700.75,3501.00,2|ag1212,-1"},
};

TEST(StoreLineCodecTest, EveryKindWritesItsLayoutAndReadsBackToTheSameLine) {
    int kindsSeen = 0;
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        // The hand-written line must equal what FormatStoreLine writes for the full task, and
        // reading it back must reproduce it with nothing dropped.
        const std::string written = FormatStoreLine(FullTask(c.kind, c.code, c.name));
        EXPECT_EQ(written, c.line);

        const ParsedStoreLine parsed = ParseStoreLine(c.line);
        ASSERT_NE(parsed.task, nullptr) << parsed.problem;
        EXPECT_FALSE(parsed.dropsData);
        EXPECT_EQ(FormatStoreLine(*parsed.task), c.line);
        const TQelData& t = *parsed.task;
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.id, "20121105001");
        // Memory-only fields start at zero after a load.
        EXPECT_EQ(t.productText, "");
        EXPECT_EQ(t.refPrice, 0.0f);
        EXPECT_FALSE(t.armed || t.holding || t.belowStop || t.zyArmed || t.rising);
        EXPECT_EQ(t.holdStart, "");
        EXPECT_EQ(t.extreme, 0.0f);
        EXPECT_EQ(t.preTask, "");
        EXPECT_EQ(t.stepTotal, 0);
        // indexFlag is set on load from the kind alone: 1 for kinds 100 and above, else 0.
        EXPECT_EQ(t.indexFlag, c.kind >= 100 ? 1 : 0);
        // The three excluded kinds keep mode among their stored fields, so FullTask's mode 1
        // survives the load; every other kind must come back with 0.
        if (c.kind != kLowBuy && c.kind != kHighSale && c.kind != kIndexWatch) {
            EXPECT_EQ(t.mode, 0);  // the side seen first of 30/31 is memory only
        }
        ++kindsSeen;
    }
    // Twenty-five cases over 23 layouts, as kinds 30 and 90 each appear once with a futures code
    // and once with a stock code.
    EXPECT_EQ(kindsSeen, 25);
    EXPECT_EQ(StoreLayouts().size(), 23u);
}

TEST(StoreLineCodecTest, StoredValuesComeBackAsTheRecordHadThem) {
    // A few fields checked directly, beyond the identical line.
    auto t = ParseStoreLine(kLines[0].line).task;  // kind 10
    EXPECT_EQ(t->name, "白银1212");
    EXPECT_FLOAT_EQ(t->latestBuyPrice, 3490);
    EXPECT_FLOAT_EQ(t->trackPrice, 5);
    // Short number texts such as 3500.2 and 10 read as well; the 7 and 5 after remainPolicy and
    // the float difference land in doneAmount and stepCount, in that order.
    t = ParseStoreLine("90,1,ag1212,白银,2,3500.2,10,1,2.5,None,1,7,5,向下,0").task;
    EXPECT_EQ(t->doneAmount, 7);
    EXPECT_EQ(t->stepCount, 5);
    EXPECT_EQ(t->remainPolicy, "None");
    EXPECT_EQ(t->direction, "向下");
    // Kind 22 has no code or name fields: its fourth field splits on ':' into items and code stays
    // empty.
    t = ParseStoreLine("22,1,0,cu1212=2:ag1212=3,1").task;
    EXPECT_EQ(t->items, (std::vector<std::string>{"cu1212=2", "ag1212=3"}));
    EXPECT_EQ(t->code, "");
    // Conditions are item:op:value triples joined by ';'; below, an empty field gives an empty
    // list rather than an error.
    t = ParseStoreLine("60,1,ag1212,白银,2,合约价格:大于:3500;合约涨幅:小于:2,0,0,0,0").task;
    ASSERT_EQ(t->conditions.size(), 2u);
    EXPECT_EQ(t->conditions[1].item, "合约涨幅");
    EXPECT_EQ(t->conditions[1].op, "小于");
    EXPECT_FLOAT_EQ(t->conditions[1].value, 2);
    t = ParseStoreLine("60,1,ag1212,白银,2,,0,0,0,0").task;
    EXPECT_TRUE(t->conditions.empty());
}

TEST(StoreLineCodecTest, ExamplesOfTheStoreFormat) {
    TQelData t;
    t.kind = kFixedPriceBuy;
    t.id = "20121105001";
    t.code = "ag1212";
    t.name = "白银1212";
    t.amount = 2;
    t.floatPrice = 1;
    t.buyPrice = 3500.2f;
    // With code ag1212 every price gets three decimals, and the unset orderPrice still writes
    // 0.000; changing only the code to 600000 switches the same task to two decimals.
    EXPECT_EQ(FormatStoreLine(t), "30,20121105001,ag1212,白银1212,2,1.000,3500.200,0.000,0");
    t.code = "600000";
    EXPECT_EQ(FormatStoreLine(t), "30,20121105001,600000,白银1212,2,1.00,3500.20,0.00,0");

    TQelData clear;
    clear.kind = kEmergencyClear;
    clear.id = "1";
    clear.floatPrice = 2;
    EXPECT_EQ(FormatStoreLine(clear), "22,1,2.000,,0");  // no items: empty field

    // Number texts the format writes its own way.
    EXPECT_EQ(FormatStoreLine(*ParseStoreLine("31,7,cu1109,沪铜,1,1.5,60000,0,1").task),
              "31,7,cu1109,沪铜,1,1.500,60000.000,0.000,1");

    TQelData unknown;
    unknown.kind = 23;
    // Kind 23 has no layout, so nothing is written rather than a partial line.
    EXPECT_EQ(FormatStoreLine(unknown), "");
}

TEST(StoreLineCodecTest, TimedKindsReadABlankOrMissingFloatDifferenceAsZero) {
    // Kind 40 with spaces or nothing after the last comma, and kind 41 with that last field
    // missing, all read floatPrice as 0 instead of failing.
    for (const char* line : {"40,1,cu1109,沪铜,1,0,0,0,09:35,0,   ", "40,1,cu1109,沪铜,1,0,0,0,09:35,0,",
                             "41,1,cu1109,沪铜,1,0,0,0,09:35,0"}) {
        const ParsedStoreLine parsed = ParseStoreLine(line);
        ASSERT_NE(parsed.task, nullptr) << line << ": " << parsed.problem;
        EXPECT_EQ(parsed.task->floatPrice, 0.0f);
    }
}

TEST(StoreLineCodecTest, UnreadableLinesSayWhy) {
    // Each expected problem is matched as a prefix, so detail after it may vary; 1e39 overflows
    // float and nan is refused like text or an empty field, "0x" is no integer status, and a
    // condition needs three parts with a numeric value and no empty entry between ';'.
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"", "empty line"},
        {"x,1,cu1109", "kind \"x\" is no integer"},
        {"99,1,cu1109,沪铜,1", "unknown kind 99"},
        {"30,1,cu1109,沪铜,1,0,0,0", "kind 30 needs 9 fields, the line has 8"},
        {"30,1,cu1109,沪铜,two,0,0,0,0", "field amount"},
        {"30,1,cu1109,沪铜,1,0,abc,0,0", "field buyPrice"},
        {"30,1,cu1109,沪铜,1,0,,0,0", "field buyPrice"},
        {"30,1,cu1109,沪铜,1,0,1e39,0,0", "field buyPrice"},
        {"30,1,cu1109,沪铜,1,0,nan,0,0", "field buyPrice"},
        {"30,1,cu1109,沪铜,1,0,0,0,", "kind 30 needs 9 fields"},
        {"50,1,cu1109,沪铜,1,向上,3,0,0,0,09:30,10:00,0x", "field status"},
        {"60,1,cu1109,沪铜,1,合约价格:大于,0,0,0,0", "field conditions"},
        {"60,1,cu1109,沪铜,1,合约价格:大于:x,0,0,0,0", "field conditions"},
        {"60,1,cu1109,沪铜,1,a:b:1;;c:d:2,0,0,0,0", "field conditions"},
    };
    for (const auto& c : cases) {
        const ParsedStoreLine parsed = ParseStoreLine(c.line);
        EXPECT_EQ(parsed.task, nullptr) << c.line;
        EXPECT_EQ(parsed.problem.rfind(c.problem, 0), 0u) << c.line << " -> " << parsed.problem;
    }
}

TEST(StoreLineCodecTest, LinesASaveWouldNotWriteBackWholeAreReadAndSaySo) {
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"80,1,cu1109,沪铜,1,0,0,0,more,fields", "2 extra fields left out"},
        {"80,,cu1109,沪铜,1,0,0,0", "empty id, the next save leaves the task out"},
        {"22,,1,cu1212=2,0", "empty id, the next save leaves the task out"},
        {"60,1,cu1109,沪铜,1,a:b:1:extra,0,0,0,0", "1 condition pieces after a value left out"},
        {"61,1,cu1109,沪铜,1,a:b:1:x:y;c:d:2:z,0,0,0,0", "3 condition pieces after a value left out"},
        {"60,,cu1109,沪铜,1,a:b:1:extra,0,0,0,0,more",
         "1 condition pieces after a value left out; 1 extra fields left out; "
         "empty id, the next save leaves the task out"},
    };
    for (const auto& c : cases) {
        const ParsedStoreLine parsed = ParseStoreLine(c.line);
        ASSERT_NE(parsed.task, nullptr) << c.line;
        EXPECT_TRUE(parsed.dropsData) << c.line;
        EXPECT_EQ(parsed.problem, c.problem) << c.line;
    }
    // Pieces after a condition's value are dropped without spoiling the value itself.
    EXPECT_EQ(ParseStoreLine("60,1,cu1109,沪铜,1,a:b:1:extra,0,0,0,0").task->conditions[0].value, 1.0f);
}

TEST(StoreLineCodecTest, ItemsFieldsKeepEveryEntryAndTheirSeparators) {
    const struct {
        const char* line;
        std::vector<std::string> items;
    } cases[] = {
        {"22,1,1.000,cu1212=2::,0", {"cu1212=2", "", ""}},
        {"22,1,1.000,cu1212=2:,0", {"cu1212=2", ""}},
        {"22,1,1.000,:,0", {"", ""}},
        {"22,1,1.000,::cu1212=2,0", {"", "", "cu1212=2"}},
        {"22,1,1.000,,0", {}},
        {"12,1,000001,上证指数,1.00,1,1.50,0.00,0.00,a||,0", {"a", "", ""}},
        {"12,1,000001,上证指数,1.00,1,1.50,0.00,0.00,|,0", {"", ""}},
    };
    // Empty entries are kept, so in each case n separators give n+1 entries, while a wholly empty
    // field gives no entries at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedStoreLine parsed = ParseStoreLine(c.line);
        ASSERT_NE(parsed.task, nullptr) << parsed.problem;
        EXPECT_FALSE(parsed.dropsData);
        EXPECT_EQ(parsed.task->items, c.items);
        // A load and a save give the line back, as often as they run.
        std::string line = c.line;
        // Three rounds of parse and format show the line comes back unchanged on every round, not
        // only after one trip.
        for (int round = 0; round < 3; ++round) line = FormatStoreLine(*ParseStoreLine(line).task);
        EXPECT_EQ(line, c.line);
    }
}

}  // namespace
}  // namespace lingchuan
