/*
 * Checks price, money and number texts against fixed expectations. They run once in the classic
 * locale and again under a C++ global locale and a C library locale whose decimal point is ",", so
 * neither formatting nor parsing may follow either. Also covers the tolerance band of float
 * comparison, the percentage helpers, parsing of floats, integers and counts, and the Chinese
 * conversion messages.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <locale>
#include <string>

#include "core/text/errors.h"
#include "core/text/number_text.h"
#include "core/text/price_text.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

// A locale whose decimal point is ",", for the C++ streams.
class CommaDecimal : public std::numpunct<char> {
protected:
    // The decimal point is "," and the thousands separator "." with groups of three, the opposite
    // of the classic locale, so any stream that picked up the global locale would change the
    // expected texts.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The expected decimals follow the code: the six-digit codes here give two places, the letter
// codes and the empty code three; FormatPriceOrBlank gives "" for a price within the zero band.
void ExpectPriceTexts() {
    EXPECT_EQ(FormatPrice("600000", 12.5f), "12.50");
    EXPECT_EQ(FormatPrice("000300", 3500.2f), "3500.20");
    EXPECT_EQ(FormatPrice("399001", 10234.567f), "10234.57");
    EXPECT_EQ(FormatPrice("cu1109", 12.5f), "12.500");
    EXPECT_EQ(FormatPrice("IF1109", 3500.2f), "3500.200");
    EXPECT_EQ(FormatPrice("", 1), "1.000");
    EXPECT_EQ(FormatPriceOrBlank("cu1109", 0.00005f), "");
    EXPECT_EQ(FormatPriceOrBlank("cu1109", 71230), "71230.000");
    EXPECT_EQ(FormatMoney(1234567.891), "1234567.89");
    EXPECT_EQ(TextToFloat("3500.200"), 3500.2);
    EXPECT_TRUE(IsFloat("3500.2"));
    EXPECT_FALSE(IsFloat("3500,2"));
}

TEST(PriceTextTest, DecimalsFollowTheCodeInTheClassicLocale) { ExpectPriceTexts(); }

TEST(PriceTextTest, DesktopLocaleNeverChangesTheDecimalPoint) {
    // The C++ global locale with a "," decimal point.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ExpectPriceTexts();
    std::locale::global(saved);

    // The C library locale of a German desktop, when the machine has it.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null when the locale is not installed; the test is then skipped, after the
    // C++ locale part has already run.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // snprintf follows the C locale, so "1,5" proves the German decimal point is active before the
    // price texts are checked again.
    EXPECT_STREQ(probe, "1,5");  // the locale is really in force
    ExpectPriceTexts();
    std::setlocale(LC_ALL, savedC.c_str());
}

TEST(PriceTextTest, CompareFloatUsesTheToleranceBand) {
    const struct {
        float a, b;
        int expected;
    } cases[] = {{1.00005f, 1.0f, 0},  {1.0002f, 1.0f, 1}, {0.9998f, 1.0f, -1},
                 {3500.2f, 3500.2f, 0}, {0, -0.00009f, 0},  {71230.f, 71229.f, 1}};
    for (const auto& c : cases) EXPECT_EQ(CompareFloat(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_TRUE(IsZero(0.00005f));
    EXPECT_FALSE(IsZero(0.0002f));
    // NonZeroOr returns the fallback only when the first value is zero.
    EXPECT_EQ(NonZeroOr(0, 7.5f), 7.5f);
    EXPECT_EQ(NonZeroOr(2, 7.5f), 2.0f);
}

TEST(PriceTextTest, PercentHelpers) {
    // 5 percent of 20 is 1, shown with two decimals; an empty base gives an empty text rather than
    // an error.
    EXPECT_EQ(PercentOf("20", "5"), "1.00");
    EXPECT_EQ(PercentOf("", "5"), "");
    EXPECT_THROW(PercentOf("20", "abc"), ConversionError);
    // Both texts strictly: an empty or blank percentage is no number either.
    for (const char* percent : {"", " "}) EXPECT_THROW(PercentOf("20", percent), ConversionError) << percent;
    EXPECT_THROW(PercentOf(" ", "5"), ConversionError);
    // AddPercent raises 20 by 5 percent: 20 * 1.05 = 21.
    EXPECT_FLOAT_EQ(AddPercent(20, 5), 21);
}

TEST(NumberTextTest, ParsingIsStrictAndLocaleFree) {
    // TextToFloat reads empty or blank text as 0, while TextToInt reads only the empty text as 0
    // and raises on a blank; "inf", "nan", a decimal comma and out-of-range values raise.
    EXPECT_EQ(TextToFloat(""), 0);
    EXPECT_EQ(TextToFloat("   "), 0);
    EXPECT_EQ(TextToFloat(" -12.5 "), -12.5);
    EXPECT_EQ(TextToFloat("+3"), 3);
    EXPECT_EQ(TextToFloat(".5"), 0.5);
    for (const char* bad : {"abc", "1.2.3", "12a", "3500,2", "inf", "nan", "1e999", "--1", "+-1"})
        EXPECT_THROW(TextToFloat(bad), ConversionError) << bad;

    EXPECT_EQ(TextToInt(""), 0);
    EXPECT_EQ(TextToInt("42"), 42);
    EXPECT_EQ(TextToInt("-7"), -7);
    for (const char* bad : {"4.2", "x", "99999999999", " "}) EXPECT_THROW(TextToInt(bad), ConversionError) << bad;
    EXPECT_THROW(StrictTextToInt(""), ConversionError);

    EXPECT_TRUE(IsInteger("0012"));
    EXPECT_FALSE(IsInteger(""));
    EXPECT_FALSE(IsInteger("1:2"));
    EXPECT_FALSE(IsFloat(""));
    EXPECT_TRUE(IsBlank(" \t\r\n"));
    EXPECT_FALSE(IsBlank(" a"));
}

// The counts the program writes into its own files: digits alone.
TEST(NumberTextTest, ACountIsDigitsAloneWithinItsType) {
    // ParseCount returns std::nullopt instead of raising: any sign, blank, fraction, hex prefix or
    // value beyond the type fails, and 2147483648 is one past the int maximum.
    EXPECT_EQ(ParseCount<int>("0"), 0);
    EXPECT_EQ(ParseCount<int>("2147483647"), 2147483647);
    EXPECT_EQ(ParseCount<std::uint64_t>("18446744073709551615"), 18446744073709551615u);
    for (const char* text : {"", "-1", "-0", "+1", " 1", "1 ", "1.0", "0x1", "2147483648"})
        EXPECT_EQ(ParseCount<int>(text), std::nullopt) << text;
}

// The conversion message the trader sees is Chinese and names the text.
TEST(NumberTextTest, ConversionMessagesNameTheFailingTextInChinese) {
    // Runs a conversion and returns the message of the ConversionError it raises, or "<converted>"
    // when it raises none, so a conversion that wrongly succeeds fails the comparison.
    const auto message = [](auto convert) -> std::string {
        try {
            convert();
        } catch (const ConversionError& error) {
            return error.what();
        }
        return "<converted>";
    };
    // The message quotes the failing text in Chinese quotation marks, also when the text is empty.
    EXPECT_EQ(message([] { StrictTextToFloat("1.2.3"); }), "“1.2.3”不是有效的数字");
    EXPECT_EQ(message([] { StrictTextToFloat(""); }), "“”不是有效的数字");
    EXPECT_EQ(message([] { TextToFloat("12a"); }), "“12a”不是有效的数字");
    EXPECT_EQ(message([] { StrictTextToInt("4.2"); }), "“4.2”不是有效的整数");
    EXPECT_EQ(message([] { TextToInt("99999999999"); }), "“99999999999”不是有效的整数");
    // MinutesBetween names whichever of its two texts lacks ":", the first here and the second
    // below.
    EXPECT_EQ(message([] { MinutesBetween("10", "10:00"); }), "“10”不是有效的时间");
    EXPECT_EQ(message([] { MinutesBetween("10:00", "1005"); }), "“1005”不是有效的时间");
}

}  // namespace
}  // namespace lingchuan
