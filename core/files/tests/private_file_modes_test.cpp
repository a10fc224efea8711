// The files that hold the broker passwords, the id sequence, the settings and
// the log are private (0600) after every save, whatever mode an older copy
// had, and a settings file left open by an installer is closed when it loads.
#include <gtest/gtest.h>

#include <functional>

#include "core/files/file_io.h"
#include "core/files/id_sequence.h"
#include "core/files/logger.h"
#include "core/files/order_mode.h"
#include "core/files/paths.h"
#include "core/files/sys_config.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::FileModeOf;
using testing::ScopedTestFolders;

// Each case writes its file with mode 0644 and then saves it through that file's own code path.
// For config.ini that path is NewTaskId, which stores the id sequence.
TEST(PrivateFileModesTest, AnOpenFileBecomesPrivateAtItsNextSave) {
    const struct {
        const char* name;
        std::function<std::filesystem::path()> file;
        std::function<void()> save;
    } cases[] = {
        {"system.ini", [] { return ProgramDir() / "system.ini"; },
         [] {
             TSysConfig config;
             LoadSysConfig(config);
             config.trans.optimize = "1";
             // ASSERT_TRUE inside a void lambda returns only from the lambda, so a failed save
             // still reaches the mode check below.
             ASSERT_TRUE(SaveSysConfig(config));
         }},
        {"config.ini", [] { return UserDataDir() / "config.ini"; }, [] { NewTaskId(); }},
        {"qel.ini", [] { return ProgramDir() / "qel.ini"; },
         [] {
             GetConfig().transMode = "1";
             GetConfig().Save();
         }},
        {"qel.log", [] { return ProgramDir() / "qel.log"; }, [] { WriteLog("a line"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for each case, so one case's files cannot affect the next.
        ScopedTestFolders folders;
        const std::filesystem::path file = c.file();
        WriteTextFile(file, "", 0644);
        ASSERT_EQ(FileModeOf(file), 0644u);
        c.save();
        EXPECT_EQ(FileModeOf(file), 0600u);
    }
}

// Here loading alone, with no save, must tighten the mode of a file left at 0644.
TEST(PrivateFileModesTest, AnOpenSettingsFileBecomesPrivateWhenItLoads) {
    const struct {
        const char* name;
        std::function<std::filesystem::path()> file;
        std::function<void()> load;
    } cases[] = {
        {"system.ini", [] { return ProgramDir() / "system.ini"; },
         [] {
             TSysConfig config;
             LoadSysConfig(config);
         }},
        {"config.ini", [] { return UserDataDir() / "config.ini"; }, [] { GetGID(); }},
        {"qel.ini", [] { return ProgramDir() / "qel.ini"; }, [] { GetConfig(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestFolders folders;
        const std::filesystem::path file = c.file();
        std::filesystem::create_directories(file.parent_path());
        WriteTextFile(file, "", 0644);
        c.load();
        EXPECT_EQ(FileModeOf(file), 0600u);
    }
}

TEST(PrivateFileModesTest, OtherFilesKeepTheModeTheyHave) {
    ScopedTestFolders folders;
    const auto file = folders.programDir() / "update.ini";
    WriteTextFile(file, "x", 0640);
    WriteTextFile(file, "y");
    EXPECT_EQ(FileModeOf(file), 0640u);
    // Only a write that passes kPrivateFile sets 0600; a write with no mode keeps the 0640 the
    // file already had.
    WriteTextFile(file, "z", kPrivateFile);
    EXPECT_EQ(FileModeOf(file), 0600u);
}

}  // namespace
}  // namespace lingchuan
