// The files that hold the trader's positions and plans (the task stores, the
// my-contract list, the send journal) are private: 0600 at every save, and a
// file of ours that an older version or an installer left open to others is
// closed as soon as it loads.
#include <gtest/gtest.h>

#include <functional>

#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::FileModeOf;
using testing::ScopedTestFolders;

TEST(PrivateTaskFilesTest, OpenFilesBecomePrivateWhenTheyLoadAndStaySoAtEverySave) {
    const struct {
        const char* name;
        std::function<std::filesystem::path()> file;
        std::function<void()> load;
        std::function<void()> save;
    } cases[] = {
        {"a store", [] { return UserDataDir() / StoreFileName(1); }, [] { TTransRecord{1}; },
         [] {
             TTransRecord store(1);
             auto task = std::make_shared<TQelData>();
             task->id = "20261216001";
             task->kind = kFixedPriceBuy;
             store.tasks().push_back(task);
             store.Save();
         }},
        {"a new store", [] { return UserDataDir() / StoreFileName(-1); }, [] {}, [] { TTransRecord{-1}; }},
        {"the my-contract list", [] { return ProgramDir() / "mywatch.dat"; },
         [] { TMyWatch{ProgramDir() / "mywatch.dat"}; },
         [] { TMyWatch(ProgramDir() / "mywatch.dat").Add("cu1109", "沪铜1109"); }},
        {"the send journal", [] { return UserDataDir() / kSendJournalFileName; },
         [] { SendJournal(UserDataDir() / kSendJournalFileName).Load(); },
         [] {
             SendJournal journal(UserDataDir() / kSendJournalFileName);
             journal.Load();
             journal.Note("20261216001");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders folders;
        const std::filesystem::path file = c.file();
        if (std::string(c.name) != "a new store") {
            WriteTextFile(file, "", 0644);
            c.load();
            EXPECT_EQ(FileModeOf(file), 0600u) << "after the load";
            WriteTextFile(file, "", 0644);
        }
        c.save();
        EXPECT_EQ(FileModeOf(file), 0600u) << "after the save";
    }
}

}  // namespace
}  // namespace lingchuan
