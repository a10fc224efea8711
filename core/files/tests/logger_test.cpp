/*
 * Tests the program's log through the WriteLog and GetLogger singletons and through a TLogger
 * built directly. A new file begins with a header line: the time, then the date between two rules
 * of '='. Each later line is the time, a colon and the message, enciphered with the installation's
 * log key and written as upper-case hex that ends in CR LF. The fixture gives each test fresh
 * folders and a fake clock fixed at one moment, so every expected line starts with the same
 * "09:31:05:". Cases that repeat a program start call ResetCoreSingletons first, so the logger
 * opens its file again and applies the start rules.
 */
#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <thread>

#include "core/files/file_io.h"
#include "core/files/install_keys.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/testing/fake_clock.h"
#include "core/testing/test_folders.h"
#include "core/text/cipher_text.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::ScopedFakeClock;
using testing::ScopedTestFolders;

const std::string kRule(19, '=');

class LoggerTest : public ::testing::Test {
protected:
    ScopedTestFolders folders;
    ScopedFakeClock fake;
    // The clock is set before any test body runs, so the header and every line carry the same
    // time.
    void SetUp() override { fake.clock.Set(2026, 12, 16, 9, 31, 5); }
};

TEST_F(LoggerTest, FirstStartCreatesTheFileWithTheHeaderLine) {
    // Getting the logger is enough to open the file and write the header; no message is needed.
    GetLogger();
    EXPECT_EQ(ReadLogLines(folders.logFile()), std::vector<std::string>{"09:31:05:" + kRule + "2026-12-16" + kRule});
}

TEST_F(LoggerTest, LineIsTimeColonMessageEncipheredAsUpperHex) {
    WriteLog("abc");
    const auto raw = SplitLines(ReadFileToString(folders.logFile()));
    ASSERT_EQ(raw.size(), 2u);
    // "09:31:05:abc" is 12 bytes, padded to 16: 32 hex digits.
    EXPECT_EQ(raw[1].size(), 32u);
    // The hex is the whole "time:message" text enciphered with the default log key. The message is
    // not enciphered on its own.
    EXPECT_EQ(raw[1], EncryptStrToHex("09:31:05:abc", DefaultInstallKeys().log));
    // raw[0] is the header's hex, so the two bytes right after it must be CR and LF.
    EXPECT_EQ(ReadFileToString(folders.logFile()).substr(raw[0].size(), 2), "\r\n");
}

TEST_F(LoggerTest, ChineseTextIsEncipheredAsGbk) {
    WriteLog("定价买入 cu1109");
    const auto raw = SplitLines(ReadFileToString(folders.logFile()));
    ASSERT_EQ(raw.size(), 2u);
    // Decrypting gives GBK bytes, not UTF-8, so the expected text goes through ToGbk as well.
    EXPECT_EQ(DecryptHexStr(raw[1], "LoxWend"), "09:31:05:" + ToGbk("定价买入 cu1109"));
    // A character GBK has no place for does not cost the line.
    WriteLog("odd \xF0\x9F\x98\x80 end");
    const auto lines = ReadLogLines(folders.logFile());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(0, 13), "09:31:05:odd ");
    EXPECT_EQ(lines[2].substr(lines[2].size() - 4), " end");
}

// A log of 1 MiB or more at start begins a new file; the last run's log is
// kept as "qel.log.1" (replacing the one before), so that the log that
// explains a crash survives the next start.
TEST_F(LoggerTest, RestartRuleAtOneMebibyteKeepsTheLastLog) {
    const struct {
        std::size_t size;
        bool kept;
    } cases[] = {{1048575, true}, {1048576, false}, {1048577, false}};
    const std::filesystem::path previous = folders.programDir() / "qel.log.1";
    for (const auto& c : cases) {
        // Without the reset, WriteLog would reuse the logger already open and never apply the
        // start rule.
        testing::ResetCoreSingletons();
        WriteTextFile(previous, "an older run");
        // Size-2 X's plus CR LF make a file of exactly c.size bytes that ends on a whole line.
        const std::string earlier = std::string(c.size - 2, 'X') + "\r\n";  // whole lines
        WriteTextFile(folders.logFile(), earlier);
        WriteLog("after");
        const std::string content = ReadFileToString(folders.logFile());
        if (c.kept) {
            EXPECT_EQ(content.substr(0, c.size), earlier);
            // Below the bound the old bytes stay as they were, and the new run appends two lines:
            // its header and "after".
            EXPECT_EQ(SplitLines(content.substr(c.size)).size(), 2u);
            EXPECT_EQ(ReadFileToString(previous), "an older run");
        } else {
            EXPECT_EQ(ReadLogLines(folders.logFile()),
                      (std::vector<std::string>{"09:31:05:" + kRule + "2026-12-16" + kRule, "09:31:05:after"}))
                << c.size;
            // At or above the bound the old log replaces the older copy at "qel.log.1".
            EXPECT_EQ(ReadFileToString(previous), earlier);
        }
    }
}

// While the program runs the log never passes its bound: it begins a new
// file, keeping the one before as "<name>.1"; every line lands whole in one
// of the two.
TEST_F(LoggerTest, ALongRunBeginsANewFileAtTheBound) {
    const std::filesystem::path file = folders.programDir() / "bounded.log";
    const std::filesystem::path previous = folders.programDir() / "bounded.log.1";
    const std::int64_t bound = 4096;
    {
        // The arguments are the file, the log key, the start-time restart size and a running bound
        // of 4096 bytes.
        TLogger logger(file, GetInstallKeys().log, kLogRestartSize, bound);
        for (int i = 0; i < 1000; ++i) logger.Write("line " + std::to_string(i));
        // Both sizes are checked while the logger is still open, that is, during the run and not
        // only after it.
        EXPECT_LE(static_cast<std::int64_t>(std::filesystem::file_size(file)), bound);
        EXPECT_LE(static_cast<std::int64_t>(std::filesystem::file_size(previous)), bound);
    }
    const auto lines = ReadLogLines(file), before = ReadLogLines(previous);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "09:31:05:line 999");
    // The two files hold the last lines in order, none torn.
    std::vector<std::string> both = before;
    both.insert(both.end(), lines.begin(), lines.end());
    for (std::size_t i = 1; i < both.size(); ++i) {
        EXPECT_NE(both[i], "<bad line>");
        // rfind at 0 is a prefix test. "09:31:05:line " has 14 characters, so substr(14) is the
        // line's number. A header between two lines breaks the pair, and that pair is not checked.
        if (both[i - 1].rfind("09:31:05:line ", 0) == 0 && both[i].rfind("09:31:05:line ", 0) == 0) {
            EXPECT_EQ(std::stoi(both[i].substr(14)), std::stoi(both[i - 1].substr(14)) + 1);
        }
    }
}

// A last line without its line end (cut by a power loss) is cut at the next
// start, so the header that follows decodes.
TEST_F(LoggerTest, ATornLastLineIsCutAtTheNextStart) {
    const std::string header = "09:31:05:" + kRule + "2026-12-16" + kRule;
    const std::string whole = EncryptStrToHex("09:30:00:before", "LoxWend") + "\r\n";
    // Each case gives the bytes the earlier run left and the prefix that must survive. For
    // example, "0F3A9C" has no line end, so nothing is kept, and a 10000-byte tail is a fragment
    // longer than one read.
    const struct {
        std::string earlier;
        std::string kept;
    } cases[] = {
        {whole + "0F3A", whole},
        {whole + whole.substr(0, 20), whole},
        {whole + "0F3A\r", whole},          // the CR came, the LF did not
        {"0F3A9C", ""},                      // no line end at all
        {whole + std::string(10000, 'A'), whole},  // a fragment longer than one read
        {whole, whole},
        {whole + whole, whole + whole},
        {"", ""},
    };
    for (const auto& c : cases) {
        testing::ResetCoreSingletons();
        WriteTextFile(folders.logFile(), c.earlier);
        WriteLog("after");
        const std::string content = ReadFileToString(folders.logFile());
        EXPECT_EQ(content.substr(0, c.kept.size()), c.kept) << c.earlier.size();
        const auto lines = ReadLogLines(folders.logFile());
        ASSERT_GE(lines.size(), 2u);
        // The new header decodes only if the torn fragment before it was cut off, so the
        // second-to-last line must equal it.
        EXPECT_EQ(lines[lines.size() - 2], header) << c.earlier.size();
        EXPECT_EQ(lines.back(), "09:31:05:after");
    }
}

TEST_F(LoggerTest, ConcurrentWritersProduceWholeLinesOnly) {
    constexpr int kThreads = 4;
    constexpr int kLines = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Each thread's message has its own length (t*7 '#') and holds Chinese text, so a torn
            // or interleaved write would give a line different from all four.
            const std::string message = "thread " + std::to_string(t) + " 行情回报 " + std::string(t * 7, '#');
            for (int i = 0; i < kLines; ++i) WriteLog(message);
        });
    for (auto& thread : threads) thread.join();

    const auto lines = ReadLogLines(folders.logFile());
    // One header plus 4*400 lines: no line was lost or merged.
    ASSERT_EQ(lines.size(), 1u + kThreads * kLines);
    std::map<std::string, int> counts;
    for (std::size_t i = 1; i < lines.size(); ++i) ++counts[lines[i]];
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(kThreads));
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(counts["09:31:05:thread " + std::to_string(t) + " 行情回报 " + std::string(t * 7, '#')], kLines);
}

TEST_F(LoggerTest, UnwritableFolderDropsLinesAndRetriesLater) {
    const auto missing = folders.programDir() / "not-yet";
    SetProgramDir(missing);
    // Writing to a folder that does not exist drops the line quietly, while GetLogger reports the
    // failure as a FileError.
    EXPECT_NO_THROW(WriteLog("lost"));
    EXPECT_THROW(GetLogger(), FileError);
    std::filesystem::create_directory(missing);
    WriteLog("kept");
    // The file holds only the header and "kept", so the dropped line was not held back and written
    // later.
    EXPECT_EQ(ReadLogLines(missing / "qel.log"),
              (std::vector<std::string>{"09:31:05:" + kRule + "2026-12-16" + kRule, "09:31:05:kept"}));
}

TEST_F(LoggerTest, FileIsNotSharedWithASecondWriter) {
    GetLogger();
    // The singleton already holds the file open, so a second writer on the same file is refused.
    EXPECT_THROW(TLogger(folders.logFile(), "LoxWend"), FileError);
}

TEST_F(LoggerTest, UpdaterLogHasItsOwnFile) {
    SetLogFileName("update.log");
    WriteLog("update start");
    EXPECT_FALSE(std::filesystem::exists(folders.logFile()));
    EXPECT_EQ(ReadLogLines(folders.programDir() / "update.log").back(), "09:31:05:update start");
}

TEST_F(LoggerTest, KeyComesFromTheInstallation) {
    // install.ini's [keys] log= entry replaces the default log key. The reset is needed because
    // the keys are read once per run.
    WriteTextFile(folders.programDir() / "install.ini", "[keys]\r\nlog=OtherKey\r\n");
    ResetInstallKeysForTesting();
    WriteLog("x");
    const auto raw = SplitLines(ReadFileToString(folders.logFile()));
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(DecryptHexStr(raw[1], "OtherKey"), "09:31:05:x");
    // The default key no longer gives the text, so the line was enciphered only with the
    // installation's key.
    EXPECT_NE(DecryptHexStr(raw[1], "LoxWend"), "09:31:05:x");
}

TEST(InstallKeysTest, DefaultsWhenAbsentAndValuesFromTheFile) {
    ScopedTestFolders folders;
    EXPECT_EQ(GetInstallKeys().log, "LoxWend");
    EXPECT_EQ(GetInstallKeys().settings, "DUN Orchidwell");
    EXPECT_EQ(GetInstallKeys().myContract, "MyWatch");
    EXPECT_EQ(GetInstallKeys().quoteServer, "GLYMERtoffin");

    // log is absent, settings and quoteserver get new values, and mycontract is set but empty.
    WriteTextFile(folders.programDir() / "install.ini",
                  "[keys]\r\nsettings=Other Settings\r\nmycontract=\r\nquoteserver=QS\r\n");
    EXPECT_EQ(GetInstallKeys().quoteServer, "GLYMERtoffin");  // read once per run
    ResetInstallKeysForTesting();
    const InstallKeys keys = GetInstallKeys();
    EXPECT_EQ(keys.log, "LoxWend");
    EXPECT_EQ(keys.settings, "Other Settings");
    EXPECT_EQ(keys.myContract, "MyWatch");  // empty counts as absent
    EXPECT_EQ(keys.quoteServer, "QS");
}

}  // namespace
}  // namespace lingchuan
