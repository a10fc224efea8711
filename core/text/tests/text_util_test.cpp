/*
 * Checks the splitting, 1-based position searches and control-character escaping of text_util, and
 * the index name and code tables. It also checks reading a GBK ini file whose section and key
 * names match without regard to case, which in turn feeds the version string built from the
 * program directory.
 */
#include <gtest/gtest.h>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "core/files/paths.h"
#include "core/tasks/index_codes.h"
#include "core/testing/temp_dir.h"
#include "core/text/gbk.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

using Pieces = std::vector<std::string>;

TEST(TextUtilTest, SplitStringKeepsInnerEmptyPiecesAndDropsAnEmptyTail) {
    // The trailing ";" closes "b" and leaves an empty rest, which is dropped; a text that is a
    // lone separator gives one empty piece.
    EXPECT_EQ(SplitString("a;;b;", ';'), (Pieces{"a", "", "b"}));
    EXPECT_EQ(SplitString(";a", ';'), (Pieces{"", "a"}));
    EXPECT_EQ(SplitString("", ';'), Pieces{});
    EXPECT_EQ(SplitString(";", ';'), Pieces{""});
    EXPECT_EQ(SplitString("铜1109\t10:02", '\t'), (Pieces{"铜1109", "10:02"}));
}

TEST(TextUtilTest, SplitLinesAtCrLf) {
    EXPECT_EQ(SplitLines("a\r\nb"), (Pieces{"a", "b"}));
    EXPECT_EQ(SplitLines("a\r\nb\r\n"), (Pieces{"a", "b"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), (Pieces{"a", "", "b"}));
    // A bare LF is no line end: the text stays one line.
    EXPECT_EQ(SplitLines("a\nb"), Pieces{"a\nb"});
    EXPECT_EQ(SplitLines(""), Pieces{});
}

TEST(TextUtilTest, Positions) {
    // LastPos counts from 1: the last backslash is the 7th byte; with offset 14 a match must start
    // at 0-based index 20 - 14 - 1 = 5 or earlier, which leaves the one at position 3.
    EXPECT_EQ(LastPos("c:\\dir\\lingchuan.exe", "\\", 0), 7);
    EXPECT_EQ(LastPos("c:\\dir\\lingchuan.exe", "\\", 14), 3);
    EXPECT_EQ(LastPos("abc", "x", 0), -1);
    EXPECT_EQ(LastPos("a", "abc", 0), -1);
    EXPECT_EQ(PosFrom("abcabc", "bc", 3), 5);
    EXPECT_EQ(PosFrom("abcabc", "bc", 1), 2);
    // From position 6 the 2-byte part would run past the 6-byte text.
    EXPECT_EQ(PosFrom("abcabc", "bc", 6), -1);  // would not fit
    EXPECT_EQ(PosFrom("ab", "abc", 1), -1);
}

TEST(TextUtilTest, ControlCharactersAreFoundAndShownEscaped) {
    EXPECT_FALSE(HasControlCharacter("doc/说明.txt"));
    EXPECT_TRUE(HasControlCharacter("doc/bad\x1bname"));
    EXPECT_TRUE(HasControlCharacter(std::string_view("a\0b", 3)));
    EXPECT_EQ(EscapeControlCharacters("doc/说明.txt"), "doc/说明.txt");
    EXPECT_EQ(EscapeControlCharacters("doc/bad\x1bname"), "doc/bad\\x1bname");
    EXPECT_EQ(EscapeControlCharacters(std::string_view("\0\t\r\n\x7f", 5)), "\\x00\\x09\\x0d\\x0a\\x7f");
}

TEST(TextUtilTest, IndexCodes) {
    EXPECT_EQ(IndexNameOf("1A0001"), "上证指数");
    EXPECT_EQ(IndexNameOf("000001"), "上证指数");
    EXPECT_EQ(IndexNameOf("000009"), "上证380");
    EXPECT_EQ(IndexNameOf("600000"), "");
    EXPECT_EQ(IndexCodeOf("沪深300"), "000300");
    EXPECT_EQ(IndexCodeOf("恒生指数"), "");
}

TEST(IniFileTest, ReadsGbkValuesWithWindowsRules) {
    testing::TempDir dir;
    const auto file = dir / "update.ini";
    // Section and key names are trimmed and matched ignoring case, the value loses its blanks and
    // quotes, and the first of the two "version" keys in [update] wins.
    WriteTextFile(file, ToGbk("; comment\r\n[Other]\r\nversion=9\r\n[ update ]\r\n Version = \"2.1\" \r\n"
                              "buildVersion=118\r\nnote=翎川\r\nversion=3\r\n"));
    EXPECT_EQ(ReadIniString(file, "UPDATE", "version"), "2.1");
    EXPECT_EQ(ReadIniString(file, "update", "note"), "翎川");
    EXPECT_EQ(ReadIniString(file, "update", "missing"), "");
    EXPECT_EQ(ReadIniString(file, "nosection", "version"), "");
    EXPECT_EQ(ReadIniString(dir / "missing.ini", "update", "version"), "");

    // VersionString reads update.ini from the program directory and joins "2.1" and buildVersion
    // "118"; the directory is reset afterwards so later tests do not see the temporary one.
    SetProgramDir(dir.path());
    EXPECT_EQ(VersionString(), "2.1.118");
    SetProgramDir({});
}

}  // namespace
}  // namespace lingchuan
