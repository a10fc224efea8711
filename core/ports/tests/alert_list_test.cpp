/*
 * Tests the alert-list port against a fake clock and scoped test folders. It checks
 * HasRecentAlert's three-minute window and its one-time logging of malformed rows. It checks that
 * AlertFile refuses files writable by others, owned by another user, or not regular files. It
 * checks that an installation setting moves the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/ports/alert_list.h"
#include "core/testing/fake_alert_list.h"
#include "core/testing/fake_clock.h"
#include "core/testing/test_folders.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::FakeAlertList;
using testing::ReadLogLines;
using testing::ScopedFakeClock;
using testing::ScopedTestFolders;

// Counts log lines holding `part` anywhere, so a check can require that a message was written
// exactly once.
int LinesContaining(const ScopedTestFolders& folders, const std::string& part) {
    int count = 0;
    for (const std::string& line : ReadLogLines(folders.logFile()))
        if (line.find(part) != std::string::npos) ++count;
    return count;
}

TEST(HasRecentAlertTest, WithinThreeMinutesEitherSide) {
    ScopedTestFolders folders;
    ScopedFakeClock fake;
    fake.clock.Set(2026, 12, 16, 10, 5);
    // With the clock at 10:05, both 10:02 and 10:08 are three minutes off and count, while 10:01
    // and 10:09 do not. A row for another name, or for a name that only prefixes the asked one,
    // never counts. Columns after the time are allowed.
    const struct {
        const char* row;
        bool recent;
    } cases[] = {{"沪铜1109\t10:02", true},  {"沪铜1109\t10:01", false}, {"沪铜1109\t10:08", true},
                 {"沪铜1109\t10:09", false}, {"沪铝1109\t10:05", false}, {"沪铜1109\t10:05\t买入", true},
                 {"沪铜11\t10:05", false}};
    for (const auto& c : cases) {
        FakeAlertList list;
        list.SetRows({c.row});
        EXPECT_EQ(HasRecentAlert(list, "沪铜1109"), c.recent) << c.row;
    }
    // A list with no rows set counts as unavailable, and nothing in it is recent.
    FakeAlertList closed;
    EXPECT_FALSE(HasRecentAlert(closed, "沪铜1109"));
    EXPECT_FALSE(AlertListAvailable(closed));
}

TEST(HasRecentAlertTest, MalformedRowCountsAsNoAlertAndIsLoggedOnce) {
    ScopedTestFolders folders;
    ScopedFakeClock fake;
    fake.clock.Set(2026, 12, 16, 10, 5);
    FakeAlertList list;
    // A row with no time, a word for a time, or a time cut after the colon is malformed. The
    // second call below checks that the log does not grow.
    list.SetRows({"沪铜1109", "沪铜1109\tten past", "沪铜1109\t10:", "沪铝1109\tbad", "沪铜1109\t10:04"});
    EXPECT_TRUE(HasRecentAlert(list, "沪铜1109"));  // the good row behind the bad ones still counts
    EXPECT_TRUE(HasRecentAlert(list, "沪铜1109"));
    EXPECT_EQ(LinesContaining(folders, "Bad alert row:沪铜1109\tten past"), 1);
    EXPECT_EQ(LinesContaining(folders, "Bad alert row:沪铜1109\t10:"), 1);
    EXPECT_EQ(LinesContaining(folders, "沪铝1109"), 0);  // another name's row is not even looked at
}

class AlertFileTest : public ::testing::Test {
protected:
    ScopedTestFolders folders;
    std::filesystem::path file() const { return folders.runtimeDir() / "alerts.tsv"; }
    // The chmod afterwards makes the mode exactly `mode`, whatever the write left.
    void Publish(const std::string& utf8, unsigned mode) {
        WriteTextFile(file(), ToGbk(utf8), mode);
        ::chmod(file().c_str(), mode);
    }
};

TEST_F(AlertFileTest, OwnPrivateFileIsReadAsGbkRows) {
    AlertFile alerts;
    EXPECT_FALSE(alerts.ReadRows().has_value());  // not published yet
    // CRLF and LF endings are both stripped, and the empty line is dropped.
    Publish("沪铜1109\t10:02\r\n沪铝1109\t10:03\n\n", 0644);
    const auto rows = alerts.ReadRows();
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(*rows, (std::vector<std::string>{"沪铜1109\t10:02", "沪铝1109\t10:03"}));
}

TEST_F(AlertFileTest, WritableByOthersOrNotAFileIsRefusedAndLoggedOnce) {
    AlertFile alerts;
    // Group-writable and other-writable files are both refused. Four refused reads leave a single
    // log line.
    for (unsigned mode : {0664u, 0646u}) {
        Publish("沪铜1109\t10:02\n", mode);
        EXPECT_FALSE(alerts.ReadRows().has_value()) << mode;
        EXPECT_FALSE(alerts.ReadRows().has_value()) << mode;
    }
    EXPECT_EQ(LinesContaining(folders, "Alert list ignored"), 1);
    Publish("沪铜1109\t10:02\n", 0600);
    EXPECT_TRUE(alerts.ReadRows().has_value());

    std::filesystem::remove(file());
    // A directory in the file's place is refused too, and it adds a second log line.
    std::filesystem::create_directory(file());
    EXPECT_FALSE(alerts.ReadRows().has_value());
    EXPECT_EQ(LinesContaining(folders, "Alert list ignored"), 2);
}

TEST_F(AlertFileTest, FileOfAnotherUserIsRefused) {
    Publish("沪铜1109\t10:02\n", 0644);
    // Changing a file's owner needs privileges; where that fails, the test is skipped rather than
    // failed.
    if (::chown(file().c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot give the file to another user here";
    AlertFile alerts;
    EXPECT_FALSE(alerts.ReadRows().has_value());
}

TEST_F(AlertFileTest, PathIsAnInstallationSetting) {
    // The path in install.ini is taken relative to the program folder.
    WriteTextFile(folders.programDir() / "install.ini", "[alert]\nfile=quotes/alerts.txt\n");
    std::filesystem::create_directory(folders.programDir() / "quotes");
    WriteTextFile(folders.programDir() / "quotes" / "alerts.txt", ToGbk("沪铜1109\t10:02\n"), 0600);
    EXPECT_EQ(ReadListViewRows(GetAlertList()), std::vector<std::string>{"沪铜1109\t10:02"});
}

}  // namespace
}  // namespace lingchuan
