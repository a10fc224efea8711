/*
 * Tests the my-contract list in mywatch.dat and the quote server list read from stockhq.dat. The
 * list file holds GBK text enciphered under the key "MyWatch", with one "code|name" entry per CRLF
 * line and new entries first. GetMyWatch loads it once and tests reset it. Add, AddOrUpdate and
 * Delete rewrite the whole file, except Add of a code already listed. Damaged or foreign-key files
 * keep what decodes, log what was wrong, and are copied to a .bad- name stamped with the clock
 * before the first save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "core/files/install_keys.h"
#include "core/files/logger.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/stock_server.h"
#include "core/testing/fake_clock.h"
#include "core/testing/test_folders.h"
#include "core/text/cipher_text.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::ScopedFakeClock;
using testing::ScopedTestFolders;

class MyWatchTest : public ::testing::Test {
protected:
    // The clock is fixed at 09:31:05, so every backup name ends in 20261216093105.
    MyWatchTest() { fake.clock.Set(2026, 12, 16, 9, 31, 5); }
    // Clears any injected write fault so it cannot leak into the next test.
    ~MyWatchTest() override { SetWriteFaultForTesting({}); }

    std::filesystem::path File() const { return folders.programDir() / "mywatch.dat"; }
    // The file deciphered with the default key, as GBK decoded to UTF-8.
    std::string Plain() const { return FromGbk(DecryptStr(ReadFileToString(File()), "MyWatch")); }
    // Writes the file as the program would, so a test can start from known entries.
    void WritePlain(const std::string& utf8) const { WriteTextFile(File(), EncryptStr(ToGbk(utf8), "MyWatch")); }

    ScopedFakeClock fake;
    ScopedTestFolders folders;
};

TEST_F(MyWatchTest, FirstStartCreatesAnEmptyFile) {
    TMyWatch& list = GetMyWatch();
    // Each call returns the same object, and a first start with no file leaves an empty file
    // behind.
    EXPECT_EQ(&list, &GetMyWatch());
    EXPECT_TRUE(list.items().empty());
    EXPECT_TRUE(list.View().empty());
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(std::filesystem::file_size(File()), 0u);
}

TEST_F(MyWatchTest, EntriesSurviveARestartByteForByte) {
    WritePlain("ag1212|白银1212\r\ncu1109|沪铜1109\r\n");
    TMyWatch& list = GetMyWatch();
    EXPECT_EQ(list.items(), (std::vector<std::string>{"ag1212|白银1212", "cu1109|沪铜1109"}));
    EXPECT_EQ(ReadLogLines(folders.logFile()).back().substr(9), "MyWatch:Create");

    list.Add("SR109", "白糖109");
    // Add puts the new entry first and rewrites the file with CRLF after every entry.
    EXPECT_EQ(Plain(), "SR109|白糖109\r\nag1212|白银1212\r\ncu1109|沪铜1109\r\n");
    ResetMyWatchForTesting();
    EXPECT_EQ(GetMyWatch().items().front(), "SR109|白糖109");
    // View swaps each entry into name|code order for display and keeps the list order.
    EXPECT_EQ(GetMyWatch().View(), (std::vector<std::string>{"白糖109|SR109", "白银1212|ag1212", "沪铜1109|cu1109"}));
}

TEST_F(MyWatchTest, AddUpdateAndDeleteByCode) {
    TMyWatch list(File());
    list.AddOrUpdate("ag1212", "白银");
    list.AddOrUpdate("cu1109", "沪铜1109");
    // AddOrUpdate of a new code inserts at the front, so the earlier ag1212 moves to index 1.
    EXPECT_EQ(list.IndexOfCode("ag1212"), 1);
    EXPECT_EQ(list.IndexOfCode("AG1212"), -1);  // codes compare exactly

    // Entries are compared by code only, and Add of a known code writes nothing.
    const std::string before = ReadFileToString(File());
    // The file is removed and must stay absent, which proves that Add of a listed code does not
    // save. The old bytes are then put back.
    std::filesystem::remove(File());
    list.Add("ag1212", "沪银");
    EXPECT_FALSE(std::filesystem::exists(File()));
    WriteTextFile(File(), before);

    // A known code keeps its place, and the view follows at once.
    list.AddOrUpdate("ag1212", "沪银1212");
    // Updating a known code changes only its name: ag1212 stays at index 1, behind cu1109.
    EXPECT_EQ(list.items(), (std::vector<std::string>{"cu1109|沪铜1109", "ag1212|沪银1212"}));
    EXPECT_EQ(list.View().back(), "沪银1212|ag1212");

    list.Delete("cu1109");
    EXPECT_EQ(Plain(), "ag1212|沪银1212\r\n");
    std::filesystem::remove(File());
    // Deleting an absent code still saves, so the removed file comes back with the same content.
    list.Delete("zn1109");  // not there: the unchanged list is still written
    EXPECT_EQ(Plain(), "ag1212|沪银1212\r\n");
    list.Delete("ag1212");
    EXPECT_TRUE(list.View().empty());
    // An empty list saves as a zero-byte file.
    EXPECT_EQ(std::filesystem::file_size(File()), 0u);
}

// An entry without a contract code (a fragment of a file cut inside an
// entry) could be neither shown as a contract nor deleted: it is not taken
// in, and the file is copied before the next save drops it. An empty line
// holds nothing.
TEST_F(MyWatchTest, EmptyEntriesAndEntriesWithoutACode) {
    // Of the four lines, only the first is taken in. The empty line, "plain" and "|名称" with its
    // empty code are not.
    WritePlain("ag1212|白银\r\n\r\nplain\r\n|名称\r\n");
    TMyWatch list(File());
    EXPECT_EQ(list.View(), (std::vector<std::string>{"白银|ag1212"}));
    EXPECT_EQ(list.IndexOfCode(""), -1);
    list.Save();
    EXPECT_EQ(Plain(), "ag1212|白银\r\n");
    // Because entries were dropped, the save first copies the original bytes to a .bad- name
    // stamped with the fixed clock.
    EXPECT_TRUE(std::filesystem::exists(folders.programDir() / "mywatch.dat.bad-20261216093105"));
}

TEST_F(MyWatchTest, AFileUnderAnotherKeyIsCopiedBeforeItIsRewritten) {
    // The first change copies the foreign bytes aside unchanged before rewriting, and the new
    // entry still goes first.
    const std::string foreign = EncryptStr(ToGbk("ag1212|白银1212\r\ncu1109|沪铜1109\r\n"), "OtherKey");
    WriteTextFile(File(), foreign);
    TMyWatch list(File());
    list.Add("zn1109", "沪锌1109");
    const auto backup = folders.programDir() / "mywatch.dat.bad-20261216093105";
    ASSERT_TRUE(std::filesystem::exists(backup));
    EXPECT_EQ(ReadFileToString(backup), foreign);
    EXPECT_EQ(MyWatchCode(list.items().front()), "zn1109");
}

// What decodes is kept; the file is copied before the first save rewrites it.
TEST_F(MyWatchTest, DamagedFilesKeepWhatDecodesAndAreCopiedBeforeTheFirstSave) {
    const std::string whole = EncryptStr(ToGbk("cu1109|沪铜1109\r\nag2412|白银2412\r\n"), "MyWatch");
    // The cases cut the 40-byte cipher text at 35, 32, 30 and 5. Only the cut at 32 draws no "not
    // whole cipher blocks" note. The cut at 30 keeps the second code without its name.
    ASSERT_EQ(whole.size(), 40u);
    const struct {
        std::string bytes;
        std::vector<std::string> items;
        std::vector<std::string> notes;
    } cases[] = {
        {whole.substr(0, 35), {"cu1109|沪铜1109", "ag2412|白银2412"},
         {"MyWatch:cut short, not whole cipher blocks", "MyWatch:cut short, the last entry has no line end"}},
        {whole.substr(0, 32), {"cu1109|沪铜1109", "ag2412|白银2412"},
         {"MyWatch:cut short, the last entry has no line end"}},
        {whole.substr(0, 30), {"cu1109|沪铜1109", "ag2412|"},
         {"MyWatch:cut short, not whole cipher blocks", "MyWatch:cut short, the last entry has no line end"}},
        {whole.substr(0, 5), {}, {"MyWatch:cut short, not whole cipher blocks"}},
        {EncryptStr(ToGbk("cu1109|沪铜1109\r\nag24"), "MyWatch"), {"cu1109|沪铜1109"},
         {"MyWatch:cut short, the last entry has no line end", "MyWatch:line 2 skipped: no contract code"}},
        {EncryptStr(ToGbk("cu1109|沪铜1109\r\nag2412|白银2412\r"), "MyWatch"), {"cu1109|沪铜1109", "ag2412|白银2412"},
         {"MyWatch:cut short, the last entry has no line end"}},
        {EncryptStr(ToGbk("ag1212|白银\x01\r\ncu1109|沪铜\r\n"), "MyWatch"), {"cu1109|沪铜"},
         {"MyWatch:line 1 skipped: control characters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        for (const auto& entry : std::filesystem::directory_iterator(folders.programDir()))
            if (entry.path().filename().string().rfind("mywatch.dat.bad-", 0) == 0) std::filesystem::remove(entry);
        WriteTextFile(File(), c.bytes);
        WriteLog("next case");
        // Counting the log lines before loading lets the loop collect only the notes this load
        // writes, leaving out MyWatch:Create.
        const std::size_t logged = ReadLogLines(folders.logFile()).size();
        TMyWatch list(File());
        EXPECT_EQ(list.items(), c.items);
        auto lines = ReadLogLines(folders.logFile());
        std::vector<std::string> notes;
        for (std::size_t i = logged; i < lines.size(); ++i)
            if (lines[i].substr(9) != "MyWatch:Create") notes.push_back(lines[i].substr(9));
        EXPECT_EQ(notes, c.notes);

        list.Add("zn1109", "沪锌1109");
        const auto backup = folders.programDir() / "mywatch.dat.bad-20261216093105";
        ASSERT_TRUE(std::filesystem::exists(backup));
        // Every damaged file, even one that kept all its entries, is copied aside byte for byte
        // before the first save.
        EXPECT_EQ(ReadFileToString(backup), c.bytes);
    }
    // Under another key nothing binary is accepted.
    WriteTextFile(File(), EncryptStr(ToGbk("cu1109|沪铜1109\r\nag2412|白银2412\r\n"), "OtherKey"));
    const TMyWatch foreign(File());
    for (const std::string& entry : foreign.items())
        for (unsigned char ch : entry) EXPECT_GE(ch, 0x20u) << entry;
}

TEST_F(MyWatchTest, AFailedSaveKeepsTheChangeInMemoryAndTheOldFile) {
    WritePlain("ag1212|白银1212\r\n");
    TMyWatch list(File());
    const std::string before = ReadFileToString(File());
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    EXPECT_THROW(list.Add("cu1109", "沪铜1109"), FileError);
    // The new entry stays in memory although the save threw, and the file keeps its old bytes.
    EXPECT_EQ(list.items().size(), 2u);
    EXPECT_EQ(ReadFileToString(File()), before);
}

TEST(StockServerTest, ReadsShufflesAndCountsTheServers) {
    ScopedTestFolders folders;
    const auto file = folders.programDir() / "stockhq.dat";
    // With no stockhq.dat there is no list at all, which is distinct from an empty list.
    EXPECT_FALSE(GetStockServer().servers().has_value());  // no file: no list, no log line
    EXPECT_FALSE(std::filesystem::exists(folders.logFile()));

    std::string text;
    for (int i = 1; i <= 20; ++i) text += "10.0.0." + std::to_string(i) + ":7709\r\n";
    // Twenty servers, one host:port per CRLF line, enciphered with the installed quote-server key.
    WriteTextFile(file, EncryptStr(text, DefaultInstallKeys().quoteServer));
    ResetStockServerForTesting();
    const auto& servers = GetStockServer().servers();
    ASSERT_TRUE(servers.has_value());
    ASSERT_EQ(servers->size(), 20u);
    std::vector<std::string> sorted = *servers;
    // The loaded order is shuffled, so the test sorts before comparing.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), "10.0.0.10:7709");
    // Loading logs the number of servers read.
    EXPECT_EQ(ReadLogLines(folders.logFile()).back().substr(9), "IP count:20");
}

}  // namespace
}  // namespace lingchuan
