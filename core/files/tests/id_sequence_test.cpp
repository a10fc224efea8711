/*
 * Tests task ids from NewTaskId and GetGID, the order-mode flag and the application mutex, using
 * temporary folders and a fake clock. An id is the day as yyyymmdd, then "0" and the counter
 * padded to at least two digits. The counter is stored enciphered in config.ini in the user
 * folder. ResetCoreSingletons drops the cached objects, so the next call reads the files again, as
 * a new run would.
 */
#include <gtest/gtest.h>

#include "core/files/app_mutex.h"
#include "core/files/file_io.h"
#include "core/files/id_sequence.h"
#include "core/files/order_mode.h"
#include "core/files/paths.h"
#include "core/testing/fake_clock.h"
#include "core/testing/test_folders.h"
#include "core/text/cipher_text.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::ResetCoreSingletons;
using testing::ScopedFakeClock;
using testing::ScopedTestFolders;

class IdSequenceTest : public ::testing::Test {
protected:
    ScopedTestFolders folders;
    ScopedFakeClock fake;
    std::filesystem::path userFolder() const { return folders.userDir() / "AppData" / "Local" / "Qel"; }
    void SetUp() override {
        fake.clock.Set(2026, 12, 16, 10, 0);
        SetUserDataDir(userFolder());  // not there yet: the first id creates it
    }
    // Writes a config.ini that holds only the counter entry, enciphered with the same key the
    // tests decipher with.
    void WriteSeq(const std::string& seq) {
        std::filesystem::create_directories(userFolder());
        WriteTextFile(userFolder() / "config.ini", EncryptStr("sequence-seq=" + seq, "DUN Orchidwell"));
    }
};

// With no folder and no file, the first id uses counter 1. The file then holds the counter and an
// empty message-messageid entry, and the second log line, past its first eight characters, names
// the loaded path.
TEST_F(IdSequenceTest, FirstRunCreatesFolderAndFileAndStartsAtOne) {
    EXPECT_EQ(NewTaskId(), "20261216001");
    EXPECT_EQ(DecryptStr(ReadFileToString(userFolder() / "config.ini"), "DUN Orchidwell"),
              "sequence-seq=1;message-messageid=");
    EXPECT_EQ(ReadLogLines(folders.logFile())[1].substr(8), ":Load config:" + (userFolder() / "config.ini").string());
}

// Stored 8 gives 9 as "009", 9 gives 10 as "010", and 99 gives 100 as "0100": the digits only
// grow, they are never cut.
TEST_F(IdSequenceTest, NumberWidths) {
    const struct {
        const char* stored;
        const char* next;
    } cases[] = {{"8", "20261216009"}, {"9", "20261216010"}, {"41", "20261216042"},
                 {"99", "202612160100"}, {"999", "2026121601000"}};
    for (const auto& c : cases) {
        ResetCoreSingletons();
        WriteSeq(c.stored);
        EXPECT_EQ(NewTaskId(), c.next) << c.stored;
    }
}

// The counter does not restart at a new day: only the date part changes, from 042 on the 16th to
// 043 on the 17th.
TEST_F(IdSequenceTest, SequenceContinuesAcrossADayChangeAndARestart) {
    WriteSeq("41");
    fake.clock.Set(2026, 12, 16, 23, 59, 59);
    EXPECT_EQ(NewTaskId(), "20261216042");
    fake.clock.Advance(2000);  // past midnight
    EXPECT_EQ(NewTaskId(), "20261217043");
    ResetCoreSingletons();  // next run
    EXPECT_EQ(NewTaskId(), "20261217044");
}

TEST_F(IdSequenceTest, MessageIdIsKeptAndADamagedCounterStartsAgainUntilRaised) {
    std::filesystem::create_directories(userFolder());
    WriteTextFile(userFolder() / "config.ini", EncryptStr("message-messageid=m7;sequence-seq=5", "DUN Orchidwell"));
    EXPECT_EQ(NewTaskId(), "20261216006");
    // Entries keep their stored order and the unrelated message id survives the counter update.
    EXPECT_EQ(DecryptStr(ReadFileToString(userFolder() / "config.ini"), "DUN Orchidwell"),
              "message-messageid=m7;sequence-seq=6");

    // A counter that is no count starts from 0; the desk's start raises it
    // above the ids of the day in its stores.
    for (const char* damaged : {"x1", "-3", "99999999999999999999", " 7"}) {
        SCOPED_TRACE(damaged);
        ResetCoreSingletons();
        WriteSeq(damaged);
        EXPECT_EQ(GetGID().seq, 0);
        GetGID().RaiseTo(41);
        EXPECT_EQ(NewTaskId(), "20261216042");
        GetGID().RaiseTo(5);  // never lowered
        EXPECT_EQ(NewTaskId(), "20261216043");
    }
}

// The counter is wider than 32 bits: 2147483647 plus one gives 2147483648, and a restart continues
// from the saved value.
TEST_F(IdSequenceTest, CountsBeyondThe32BitRange) {
    WriteSeq("2147483647");
    EXPECT_EQ(NewTaskId(), "2026121602147483648");
    ResetCoreSingletons();
    EXPECT_EQ(NewTaskId(), "2026121602147483649");
}

TEST_F(IdSequenceTest, SequenceOfAnIdOfTheDay) {
    EXPECT_EQ(SequenceOfId("20261216001", "20261216"), 1);
    EXPECT_EQ(SequenceOfId("202612160100", "20261216"), 100);
    EXPECT_EQ(SequenceOfId("20261215099", "20261216"), std::nullopt);  // another day
    EXPECT_EQ(SequenceOfId("2026121600x", "20261216"), std::nullopt);
    EXPECT_EQ(SequenceOfId("20261216", "20261216"), std::nullopt);
}

TEST_F(IdSequenceTest, FailedSaveDoesNotHandOutTheId) {
    EXPECT_EQ(NewTaskId(), "20261216001");
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    EXPECT_THROW(NewTaskId(), FileError);
    SetWriteFaultForTesting({});
    // The failed call had already taken 2 in memory, so the next successful id is 3.
    EXPECT_EQ(NewTaskId(), "20261216003");  // 2 was never used, but never repeats either
}

// A raise that cannot be saved (a full disk) holds in memory: the save of
// the next id writes it.
TEST_F(IdSequenceTest, ARaiseThatCannotBeSavedHoldsForTheRun) {
    WriteSeq("3");
    EXPECT_EQ(GetGID().seq, 3);
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    EXPECT_THROW(GetGID().RaiseTo(12), FileError);
    SetWriteFaultForTesting({});
    // The raise to 12 held in memory, so the next id is 13; saving it also stores the counter, and
    // a restart gives 14.
    EXPECT_EQ(NewTaskId(), "20261216013");
    ResetCoreSingletons();  // next run
    EXPECT_EQ(NewTaskId(), "20261216014");
}

TEST(OrderModeTest, FlagIsSavedAndRestored) {
    ScopedTestFolders folders;
    EXPECT_EQ(GetConfig().transMode, "");
    GetConfig().transMode = "1";
    GetConfig().Save();
    // The file was created empty when the flag was first read, so after saving it holds the single
    // transMode entry.
    EXPECT_EQ(DecryptStr(ReadFileToString(folders.programDir() / "qel.ini"), "DUN Orchidwell"), "transMode=1");
    ResetCoreSingletons();
    EXPECT_EQ(GetConfig().transMode, "1");
}

TEST(AppMutexTest, SameHandleTwiceAndCloseWithoutOne) {
    ScopedTestFolders folders;
    CloseAppMutex();  // none yet: nothing happens
    const int handle = GetAppMutex();
    EXPECT_GT(handle, 0);
    EXPECT_EQ(GetAppMutex(), handle);
    // The lock file QelMutex is created in the runtime folder; the handle stays the same until it
    // is closed, and closing twice is harmless.
    EXPECT_TRUE(std::filesystem::exists(folders.runtimeDir() / "QelMutex"));
    CloseAppMutex();
    CloseAppMutex();
}

}  // namespace
}  // namespace lingchuan
