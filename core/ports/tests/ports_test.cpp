/*
 * Tests for the platform ports: the fake clock, the fake message pump, GBK conversion, file
 * writing and the runtime folder check. Each test installs scoped fakes (ScopedFakeClock,
 * ScopedFakePump), so GetClock and DelayWithMessages reach them for that test only. The pump is
 * given the fake clock, so a wait moves the clock forward. File tests work inside a TempDir. The
 * paths test changes TMPDIR and XDG_RUNTIME_DIR and puts them back at its end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/ports/message_pump.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

#include <cstdlib>
#include <unistd.h>
#include "core/testing/fake_clock.h"
#include "core/testing/fake_pump.h"
#include "core/testing/temp_dir.h"

namespace lingchuan {
namespace {

using testing::FakePump;
using testing::ScopedFakeClock;
using testing::ScopedFakePump;
using testing::TempDir;

TEST(FakeClockTest, DateTimeAndWeekdayFollowAdvance) {
    ScopedFakeClock fake;
    fake.clock.Set(2026, 12, 18, 23, 59, 59);  // Friday
    LocalTime t = GetClock().Now();
    EXPECT_EQ(t.weekday, 5);
    EXPECT_EQ(t.hour, 23);
    const auto tick = GetClock().TickMs();
    // Advancing 1500 ms from 23:59:59 lands on 00:00:00.500 of the next day, so day, weekday,
    // hour, second and msec all roll over, while TickMs moves by exactly the advance.
    fake.clock.Advance(1500);
    t = GetClock().Now();
    EXPECT_EQ(t.day, 19);
    EXPECT_EQ(t.weekday, 6);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.msec, 500);
    EXPECT_EQ(GetClock().TickMs() - tick, 1500);
}

TEST(FakePumpTest, WaitAdvancesClockAndRunsQueuedCallbacksInside) {
    ScopedFakeClock fake;
    ScopedFakePump pump(&fake.clock);
    const auto start = GetClock().TickMs();
    std::int64_t seenInside = -1;
    // The queued callback sees a difference of 0, so it runs inside the wait before the wait moves
    // the clock.
    pump.pump.RunInsideNextWait([&] { seenInside = GetClock().TickMs() - start; });
    DelayWithMessages(3000);
    // Zero and negative delays record no wait and move no time: waits() holds only the 3000 and
    // the clock moved exactly 3000.
    DelayWithMessages(0);
    DelayWithMessages(-5);
    EXPECT_EQ(seenInside, 0);
    EXPECT_EQ(GetClock().TickMs() - start, 3000);
    EXPECT_EQ(pump.pump.waits(), std::vector<int>{3000});
}

TEST(GbkTest, RoundTripsChineseAndRejectsBadBytes) {
    const std::string utf8 = "翎川期货 cu1109 定价买入";
    const std::string gbk = ToGbk(utf8);
    EXPECT_EQ(gbk.substr(0, 4), "\xF4\xE1\xB4\xA8");  // 翎川
    EXPECT_EQ(FromGbk(gbk), utf8);
    EXPECT_FALSE(TryFromGbk("\x81").has_value());          // lead byte without trail
    EXPECT_FALSE(TryToGbk("\xF0\x9F\x98\x80").has_value());  // emoji: not in GBK
    EXPECT_THROW(FromGbk("\xFF\xFF"), EncodingError);
    EXPECT_EQ(FromGbkLossy("a\x81"), "a\xEF\xBF\xBD");
}

TEST(FileIoTest, WriteReplacesAtomicallyAndFaultKeepsOldFile) {
    TempDir dir;
    const auto file = dir / "store.dat";
    WriteTextFile(file, "old content\r\n");
    EXPECT_EQ(ReadFileToString(file), "old content\r\n");

    // The hook throws during the write; the file must still hold the old text, and the folder must
    // hold one entry, so the partly written temporary file was removed.
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    EXPECT_THROW(WriteTextFile(file, "new content that never lands\r\n"), FileError);
    // An empty hook removes the fault, so the later writes in this test run normally.
    SetWriteFaultForTesting({});
    EXPECT_EQ(ReadFileToString(file), "old content\r\n");
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);

    // Writing an empty string must leave an empty file, not the old content.
    WriteTextFile(file, "");
    EXPECT_EQ(ReadFileToString(file), "");
    EXPECT_THROW(ReadFileToString(dir / "missing"), FileError);
}

TEST(FileIoTest, NewFileGetsRequestedModeAndReplacementKeepsMode) {
    TempDir dir;
    const auto file = dir / "system.ini";
    WriteTextFile(file, "x", 0600);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The rewrite passes no mode, yet the file keeps owner read and write, so a replacement does
    // not fall back to the default mode.
    WriteTextFile(file, "y");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace lingchuan

namespace lingchuan {
namespace {

TEST(PathsTest, RuntimeFallbackRefusesAFolderOthersCanEnter) {
    testing::TempDir tmp;
    const char* oldTmp = std::getenv("TMPDIR");
    const char* oldXdg = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    // Clearing the runtime folder setting makes RuntimeDir work it out again from TMPDIR, since
    // XDG_RUNTIME_DIR is unset just above.
    SetRuntimeDir({});

    const auto expected = tmp.path() / ("lingchuan-" + std::to_string(::getuid()));
    EXPECT_EQ(RuntimeDir(), expected);  // made private on first use
    // Once the folder is opened to everyone, RuntimeDir must refuse it; a symlink put in its place
    // must be refused too.
    std::filesystem::permissions(expected, std::filesystem::perms::all);
    EXPECT_THROW(RuntimeDir(), FileError);
    std::filesystem::remove(expected);
    std::filesystem::create_directory_symlink(tmp.path(), expected);
    EXPECT_THROW(RuntimeDir(), FileError);

    if (oldTmp) ::setenv("TMPDIR", savedTmp.c_str(), 1); else ::unsetenv("TMPDIR");
    // XDG_RUNTIME_DIR is restored only when it was set before; otherwise it stays unset as the
    // test left it.
    if (oldXdg) ::setenv("XDG_RUNTIME_DIR", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace lingchuan
