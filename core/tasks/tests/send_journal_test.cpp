// The send journal notes a task before its order goes out and lets the note
// go once a store file holds what the order did; what it finds at start it
// takes over, and a note that cannot be written changes nothing.
#include <gtest/gtest.h>

#include <cerrno>

#include "core/files/file_io.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/store_group.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"
#include "core/testing/test_folders.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

using testing::ScopedTestFolders;

class SendJournalTest : public ::testing::Test {
protected:
    ~SendJournalTest() override { SetWriteFaultForTesting({}); }
    std::filesystem::path file() const { return folders.userDir() / kSendJournalFileName; }
    std::string Text() const { return std::filesystem::exists(file()) ? ReadFileToString(file()) : "<none>"; }
    static void FailWrites() {
        SetWriteFaultForTesting([](const std::filesystem::path&) { throw FileError("disk full (test)", ENOSPC); });
    }

    ScopedTestFolders folders;
};

TEST_F(SendJournalTest, NotesLinesAndTheirCounters) {
    const struct {
        std::string_view line;
        std::optional<JournalNote> note;
    } cases[] = {
        {"20261216001", JournalNote{"20261216001"}},
        {"20261216001,4,2", JournalNote{"20261216001", 4, 2}},
        {"20261216001,4", std::nullopt},
        {"20261216001,-1,2", std::nullopt},
        {"20261216001,x,2", std::nullopt},
        {",4,2", std::nullopt},
        {"2026 1216001", std::nullopt},
        {"2026\t1216001", std::nullopt},
        {std::string_view("\0\0\0\0", 4), std::nullopt},
        {"20261216001\x1b", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(ParseJournalNote(c.line), c.note);
        if (c.note) {
            EXPECT_EQ(FormatJournalNote(*c.note), c.line);
        }
    }
}

TEST_F(SendJournalTest, WhatTheFileHoldsAtStartIsTakenOver) {
    WriteTextFile(file(), "20261215001\r\n\r\n20261215002,4,2\r\n");
    SendJournal journal(file());
    const JournalContent content = journal.Load();
    EXPECT_FALSE(content.unreadable);
    EXPECT_EQ(content.notes, (std::vector<JournalNote>{{"20261215001"}, {"20261215002", 4, 2}}));
    // A new note keeps what was there.
    journal.Note("20261216003");
    EXPECT_EQ(Text(), "20261215001\r\n20261215002,4,2\r\n20261216003\r\n");
    EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A line that is no note may have been any task's: the file counts as
// unreadable, with no notes taken over, and is kept aside before it is
// replaced.
TEST_F(SendJournalTest, AFileWithALineThatIsNoNoteCannotBeRead) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"4,096 NUL bytes", std::string(4096, '\0')},
        {"a damaged line among notes", "20261215001\r\nnot a note,1\r\n20261215002,4,2\r\n"},
        {"a cut-off note", "20261215001\r\n20261215002,4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders caseFolders;
        const std::filesystem::path path = caseFolders.userDir() / kSendJournalFileName;
        WriteTextFile(path, c.text);
        SendJournal journal(path);
        const JournalContent content = journal.Load();
        EXPECT_TRUE(content.unreadable);
        EXPECT_TRUE(content.notes.empty());
        EXPECT_TRUE(journal.notes().empty());
        journal.ClearAll();
        EXPECT_FALSE(std::filesystem::exists(path));
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(caseFolders.userDir()))
            if (entry.path().filename().string().rfind("order_journal.dat.bad-", 0) == 0) {
                ++copies;
                EXPECT_EQ(ReadFileToString(entry.path()), c.text);
            }
        EXPECT_EQ(copies, 1);
    }
}

TEST_F(SendJournalTest, ANoteThatCannotBeWrittenChangesNothing) {
    SendJournal journal(file());
    journal.Load();
    journal.Note({"20261216001", 2, 1});
    FailWrites();
    // Noted again (the next step): the earlier note stays, in memory and on disk.
    EXPECT_THROW(journal.Note({"20261216001", 4, 2}), FileError);
    EXPECT_THROW(journal.Note("20261216002"), FileError);
    SetWriteFaultForTesting({});
    EXPECT_EQ(journal.notes(), (std::vector<JournalNote>{{"20261216001", 2, 1}}));
    EXPECT_EQ(Text(), "20261216001,2,1\r\n");
    journal.Note({"20261216001", 4, 2});  // the latest counters cover both steps
    EXPECT_EQ(Text(), "20261216001,4,2\r\n");
}

// An order that completes its task is settled by the submitted or the
// cancelled file, not by the monitoring file that keeps the task only until
// then; a step is settled by any file that holds the task.
TEST_F(SendJournalTest, ANoteGoesOnceAStoreFileHoldsWhatTheOrderDid) {
    TTransRecord monitoring(0), submitted(1), cancelled(-1);
    StoreGroup group(monitoring, submitted, cancelled);
    SendJournal journal(file());
    group.SetJournal(&journal);
    auto fired = std::make_shared<TQelData>();
    fired->id = "20261216001";
    fired->kind = kFixedPriceBuy;
    auto stepped = std::make_shared<TQelData>();
    stepped->id = "20261216002";
    stepped->kind = kSteppedBuy;
    monitoring.tasks() = {fired, stepped};
    monitoring.Save();

    journal.Note("20261216001");
    journal.Note({"20261216002", 2, 1});
    journal.Sent("20261216001", true);
    journal.Sent("20261216002", false);
    monitoring.Save();
    EXPECT_EQ(journal.ReadNoted(), std::vector<std::string>{"20261216001"});
    submitted.tasks().push_back(fired);
    submitted.Save();
    EXPECT_TRUE(journal.ReadNoted().empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

}  // namespace
}  // namespace lingchuan
