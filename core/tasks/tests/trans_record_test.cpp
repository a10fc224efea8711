/*
 * Exercises TTransRecord, which loads one kind's tasks from a GBK text file in the user folder and
 * writes them back on Save. Each test runs under a fake clock, which fixes backup names, and
 * scoped test folders that hold the store files and the log. The tests cover the file format and
 * its line ends, repeated ids, lines skipped or shortened on load with one backup made before the
 * first save, failed and refused writes, files that are not regular or are too large, removal and
 * deletion by id, and a long load given up partway.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/tasks/store_line_codec.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"
#include "core/testing/fake_clock.h"
#include "core/testing/test_folders.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::ScopedFakeClock;
using testing::ScopedTestFolders;

class TransRecordTest : public ::testing::Test {
protected:
    // The clock is set to the second because the backup name built on the first save carries that
    // time.
    TransRecordTest() { fake.clock.Set(2026, 12, 16, 9, 31, 5); }
    // Clears any injected write fault, so a test that sets one cannot make the saves of later
    // tests fail.
    ~TransRecordTest() override { SetWriteFaultForTesting({}); }

    std::filesystem::path StorePath(int kind) const { return folders.userDir() / StoreFileName(kind); }
    void WriteStore(int kind, const std::string& gbk) const {
        // Binary mode passes the bytes through unchanged, so the CR and LF ends under test reach
        // the file as written.
        std::ofstream(StorePath(kind), std::ios::binary) << gbk;
    }
    std::vector<std::filesystem::path> Backups(int kind) const {
        std::vector<std::filesystem::path> found;
        // rfind at position 0 is a prefix test: it matches files named after the store and
        // followed by ".bad-".
        for (const auto& entry : std::filesystem::directory_iterator(folders.userDir()))
            if (entry.path().filename().string().rfind(StoreFileName(kind) + ".bad-", 0) == 0)
                found.push_back(entry.path());
        return found;
    }
    // The log lines after the header, without their time stamps.
    std::vector<std::string> LogMessages() const {
        std::vector<std::string> messages;
        const auto lines = ReadLogLines(folders.logFile());
        for (size_t i = 1; i < lines.size(); ++i) messages.push_back(lines[i].substr(9));
        return messages;
    }

    ScopedFakeClock fake;
    ScopedTestFolders folders;
};

TQelDataPtr Task(int kind, std::string id, std::string code, std::string name) {
    auto task = std::make_shared<TQelData>();
    task->kind = kind;
    task->id = std::move(id);
    task->code = std::move(code);
    task->name = std::move(name);
    // Fixed amounts and prices let the expected file text be spelled out in full below.
    task->amount = 2;
    task->buyPrice = 3500.2f;
    task->salePrice = 3600;
    task->floatPrice = 1;
    return task;
}

TEST_F(TransRecordTest, StoresLiveInTheUserFolderWhichIsCreatedWithAnEmptyFile) {
    const auto nested = folders.userDir() / "AppData" / "Local" / "Qel";
    // The nested folder does not exist yet, so each store must create the whole path and an empty
    // file in it.
    SetUserDataDir(nested);
    for (int kind : {0, 1, -1}) {
        TTransRecord store(kind);
        EXPECT_EQ(store.fileName(), nested / StoreFileName(kind));
        EXPECT_TRUE(std::filesystem::exists(store.fileName()));
        EXPECT_EQ(std::filesystem::file_size(store.fileName()), 0u);
        EXPECT_TRUE(store.tasks().empty());
    }
    EXPECT_EQ(StoreFileName(0), "monitoring_kiv.dat");
    EXPECT_EQ(StoreFileName(1), "transaction_kiv.dat");
    EXPECT_EQ(StoreFileName(-1), "transcancel_kiv.dat");
    // A kind other than 0 or 1 maps to the cancel store's file, as kind 7 shows.
    EXPECT_EQ(StoreFileName(7), "transcancel_kiv.dat");
    // Restored so that the fixture's folder is used again for the rest of the test.
    SetUserDataDir(folders.userDir());
}

TEST_F(TransRecordTest, SaveWritesGbkLinesWithCrLfAndLoadingReproducesTheFile) {
    {
        TTransRecord store(1);
        // Only the first and the last of these four tasks are expected in the file.
        store.tasks().push_back(Task(kFixedPriceBuy, "20121105001", "ag1212", "白银1212"));
        store.tasks().push_back(Task(kFixedPriceSale, "", "cu1212", "沪铜1212"));  // no id: not written
        store.tasks().push_back(Task(23, "20121105002", "cu1212", "沪铜1212"));     // no such kind
        store.tasks().push_back(Task(kIndexBuy, "20121105003", "000001", "上证指数"));
        store.Save();
    }
    // Numbers are written with a fixed count of decimals for each kind: three on the fixed-price
    // line and two on the index line, which also leaves some fields empty.
    const std::string expected = ToGbk(
        "30,20121105001,ag1212,白银1212,2,1.000,3500.200,0.000,0\r\n"
        "100,20121105003,000001,上证指数,2,,1.00,3500.20,0.00,,0\r\n");
    EXPECT_EQ(ReadFileToString(StorePath(1)), expected);

    TTransRecord reloaded(1);
    ASSERT_EQ(reloaded.tasks().size(), 2u);
    EXPECT_EQ(reloaded.tasks()[0]->name, "白银1212");
    EXPECT_EQ(reloaded.tasks()[1]->indexFlag, 1);
    EXPECT_EQ(reloaded.skippedLines(), 0);
    // The reloaded store skipped nothing, so saving it again gives the same bytes and makes no
    // backup.
    reloaded.Save();
    EXPECT_EQ(ReadFileToString(StorePath(1)), expected);
    EXPECT_TRUE(Backups(1).empty());
}

TEST_F(TransRecordTest, LinesMayEndInCrLfCrOrLfAndEmptyLinesAreIgnored) {
    // Four lines end in CRLF, LF, CR and nothing, with an empty line after the second. All four
    // load.
    WriteStore(0, ToGbk("80,1,cu1109,沪铜,1,0,0,0\r\n80,2,cu1109,沪铜,1,0,0,0\n\n"
                        "80,3,cu1109,沪铜,1,0,0,0\r80,4,cu1109,沪铜,1,0,0,0"));
    TTransRecord store(0);
    ASSERT_EQ(store.tasks().size(), 4u);
    EXPECT_EQ(store.tasks()[3]->id, "4");
    EXPECT_EQ(store.skippedLines(), 0);
    store.Save();
    EXPECT_TRUE(Backups(0).empty());
}

// A later line of an id already read is left out, wherever it stands in a
// long file: with LF ends (the file's size is known from them) and with CR
// ends (the set of the ids read grows as the read goes on).
TEST_F(TransRecordTest, ALaterLineOfAnIdAlreadyReadIsLeftOutInALongFile) {
    // The loop variable is a std::string, so the comparison with "\n" compares text rather than
    // pointers.
    for (const std::string end : {"\n", "\r"}) {
        SCOPED_TRACE(end == "\n" ? "LF" : "CR");
        std::string text;
        std::vector<std::string> firsts;
        int repeats = 0;
        for (int i = 0; i < 3000; ++i) {
            const std::string id = "2026121" + std::to_string(600000 + i);
            text += "80," + id + ",cu1109,沪铜,1,0,0,0" + end;
            firsts.push_back(id);
            // Every seventh line an id of 1,000 lines before, with another code.
            if (i % 7 == 6 && i >= 1000) {
                // The repeat has a different code, so the check that every task has code cu1109
                // shows that the first line of each id was kept.
                text += "80," + firsts[static_cast<size_t>(i - 1000)] + ",ag1212,白银,1,0,0,0" + end;
                ++repeats;
            }
        }
        // ReadStoreText works on bytes in memory and returns the tasks, a skip count and one note
        // for each repeat.
        const StoreText read = ReadStoreText(ToGbk(text));
        std::vector<std::string> ids;
        for (const TQelDataPtr& task : read.tasks) {
            ids.push_back(task->id);
            EXPECT_EQ(task->code, "cu1109");
        }
        EXPECT_EQ(ids, firsts);
        EXPECT_EQ(read.skippedLines, repeats);
        ASSERT_EQ(read.notes.size(), static_cast<size_t>(repeats));
        EXPECT_EQ(read.notes.front(), "line 1002 skipped: task 2026121600000 already listed");
    }
}

TEST_F(TransRecordTest, UnreadableLinesAreSkippedLoggedAndTheFileCopiedOnceBeforeTheFirstSave) {
    const std::string original = ToGbk("30,1,ag1212,白银,2,1,3500,0,0\r\n") +
                                 ToGbk("30,2,ag1212,白银,two,1,3500,0,0\r\n") +       // lots no number
                                 "30,3,ag1212," + std::string("\xB0\xD7\xFF") + ",2,1,3500,0,0\r\n" +  // bad GBK
                                 ToGbk("99,4,ag1212,白银,2\r\n") +                  // no such kind
                                 ToGbk("31,5,ag1212,白银\r\n") +                    // too few fields
                                 ToGbk("81,6,ag1212,白银,2,1,0,0,extra\r\n") +      // one field too many
                                 ToGbk("31,7,ag1212,白银,2,1,3600,0,-1\r\n") +
                                 ToGbk("30,,ag1212,白银,2,1,3500,0,0\r\n");       // no id: never shown, never sent
    WriteStore(-1, original);
    TTransRecord store(-1);
    ASSERT_EQ(store.tasks().size(), 3u);
    EXPECT_EQ(store.tasks()[0]->id, "1");
    EXPECT_EQ(store.tasks()[1]->id, "6");
    EXPECT_EQ(store.tasks()[2]->id, "7");
    EXPECT_EQ(store.skippedLines(), 5);
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                                 "Store transcancel_kiv.dat line 2 skipped: field amount: “two”不是有效的整数",
                                 "Store transcancel_kiv.dat line 3 skipped: not valid GBK",
                                 "Store transcancel_kiv.dat line 4 skipped: unknown kind 99",
                                 "Store transcancel_kiv.dat line 5 skipped: kind 31 needs 9 fields, the line has 4",
                                 "Store transcancel_kiv.dat line 6: 1 extra fields left out",
                                 "Store transcancel_kiv.dat line 8 skipped: no task id",
                             }));
    EXPECT_TRUE(Backups(-1).empty());  // nothing is copied until a save would drop something

    // The first save finds that lines were dropped, so it copies the untouched original aside
    // before it rewrites the file.
    store.Save();
    const auto backups = Backups(-1);
    ASSERT_EQ(backups.size(), 1u);
    // The backup is named after the store, followed by ".bad-" and the fake clock's time to the
    // second.
    EXPECT_EQ(backups[0].filename(), "transcancel_kiv.dat.bad-20261216093105");
    EXPECT_EQ(ReadFileToString(backups[0]), original);
    EXPECT_EQ(LogMessages().back(),
              "Store transcancel_kiv.dat copied to transcancel_kiv.dat.bad-20261216093105 before it is rewritten");
    EXPECT_EQ(ReadFileToString(StorePath(-1)),
              ToGbk("30,1,ag1212,白银,2,1.000,3500.000,0.000,0\r\n81,6,ag1212,白银,2,1.000,0.000,0\r\n"
                    "31,7,ag1212,白银,2,1.000,3600.000,0.000,-1\r\n"));

    store.Save();  // once only
    EXPECT_EQ(Backups(-1).size(), 1u);
}

// Lines that load but that a save would not write back whole: each is
// logged and the file is copied once, before the first save.
TEST_F(TransRecordTest, LinesASaveWouldShortenAreLoggedAndTheFileCopiedFirst) {
    // Each case gives a line, what a save writes back for it, and the note logged when it loads.
    const struct {
        const char* line;
        const char* saved;  // "" when the save leaves the task out
        const char* note;
    } cases[] = {
        {"61,5,cu1109,沪铜,1,a:b:1:extra,0,0,0,0", "61,5,cu1109,沪铜,1,a:b:1.00,0.000,0.000,0.000,0",
         "1 condition pieces after a value left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string original = ToGbk(std::string("80,1,cu1109,沪铜,1,0.000,0.000,0\r\n") + c.line + "\r\n");
        // The old store and its backups are removed, so each case starts from its own file and
        // counts exactly one backup.
        std::filesystem::remove(StorePath(-1));
        for (const auto& backup : Backups(-1)) std::filesystem::remove(backup);
        WriteStore(-1, original);
        TTransRecord store(-1);
        EXPECT_EQ(store.tasks().size(), 2u);
        // The note is logged at load, but no copy is made until the save.
        EXPECT_EQ(LogMessages().back(), std::string("Store transcancel_kiv.dat line 2: ") + c.note);
        EXPECT_TRUE(Backups(-1).empty());

        store.Save();
        const auto backups = Backups(-1);
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(ReadFileToString(backups[0]), original);
        // An empty saved text means the save leaves the task out, so only the first line remains.
        const std::string savedLine = *c.saved ? std::string(c.saved) + "\r\n" : std::string();
        EXPECT_EQ(ReadFileToString(StorePath(-1)), ToGbk("80,1,cu1109,沪铜,1,0.000,0.000,0\r\n" + savedLine));
        store.Save();
        EXPECT_EQ(Backups(-1).size(), 1u);
    }
}

TEST_F(TransRecordTest, AFailedWriteKeepsTheOldFileAndTheList) {
    WriteStore(1, ToGbk("30,1,ag1212,白银,2,1.000,3500.000,0.000,0\r\n"));
    const std::string before = ReadFileToString(StorePath(1));
    TTransRecord store(1);
    store.tasks().push_back(Task(kFixedPriceSale, "2", "cu1212", "沪铜"));
    // Every write now throws, so Save must leave the old file as it was and keep the added task in
    // memory.
    SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full"); });
    EXPECT_THROW(store.Save(), FileError);
    EXPECT_EQ(ReadFileToString(StorePath(1)), before);
    EXPECT_EQ(store.tasks().size(), 2u);

    SetWriteFaultForTesting({});
    // With the fault cleared, the same store writes both tasks.
    store.Save();
    EXPECT_EQ(TTransRecord(1).tasks().size(), 2u);
}

TEST_F(TransRecordTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // A folder where the file should be: it exists but cannot be read.
    std::filesystem::create_directory(StorePath(0));
    // A folder at the store path loads as an empty store and is logged as unreadable.
    TTransRecord store(0);
    EXPECT_TRUE(store.tasks().empty());
    store.tasks().push_back(Task(kFixedPriceBuy, "1", "cu1212", "沪铜"));
    // The save is refused and the folder stays in place.
    EXPECT_THROW(store.Save(), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(StorePath(0)));
    EXPECT_NE(LogMessages().front().find("Store monitoring_kiv.dat cannot be read"), std::string::npos);
}

// A FIFO or a link to a device is not read (the start never waits on it)
// and never overwritten.
TEST_F(TransRecordTest, OnlyARegularFileIsReadAsAStore) {
    // Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends, so the
    // file's type has to be checked before any read.
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"fifo", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"link to /dev/zero",
         [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(StorePath(0));
        c.make(StorePath(0));
        TTransRecord store(0);
        EXPECT_TRUE(store.tasks().empty());
        const std::string logged = LogMessages().back();
        EXPECT_NE(logged.find("Store monitoring_kiv.dat cannot be read"), std::string::npos) << logged;
        EXPECT_NE(logged.find("not a regular file"), std::string::npos) << logged;
        store.tasks().push_back(Task(kFixedPriceBuy, "1", "cu1212", "沪铜"));
        EXPECT_THROW(store.Save(), FileError);
        // The FIFO or the link stays where it is; no regular file replaces it.
        EXPECT_FALSE(std::filesystem::is_regular_file(StorePath(0)));
    }
}

// A file that cannot be read at all is never written in the run, whatever
// the reason: it may hold every task of the store. Its saves are refused as
// failing saves are; the ids of a regular file too large to be loaded can
// still be read, so that none is handed out again.
TEST_F(TransRecordTest, AStoreThatCannotBeReadIsNeverWritten) {
    // Two good lines sit at the top of a file that is later padded past kStoreFileLimit.
    const std::string top = "30,20261216001,ag1212,白银1212,2,1.000,3500.200,0.000,0\r\n"
                            "30,20261216007,ag1212,白银1212,2,1.000,3500.200,0.000,0\r\n";
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        int code;                        // the read's error number
        std::vector<std::string> ids;    // what the id scan finds; empty: the scan refuses the file
    } cases[] = {
        {"beyond the bound, good tasks at its top",
         [&](const std::filesystem::path& path) {
             std::ofstream(path, std::ios::binary) << ToGbk(top);
             // resize_file pads with zero bytes to one byte over the limit, so the file stays
             // regular but is refused for its size.
             std::filesystem::resize_file(path, kStoreFileLimit + 1);
         },
         EFBIG, {"20261216001", "20261216007"}},
        {"a FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, 0, {}},
        {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }, 0, {}},
        {"a link to /dev/zero",
         [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders for each case keep one case's leftovers away from the next.
        ScopedTestFolders caseFolders;
        const std::filesystem::path path = caseFolders.userDir() / StoreFileName(0);
        c.make(path);
        // symlink_status reads the link itself, so the link case keeps its symlink type and is
        // compared as such after the saves.
        const auto type = std::filesystem::symlink_status(path).type();
        // Only a regular file is read for the comparison; reading the FIFO would block.
        const std::string before = type == std::filesystem::file_type::regular ? ReadFileToString(path) : "";
        TTransRecord store(0);
        EXPECT_TRUE(store.tasks().empty());
        ASSERT_TRUE(store.unreadable());
        // The oversized file reports EFBIG; the FIFO, the folder and the link report 0.
        EXPECT_EQ(store.unreadableCode(), c.code);
        if (store.copyPending()) {
            try {
                // For the oversized file the copy succeeds, which is why exactly one full-size
                // ".bad-" copy is expected below.
                store.CopyAsideNow();
            } catch (const FileError&) {
                // Not a file that can be copied: it stays pending.
            }
        }
        store.tasks().push_back(Task(kFixedPriceBuy, "20261216008", "cu1212", "沪铜"));
        // Both saves throw and leave the store unsaved. Repeating the save shows the refusal holds
        // for the whole run and the path's type never changes.
        EXPECT_THROW(store.Save(), UnreadableStoreError);
        EXPECT_TRUE(store.unsaved());
        EXPECT_THROW(store.Save(), UnreadableStoreError);
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
        if (type == std::filesystem::file_type::regular) {
            EXPECT_EQ(ReadFileToString(path), before);
            int copies = 0;
            for (const auto& entry : std::filesystem::directory_iterator(caseFolders.userDir()))
                if (entry.path().filename().string().rfind(StoreFileName(0) + ".bad-", 0) == 0) {
                    ++copies;
                    EXPECT_EQ(std::filesystem::file_size(entry.path()), kStoreFileLimit + 1);
                }
            EXPECT_EQ(copies, 1);
        }
        std::vector<std::string> ids;
        try {
            // The id scan still finds the oversized file's two ids, so they are not handed out
            // again. For the other cases it throws and ids stays empty.
            ForEachIdInStoreFile(path, [&ids](std::string_view id) { ids.emplace_back(id); });
        } catch (const FileError&) {
            ids.clear();
        }
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(TransRecordTest, RemoveByIdTakesTheFirstMatchOnlyAndDoesNotSave) {
    TTransRecord store(1);
    const auto first = Task(kFixedPriceBuy, "7", "cu1212", "沪铜");
    store.tasks() = {Task(kFixedPriceBuy, "6", "cu1212", "沪铜"), first, Task(kFixedPriceSale, "7", "cu1212", "沪铜")};
    store.Save();
    const std::string saved = ReadFileToString(StorePath(1));
    // Only the first record with id 7 goes, the unknown 8 is ignored, and nothing is written to
    // the file.
    store.RemoveById("7");
    store.RemoveById("8");
    ASSERT_EQ(store.tasks().size(), 2u);
    EXPECT_EQ(store.tasks()[1]->kind, kFixedPriceSale);
    EXPECT_EQ(ReadFileToString(StorePath(1)), saved);

    // Several at once: the first task of each id goes, in one walk.
    store.tasks() = {Task(kFixedPriceBuy, "6", "cu1212", "沪铜"), first, Task(kFixedPriceSale, "7", "cu1212", "沪铜"),
                     Task(kFixedPriceBuy, "8", "cu1212", "沪铜")};
    // Duplicates and unknown ids in the request do no harm: 8 listed twice removes the one record
    // with id 8, and 9 removes nothing.
    store.RemoveByIds({"7", "8", "9", "8"});
    ASSERT_EQ(store.tasks().size(), 2u);
    EXPECT_EQ(store.tasks()[0]->id, "6");
    EXPECT_EQ(store.tasks()[1]->kind, kFixedPriceSale);
    EXPECT_EQ(ReadFileToString(StorePath(1)), saved);
}

TEST_F(TransRecordTest, TasksTheTraderDeletedLeaveTheFileAtTheNextSaveOneByOneOrManyAtOnce) {
    TTransRecord store(1);
    for (const char* id : {"1", "2", "3", "4", "5"}) store.tasks().push_back(Task(kFixedPriceBuy, id, "cu1212", "沪铜"));
    store.Save();
    // After Delete of 2, and then of 4 and 1, the next save leaves only 3 and 5 in the file.
    store.Delete("2");
    store.Delete(std::vector<std::string>{"4", "1"});
    store.Save();
    const TTransRecord reloaded(1);
    std::vector<std::string> ids;
    for (const TQelDataPtr& task : reloaded.tasks()) ids.push_back(task->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "5"}));
}

// A long file's read asks whether to go on every few thousand lines; given
// up, the store holds part of the file and never writes it.
TEST_F(TransRecordTest, AReadGivenUpHoldsPartOfTheFileAndNeverWritesIt) {
    {
        TTransRecord full(1);
        // Three times kGiveUpLines tasks, so a full load passes the asking point three times.
        for (int i = 0; i < 3 * kGiveUpLines; ++i)
            full.tasks().push_back(Task(kFixedPriceBuy, std::to_string(100000 + i), "cu1212", "沪铜"));
        full.Save();
    }
    const std::string bytes = ReadFileToString(StorePath(1));
    int asks = 0;
    TTransRecord store(1, [&asks] { return ++asks == 2; });
    EXPECT_EQ(asks, 2);
    EXPECT_TRUE(store.loadGivenUp());
    EXPECT_EQ(store.tasks().size(), static_cast<std::size_t>(2 * kGiveUpLines - 1));
    EXPECT_EQ(LogMessages().back(), "Store transaction_kiv.dat load given up after " +
                                        std::to_string(2 * kGiveUpLines - 1) + " tasks: the store writes nothing");
    store.tasks().push_back(Task(kFixedPriceBuy, "1", "cu1212", "沪铜"));
    // A store whose load was given up only logs on save, so the file keeps its original bytes.
    store.Save();
    EXPECT_EQ(LogMessages().back(), "Store transaction_kiv.dat not saved: its load was given up");
    EXPECT_EQ(ReadFileToString(StorePath(1)), bytes);

    // Asked and told to go on, the whole file is read.
    asks = 0;
    const TTransRecord whole(1, [&asks] { return ++asks > 99; });
    EXPECT_EQ(asks, 3);  // before lines 4096, 8192 and 12288
    EXPECT_FALSE(whole.loadGivenUp());
    EXPECT_EQ(whole.tasks().size(), static_cast<std::size_t>(3 * kGiveUpLines));
}

TEST_F(TransRecordTest, TextsGbkCannotHoldAreKeptWithQuestionMarks) {
    TTransRecord store(1);
    // The name ends in a character that GBK cannot encode, so the save writes a question mark in
    // its place and logs the task.
    store.tasks().push_back(Task(kAlertBuy, "1", "cu1212", "沪铜\xF0\x9F\x98\x80"));
    store.Save();
    const TTransRecord reloaded(1);
    ASSERT_EQ(reloaded.tasks().size(), 1u);
    // rfind at 0 checks only the prefix, so whatever follows the question mark is not fixed by
    // this test.
    EXPECT_EQ(reloaded.tasks()[0]->name.rfind("沪铜?", 0), 0u);
    EXPECT_EQ(LogMessages().back(), "Store transaction_kiv.dat task 1 holds characters GBK cannot store, written as \"?\"");
}

}  // namespace
}  // namespace lingchuan
