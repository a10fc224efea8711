/*
 * Tests the product table read from products.dat and the helpers built on it. These cover lookup
 * by contract code, names and price ticks, tick multiples, code case, and the contract months
 * listed at the current date. The table is GBK XML in which every element under the root is a
 * product, whatever its name, while comments are not. ProductTableTest installs a table parsed
 * from kProducts, so no file is read. The ProductFileTest cases drive FromXml and GetProducts
 * directly. Month lists depend on the date, so each of those cases sets a fake clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/files/paths.h"
#include "core/tasks/kiv_products.h"
#include "core/tasks/product_functions.h"
#include "core/tasks/product_names.h"
#include "core/testing/fake_clock.h"
#include "core/testing/test_folders.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::ScopedFakeClock;
using testing::ScopedTestFolders;

// A product table as the supplied file holds it: GBK bytes under a GBK
// declaration.
std::string ProductsXml(const std::string& products) {
    // The whole text, declaration included, is converted to GBK, with CRLF line ends as in the
    // supplied file.
    return ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<products>\r\n" + products + "</products>\r\n");
}

// Eight products. The comment is skipped and the item element counts. IF's tick has blanks around
// it, and p4 has no priceTick. The market and period values vary to drive the month rules below.
const std::string kProducts =
    "  <product code=\"cu\" name=\"沪铜\" market=\"1\" period=\"1\"><priceTick>10</priceTick></product>\r\n"
    "  <!-- a comment is no product -->\r\n"
    "  <product code=\"m\" name=\"豆粕\" market=\"2\" period=\"3\"><priceTick>1</priceTick></product>\r\n"
    "  <item code=\"SR\" name=\"白糖\" market=\"3\" period=\"3\"><priceTick>1</priceTick></item>\r\n"
    "  <product code=\"IF\" name=\"沪深300\" market=\"4\" period=\"4\"><priceTick> 0.2 </priceTick></product>\r\n"
    "  <product code=\"p2\" name=\"二\" market=\"1\" period=\"2\"><priceTick>2</priceTick></product>\r\n"
    "  <product code=\"p3\" name=\"三\" market=\"1\" period=\"3\"><priceTick>3</priceTick></product>\r\n"
    "  <product code=\"p4\" name=\"四\" market=\"1\" period=\"4\"/>\r\n"
    "  <product code=\"zz\" name=\"郑二\" market=\"3\" period=\"2\"><priceTick>1</priceTick></product>\r\n";

class ProductTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProductsForTesting(std::make_unique<TKivProducts>(TKivProducts::FromXml(ProductsXml(kProducts))));
    }
    ScopedTestFolders folders;
};

TEST(ProductNamesTest, PrefixAndLabelForEveryCodeShape) {
    const std::pair<const char*, const char*> prefixes[] = {
        {"m1109", "m"}, {"cu1109", "cu"}, {"IF1109", "IF"}, {"SR109", "SR"}, {"cu", "cu"}, {"", ""}, {"1109", ""}};
    for (const auto& [code, prefix] : prefixes) EXPECT_EQ(ProductPrefix(code), prefix) << code;

    // These labels come without the test table. IF is labelled 股指期货 rather than by a table name,
    // and an unknown prefix gets an empty name before the bar.
    const std::pair<const char*, const char*> labels[] = {
        {"m1109", "豆粕|m"}, {"cu1109", "沪铜|cu"}, {"IF1109", "股指期货|IF"},
        {"SR109", "白糖|SR"}, {"SR1109", "白糖|SR"}, {"zz1109", "|zz"}};
    for (const auto& [code, label] : labels) EXPECT_EQ(ProductLabel(code), label) << code;
}

TEST_F(ProductTableTest, ReadsTheGbkTableAndFindsProductsByContractCode) {
    const TKivProducts& table = GetProducts();
    ASSERT_EQ(table.Count(), 8u);
    const TKivProduct* m = GetProduct("m1109");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "豆粕");
    EXPECT_EQ(m->market, 2);
    EXPECT_EQ(m->period, "3");
    // Lookup ignores case and uses the code's prefix, so CU1109 finds the same entry as cu.
    EXPECT_EQ(GetProduct("CU1109"), GetProduct("cu"));
    EXPECT_EQ(GetProduct("sr109")->code, "SR");  // any element name is a product
    EXPECT_EQ(GetProduct("m1"), nullptr);        // two characters: the code itself is the key
    EXPECT_EQ(GetProductName("IF1109"), "沪深300");
    EXPECT_EQ(GetProductName("xx1109"), "");
    EXPECT_FLOAT_EQ(GetPriceTick("IF1109"), 0.2f);
    EXPECT_FLOAT_EQ(GetPriceTick("p41109"), 0.0f);  // no priceTick element
    // A missing priceTick element and an unknown product both give a tick of 0.
    EXPECT_FLOAT_EQ(GetPriceTick("xx1109"), 0.0f);
    // ListProducts gives name|code in table order.
    EXPECT_EQ(ListProducts().front(), "沪铜|cu");
    EXPECT_EQ(ListProducts().at(2), "白糖|SR");
}

TEST_F(ProductTableTest, TickMultipleAndCodeCase) {
    // The result is the tick times the count, written with two decimals: 0.2 × 3 = 0.60 and 10 × 2
    // = 20.00. An unknown product's tick of 0 gives 0.00.
    EXPECT_EQ(FormatTickMultiple("IF1109", "3"), "0.60");
    EXPECT_EQ(FormatTickMultiple("cu1109", "2"), "20.00");
    EXPECT_EQ(FormatTickMultiple("xx1109", "2"), "0.00");
    // An empty code or an empty count gives empty text rather than an error.
    EXPECT_EQ(FormatTickMultiple("", "3"), "");
    EXPECT_EQ(FormatTickMultiple("cu1109", ""), "");
    // The count must be a whole number, so 1.5 throws just as "x" does.
    EXPECT_THROW(FormatTickMultiple("cu1109", "1.5"), ConversionError);
    EXPECT_THROW(FormatTickMultiple("cu1109", "x"), ConversionError);

    // Codes whose product is upper case in the table are raised to upper case. Lower-case products
    // such as m and cu, and the unknown xx, are left as typed.
    EXPECT_EQ(NormalizeContractCode("if1109"), "IF1109");
    EXPECT_EQ(NormalizeContractCode("sr109"), "SR109");
    EXPECT_EQ(NormalizeContractCode("CU1109"), "CU1109");
    EXPECT_EQ(NormalizeContractCode("m1109"), "m1109");
    EXPECT_EQ(NormalizeContractCode("xx1109"), "xx1109");
}

TEST_F(ProductTableTest, ContractMonthsFollowTheListingRuleAndTheClock) {
    struct Case {
        int year, month;
        const char* product;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        // September 2011, market 1, the four listing rules.
        {2011, 9, "cu", {"1109", "1110", "1111", "1112", "1201", "1202", "1203", "1204", "1205", "1206", "1207", "1208"}},
        {2011, 9, "p2", {"1110", "1111", "1112", "1201", "1202", "1203", "1204", "1205", "1206", "1207", "1208", "1209"}},
        {2011, 9, "p3", {"1110", "1112", "1202", "1204", "1206", "1208"}},
        {2011, 9, "p4", {"1109", "1112", "1203", "1206"}},
        // December 2011.
        {2011, 12, "cu", {"1112", "1201", "1202", "1203", "1204", "1205", "1206", "1207", "1208", "1209", "1210", "1211"}},
        {2011, 12, "p2", {"1201", "1202", "1203", "1204", "1205", "1206", "1207", "1208", "1209", "1210", "1211", "1212"}},
        {2011, 12, "p3", {"1201", "1203", "1205", "1207", "1209", "1211"}},
        {2011, 12, "p4", {"1112", "1203", "1206", "1209"}},
        // Zhengzhou: one year digit.
        {2011, 9, "SR", {"110", "112", "202", "204", "206", "208"}},
        {2025, 8, "SR", {"509", "511", "601", "603", "605", "607"}},
        {2026, 12, "zz", {"701", "702", "703", "704", "705", "706", "707", "708", "709", "710", "711", "712"}},
        {2029, 11, "SR", {"912", "002", "004", "006", "008", "010"}},
        {2026, 1, "p4", {"2603", "2606", "2609", "2612"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + " " + c.product);
        ScopedFakeClock fake;
        // The 15th at 10:00 is mid-month, so only the year and month matter.
        fake.clock.Set(c.year, c.month, 15, 10, 0);
        EXPECT_EQ(CurrentYear(), c.year);
        EXPECT_EQ(CurrentMonth(), c.month);
        std::vector<std::string> expected;
        // ListContracts builds each entry as the given name, a bar, the product and the month
        // text.
        for (const std::string& code : c.codes) expected.push_back("名|" + std::string(c.product) + code);
        EXPECT_EQ(ListContracts(c.product, "名"), expected);
    }
    // An unknown product lists nothing.
    EXPECT_TRUE(ListContracts("xx", "未知").empty());
}

TEST(ContractMonthTextTest, YearAndMonthDigits) {
    EXPECT_EQ(ContractMonthText(2011, 9, 1), "1109");
    // A month past 12 carries into the next year: 2011 month 14 gives 1202.
    EXPECT_EQ(ContractMonthText(2011, 14, 1), "1202");
    // A third argument of 3, as for the market-3 products above, gives one year digit, so 2025
    // month 13 gives 601.
    EXPECT_EQ(ContractMonthText(2011, 9, 3), "109");
    EXPECT_EQ(ContractMonthText(2025, 13, 3), "601");
    EXPECT_EQ(ContractMonthText(2026, 6, 3), "606");
    EXPECT_EQ(YearText(11, 3), "1");
    EXPECT_EQ(YearText(20, 3), "0");
    EXPECT_EQ(YearText(26, 4), "26");
    // Pads with zeros to the width but never cuts a longer number.
    EXPECT_EQ(PadNumber(7, 2), "07");
    EXPECT_EQ(PadNumber(123, 2), "123");
}

TEST(ProductFileTest, DamagedTablesAreRefusedWithAClearError) {
    struct Case {
        const char* name;
        std::string bytes;
        bool conversion;  // ConversionError, else FileError
    };
    // Three levels of entities, each repeating the one below eight times, so &d; would stand for
    // 10 × 8 × 8 × 8 = 5,120 characters. The table is refused rather than expanded.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<p><product code=\"&d;\" market=\"1\"/></p>";
    const Case cases[] = {
        {"not XML", "this is no XML", false},
        {"cut short", ProductsXml(kProducts).substr(0, 120), false},
        {"empty", "", false},
        {"document type with entities", laughs, false},
        {"external entity", "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><p>&x;</p>", false},
        {"no market", ProductsXml("<product code=\"cu\" name=\"n\" period=\"1\"/>"), true},
        {"market no integer", ProductsXml("<product code=\"cu\" name=\"n\" market=\"1x\" period=\"1\"/>"), true},
        {"tick no number", ProductsXml("<product code=\"cu\" market=\"1\"><priceTick>ten</priceTick></product>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders folders;
        // Bad XML and refused document types throw FileError. A product that lacks a number or has
        // a malformed one throws ConversionError.
        if (c.conversion)
            EXPECT_THROW(TKivProducts::FromXml(c.bytes), ConversionError);
        else
            EXPECT_THROW(TKivProducts::FromXml(c.bytes), FileError);
    }
}

TEST(ProductFileTest, AMissingFileIsTriedAgainOnEveryCall) {
    ScopedTestFolders folders;
    // Without products.dat every call reads again and throws, and no failure is kept.
    EXPECT_THROW(GetProducts(), FileError);
    EXPECT_THROW(GetProductName("cu1109"), FileError);
    // Once the file exists, the next call loads it without any reset.
    std::ofstream(folders.programDir() / "products.dat", std::ios::binary) << ProductsXml(kProducts);
    EXPECT_EQ(GetProductName("cu1109"), "沪铜");
    const auto log = testing::ReadLogLines(folders.logFile());
    ASSERT_EQ(log.size(), 3u);  // header and two failed reads
    // log[1] is the first failure's line, and it names the file.
    EXPECT_NE(log[1].find("Load products failed:"), std::string::npos) << log[1];
    EXPECT_NE(log[1].find("products.dat"), std::string::npos) << log[1];
}

}  // namespace
}  // namespace lingchuan
