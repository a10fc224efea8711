/*
 * Exercises the input checks: required and selected fields, the syntax and range of price text,
 * the daily price window around the limit prices, and text that must not contain the stores'
 * separators. Each check returns a FieldCheck that converts to bool and carries the message shown
 * for the field. The price window depends on the time of day, so that test runs under a fake
 * clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/tasks/input_checks.h"
#include "core/testing/fake_clock.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

using testing::ScopedFakeClock;

TEST(InputChecksTest, RequiredAndSelectedFields) {
    EXPECT_EQ(CheckSelected("", "合约代码").message, "合约代码必须选择！");
    EXPECT_TRUE(CheckSelected("cu1109", "合约代码"));
    // Text of only blanks and tabs counts as empty, so a required box holding " \t" fails.
    EXPECT_EQ(CheckRequired(" \t", true, "买入价").message, "买入价必须填写！");
    EXPECT_FALSE(CheckRequired("", true, "买入价"));
    EXPECT_TRUE(CheckRequired("", false, "买入价"));  // a disabled box passes
    EXPECT_TRUE(CheckRequired("1", true, "买入价"));
    EXPECT_EQ(CheckLots("", true, "买入数量").message, "买入数量必须填写！");
    EXPECT_TRUE(CheckLots("", false, "买入数量"));
}

TEST(InputChecksTest, PriceTextIsPlainDecimalWithDigitsBoundedAroundThePoint) {
    const struct {
        const char* text;
        const char* message;  // "" passes
    } cases[] = {
        {"12345", ""},
        {"123456", "价格范围必须在0-100000之间！"},
        {"12.125", ""},
        {"12.1255", "价格小数点位数不能超过三位！"},
        {"123456.1255", "价格小数点位数不能超过三位！"},  // the decimals are tested first
        {"123456.5", "价格范围必须在0-100000之间！"},
        {"", ""},
        {"+5", ""},
        // Plain decimal text only: what a paste may bring that the
        // conversion would take.
        {".", "“.”不是有效的数字"},
        {"1.2.3", "“1.2.3”不是有效的数字"},
        {"1e38", "“1e38”不是有效的数字"},
        {"1E5", "“1E5”不是有效的数字"},
        {"inf", "“inf”不是有效的数字"},
        {"0x10", "“0x10”不是有效的数字"},
        {" 1e3 ", "“1e3”不是有效的数字"},
        {"-5", "价格范围必须在0-100000之间！"},  // no price is negative
        {"-0.5", "价格范围必须在0-100000之间！"},
        {"-12.1255", "价格范围必须在0-100000之间！"},  // the sign is tested before the decimals
        {"-", "价格范围必须在0-100000之间！"},
        {"5-", "“5-”不是有效的数字"},
        {" -5", "价格范围必须在0-100000之间！"},  // a paste with blanks around the number
        {"\t-5", "价格范围必须在0-100000之间！"},
        {" 12.1255 ", "价格小数点位数不能超过三位！"},
        {" 123456\t", "价格范围必须在0-100000之间！"},
        {"  ", ""},
    };
    for (const auto& c : cases) {
        const FieldCheck check = CheckPriceText(c.text, "价格");
        // ok must agree with the message: an empty expected message means the check passes, and
        // any other message means it fails with exactly that text.
        EXPECT_EQ(check.ok, std::string(c.message).empty()) << c.text;
        EXPECT_EQ(check.message, c.message) << c.text;
    }
}

TEST(InputChecksTest, PriceWindowAppliesFrom0930To1500WithKnownLimits) {
    ScopedFakeClock fake;
    fake.clock.Set(2026, 12, 16, 10, 0);
    // At 10:00 the window is in force, and the limits are compared with a small tolerance: 9.99995
    // passes against a lower limit of 10, while 9.9998 fails.
    EXPECT_TRUE(PriceInWindow("9.99995", "10", "20"));
    EXPECT_FALSE(PriceInWindow("9.9998", "10", "20"));
    EXPECT_TRUE(PriceInWindow("20", "10", "20"));
    EXPECT_FALSE(PriceInWindow("20.0002", "10", "20"));
    // An unknown limit or a limit of 0, whatever its text, is no limit.
    for (const char* lower : {"-.-", "", " ", "0.0", "0.00", "0", "0.000"})
        EXPECT_TRUE(PriceInWindow("99999", lower, "20")) << lower;
    for (const char* upper : {"-.-", "", "0.00", "0"}) {
        EXPECT_TRUE(PriceInWindow("99999", "10", upper)) << upper;
        // Only the missing limit is dropped: with an upper limit of 0, the lower limit of 10 still
        // refuses 9.9998.
        EXPECT_FALSE(PriceInWindow("9.9998", "10", upper)) << upper;
    }
    // Inside the window, a price that does not convert, the empty one included, throws
    // ConversionError instead of returning false.
    EXPECT_THROW(PriceInWindow("abc", "10", "20"), ConversionError);
    EXPECT_THROW(PriceInWindow("", "10", "20"), ConversionError);
    for (int hour : {9, 15}) {
        fake.clock.Set(2026, 12, 16, hour, hour == 9 ? 30 : 0);  // both ends are inside
        EXPECT_FALSE(PriceInWindow("5", "10", "20")) << hour;
    }
    for (int hour : {9, 15}) {
        fake.clock.Set(2026, 12, 16, hour, hour == 9 ? 29 : 1);
        // At 09:29 and at 15:01 no window applies, so an out-of-range price and even unconvertible
        // text pass.
        EXPECT_TRUE(PriceInWindow("5", "10", "20")) << hour;
        EXPECT_TRUE(PriceInWindow("abc", "10", "20")) << hour;
    }
}

TEST(InputChecksTest, TextsWithASeparatorOfTheFileFormatsAreRefused) {
    for (const char* text : {"cu1109", "白银1212", "向上", "合约价格", "2", ""})
        EXPECT_TRUE(CheckStoreSafeText(text, "合约名称")) << text;
    for (const char* text : {"a,b", "a;b", "a:b", "a|b", "a=b", "a\rb", "a\nb"}) {
        const FieldCheck check = CheckStoreSafeText(text, "合约名称");
        EXPECT_FALSE(check) << text;
        // The message lists every refused separator, whichever one the text holds.
        EXPECT_EQ(check.message, "合约名称不能包含“,”“;”“:”“|”“=”或换行！");
    }
    // Text the files cannot store gets its own message, distinct from the separator one.
    EXPECT_EQ(CheckStoreSafeText("白银\xF0\x9F\x98\x80", "合约名称").message, "合约名称含有无法保存的字符！");
}

}  // namespace
}  // namespace lingchuan
