// A save cut short by a kill leaves "<name>.tmp-XXXXXX" beside the file; the
// owner of each rewritten file removes the stale ones of its file when it
// loads at start, and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/files/qel_properties.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/trans_record.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::ScopedTestFolders;

// The names in the folder that begin with the file's name.
std::set<std::string> Names(const std::filesystem::path& file) {
    std::set<std::string> names;
    const std::string base = file.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(base, 0) == 0) names.insert(name);
    }
    return names;
}

// Runs `save` in a child that dies halfway through writing the temporary file.
void KilledDuringSave(const std::function<void()>& save) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetWriteFaultForTesting([](const std::filesystem::path&) { ::_exit(0); });
        save();
        ::_exit(1);  // the fault did not fire
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

TEST(StaleTempFilesTest, EachOwnerRemovesWhatKilledSavesLeftOfItsFile) {
    const struct {
        const char* name;
        std::function<std::filesystem::path(const ScopedTestFolders&)> file;
        std::function<void(const std::filesystem::path&)> loadAndSave;
    } cases[] = {
        {"store", [](const ScopedTestFolders& f) { return f.userDir() / StoreFileName(1); },
         [](const std::filesystem::path&) {
             TTransRecord store(1);
             auto task = std::make_shared<TQelData>();
             task->kind = 80;
             task->id = "1";
             store.tasks().push_back(task);
             store.Save();
         }},
        {"settings", [](const ScopedTestFolders& f) { return f.programDir() / "system.ini"; },
         [](const std::filesystem::path& file) {
             TQelProperties props(file, 0, kPrivateFile);
             props.SetValue("basic-optimize", "1");
             props.Save();
         }},
        {"my contracts", [](const ScopedTestFolders& f) { return f.programDir() / "mywatch.dat"; },
         [](const std::filesystem::path& file) { TMyWatch(file).AddOrUpdate("cu1109", "沪铜1109"); }},
        {"send journal", [](const ScopedTestFolders& f) { return f.userDir() / kSendJournalFileName; },
         [](const std::filesystem::path& file) {
             SendJournal journal(file);
             journal.Load();
             journal.Note("20261216001");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders folders;
        const std::filesystem::path file = c.file(folders);
        const std::filesystem::path folder = file.parent_path();
        c.loadAndSave(file);  // the file exists, as after an earlier run
        const std::set<std::string> before = Names(file);
        KilledDuringSave([&] { c.loadAndSave(file); });
        ASSERT_EQ(Names(file).size(), before.size() + 1);
        KilledDuringSave([&] { c.loadAndSave(file); });  // its start removed the first one
        ASSERT_EQ(Names(file).size(), before.size() + 1);

        // What is not a temporary file of this file stays.
        const std::string base = file.filename().string();
        std::filesystem::create_directory(folder / (base + ".tmp-dir123"));
        std::filesystem::create_symlink(file, folder / (base + ".tmp-link12"));
        WriteTextFile(folder / (base + ".tmp-short"), "x");
        WriteTextFile(folder / (base + ".tmp-abc1234"), "x");
        WriteTextFile(folder / (base + ".tmp-ab_123"), "x");
        WriteTextFile(folder / ("other.dat.tmp-abc123"), "x");

        c.loadAndSave(file);  // the next start
        std::set<std::string> expected = before;
        for (const char* name : {".tmp-dir123", ".tmp-link12", ".tmp-short", ".tmp-abc1234", ".tmp-ab_123"})
            expected.insert(base + name);
        EXPECT_EQ(Names(file), expected);
        EXPECT_TRUE(std::filesystem::exists(folder / "other.dat.tmp-abc123"));
    }
}

}  // namespace
}  // namespace lingchuan
