/*
 * Checks the clock-time texts: the trading timetable, which also depends on the weekday of a fake
 * clock, and validation of time texts with and without the order-entry mode. It also covers
 * absolute minute differences, the padding of short texts to "hh:mm" and the date-time format
 * letters. ScopedFakeClock replaces the clock for the scope of each test that reads the time.
 */
#include <gtest/gtest.h>

#include "core/testing/fake_clock.h"
#include "core/text/errors.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

using testing::ScopedFakeClock;

TEST(TimeTextTest, TradingTimeTableOnAWeekday) {
    ScopedFakeClock fake;
    fake.clock.Set(2026, 12, 16, 10, 0);  // Wednesday
    const struct {
        const char* time;
        bool trading;
    } cases[] = {{"08:59", false}, {"09:00", true},  {"11:29", true},  {"11:30", false}, {"12:10", false},
                 {"13:29", false}, {"13:30", true},  {"15:00", true},  {"15:01", false}, {"20:59", false},
                 {"21:00", true},  {"23:59", true},  {"00:30", false}, {"01:00", false}, {"16:00", false},
                 {"9:5", true},    {"24:00", false}, {"10:75", false},
                 // Without ":" the hour is 0: never trading time.
                 {"10", false},    {"930", false},   {"2130", false},  {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsTradingTime(c.time), c.trading) << c.time;
    // Text that is no number raises, unlike a number out of range.
    for (const char* bad : {"ab:cd", "10:x", "abc"}) EXPECT_THROW(IsTradingTime(bad), ConversionError) << bad;
}

TEST(TimeTextTest, NoTradingAtTheWeekend) {
    ScopedFakeClock fake;
    fake.clock.Set(2026, 12, 19, 10, 0);  // Saturday
    EXPECT_FALSE(IsTradingTime("10:00"));
    fake.clock.Set(2026, 12, 20, 21, 30);  // Sunday
    EXPECT_FALSE(IsTradingTime("21:30"));
    // Friday 21:30 trades: the check uses the clock's current weekday, Monday to Friday.
    fake.clock.Set(2026, 12, 18, 21, 30);  // Friday night session
    EXPECT_TRUE(IsTradingTime("21:30"));
}

TEST(TimeTextTest, ValidTimeTexts) {
    // Mode "1" accepts 09:30-11:30 and 12:00-15:00 without checking the minute range, so "10:75"
    // passes; any other mode, the empty one included, needs an hour up to 23 and a minute up to
    // 59, with at most five characters of digits around a single ":".
    const struct {
        const char* time;
        const char* mode;
        bool valid;
    } cases[] = {
        {"09:29", "1", false}, {"09:30", "1", true},  {"11:30", "1", true},  {"11:31", "1", false},
        {"12:00", "1", true},  {"15:00", "1", true},  {"15:01", "1", false}, {"10:75", "1", true},
        {"08:45", "1", false}, {"23:59", "0", true},  {"24:00", "0", false}, {"9:5", "0", true},
        {"12:", "0", true},    {":30", "0", true},    {"1:2:3", "0", false}, {"12:3:4", "0", false},
        {"1230", "0", false},  {"9:x5", "0", false},  {"12:60", "0", false}, {"-1:30", "0", false},
        {"+9:30", "0", false}, {" 9:30", "0", false}, {"", "0", false},      {"23:59", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidTimeText(c.time, c.mode), c.valid) << c.time << " mode " << c.mode;
}

TEST(TimeTextTest, MinutesBetweenIsAbsoluteWithoutMidnightWrap) {
    // The order of the texts does not matter, and 23:59 to 00:01 is 1438 minutes, not 2, since
    // there is no wrap at midnight.
    EXPECT_EQ(MinutesBetween("10:05", "09:58"), 7);
    EXPECT_EQ(MinutesBetween("09:58", "10:05"), 7);
    EXPECT_EQ(MinutesBetween("23:59", "00:01"), 1438);
    EXPECT_EQ(MinutesBetween("9:5", "09:05"), 0);
    // Unlike IsTradingTime, an empty hour or minute raises here because the parts are parsed
    // strictly.
    for (const char* bad : {"", "10", "10:", "xx:05", "10:0x"})
        EXPECT_THROW(MinutesBetween(bad, "10:00"), ConversionError) << bad;
}

TEST(TimeTextTest, NormalizeTime) {
    // Texts without ":" get "0" before the fourth character, or at the end when shorter ("1" ->
    // "10"); texts of 5 or more characters stay as they are.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"9:30", "09:30"}, {"9:5", "09:05"}, {"12:5", "12:05"}, {"", ""},
                 {"09:30", "09:30"}, {"12:", "12:00"}, {":5", "00:05"}, {":", "00:00"},
                 {"9:", "09:00"},    {"930", "9300"},  {"1", "10"},    {"1230", "12300"},
                 {"1:2", "01:02"},   {"123:", "123:00"}, {"12345", "12345"}};
    for (const auto& c : cases) EXPECT_EQ(NormalizeTime(c.in), c.out) << c.in;
}

TEST(TimeTextTest, DateTimeFormats) {
    LocalTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 7;
    t.hour = 9;
    t.minute = 31;
    t.second = 5;
    t.msec = 42;
    // After "hh" the "mm" reads minutes; elsewhere, as in "yyyymmdd", it reads the month; "zzz"
    // pads milliseconds to three digits.
    EXPECT_EQ(FormatDateTime("hh:mm", t), "09:31");
    EXPECT_EQ(FormatDateTime("hh:mm:ss", t), "09:31:05");
    EXPECT_EQ(FormatDateTime("yyyymmdd", t), "20260307");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", t), "2026-03-07");
    EXPECT_EQ(FormatDateTime("yyyy", t), "2026");
    EXPECT_EQ(FormatDateTime("mm", t), "03");
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", t), "09:31:05.042");

    ScopedFakeClock fake;
    fake.clock.Set(2026, 12, 16, 21, 4, 59);
    // FormatNow reads the fake clock; the seconds are left out because the format has none.
    EXPECT_EQ(FormatNow("yyyymmdd hh:mm"), "20261216 21:04");
}

}  // namespace
}  // namespace lingchuan
