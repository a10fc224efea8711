/*
 * Checks WriteIniString against ReadIniString on a temporary file. Each test writes keys, then
 * compares the file's raw bytes and the value read back. The expected bytes show the writer's
 * format: CRLF line endings, "key=value" with no spaces, and GBK for Chinese text. The last test
 * writes one baseline, makes several refused calls, and then checks that the baseline is
 * unchanged, so every refusal must throw before the file is touched.
 */
#include <gtest/gtest.h>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "core/testing/temp_dir.h"
#include "core/text/errors.h"
#include "updater/ini_writer.h"

namespace lingchuan {
namespace {

using testing::TempDir;

TEST(WriteIniStringTest, CreatesTheFileAndSectionAndReadsBack) {
    TempDir dir;
    const auto file = dir / "update.ini";
    // The file does not exist yet. The first write creates it with the section header, and the
    // next two writes append below the keys already there, in call order.
    WriteIniString(file, "update", "buildVersion", "7");
    WriteIniString(file, "update", "version", "2.1");
    WriteIniString(file, "update", "updateTime", "24-03-08 16:05:09");
    EXPECT_EQ(ReadFileToString(file),
              "[update]\r\nbuildVersion=7\r\nversion=2.1\r\nupdateTime=24-03-08 16:05:09\r\n");
    EXPECT_EQ(ReadIniString(file, "update", "updateTime"), "24-03-08 16:05:09");
}

TEST(WriteIniStringTest, ReplacesTheKeyTheReaderFindsAndKeepsEveryOtherLine) {
    TempDir dir;
    const auto file = dir / "update.ini";
    // The seeded file mixes several things: a comment line, a same-named key in an earlier
    // section, a section header in other case, key text padded with spaces, and a last line
    // without a line break. Each must survive except the one key that is replaced.
    WriteTextFile(file,
                  "; kept\r\n[other]\r\nbuildVersion=1\r\n\r\n[UPDATE]\r\n BuildVersion = 6 \r\nversion=1.0\r\n"
                  "\r\n[tail]\r\nx=y");
    // Matches "[UPDATE]" and " BuildVersion = 6 " regardless of case or surrounding spaces, and
    // rewrites the whole line in the caller's spelling, "buildVersion=7".
    WriteIniString(file, "update", "buildVersion", "7");
    // A key the section lacks goes after that section's last key, ahead of the blank line that
    // comes before "[tail]".
    WriteIniString(file, "update", "updateTime", "t");
    // "[tail]" ends without a line break, so the expected text shows one added before the new line
    // and one after it.
    WriteIniString(file, "tail", "z", "1");
    EXPECT_EQ(ReadFileToString(file),
              "; kept\r\n[other]\r\nbuildVersion=1\r\n\r\n[UPDATE]\r\nbuildVersion=7\r\nversion=1.0\r\n"
              "updateTime=t\r\n\r\n[tail]\r\nx=y\r\nz=1\r\n");
    EXPECT_EQ(ReadIniString(file, "update", "buildVersion"), "7");
    EXPECT_EQ(ReadIniString(file, "other", "buildVersion"), "1");
}

TEST(WriteIniStringTest, ChineseValuesAreWrittenAsGbk) {
    TempDir dir;
    const auto file = dir / "update.ini";
    WriteIniString(file, "update", "version", "二");
    // The expected bytes are GBK, and ReadIniString turns them back into the UTF-8 text that was
    // written.
    EXPECT_EQ(ReadFileToString(file), "[update]\r\nversion=\xB6\xFE\r\n");
    EXPECT_EQ(ReadIniString(file, "update", "version"), "二");
}

TEST(WriteIniStringTest, RefusesWhatTheFormatCannotHoldAndLeavesTheFile) {
    TempDir dir;
    const auto file = dir / "update.ini";
    WriteTextFile(file, "[update]\r\nversion=1.0\r\n");
    // Each refused input would let text spill into another line, key or section: a line break in a
    // value, '=' in a key, ']' in a section name, or an empty key.
    EXPECT_THROW(WriteIniString(file, "update", "version", "2\r\n[update]"), SettingsError);
    EXPECT_THROW(WriteIniString(file, "update", "a=b", "1"), SettingsError);
    EXPECT_THROW(WriteIniString(file, "up]date", "a", "1"), SettingsError);
    EXPECT_THROW(WriteIniString(file, "update", "", "1"), SettingsError);
    EXPECT_EQ(ReadFileToString(file), "[update]\r\nversion=1.0\r\n");
    // A folder that does not exist makes the call fail with FileError rather than SettingsError.
    EXPECT_THROW(WriteIniString(dir / "missing" / "update.ini", "update", "a", "1"), FileError);
}

}  // namespace
}  // namespace lingchuan
