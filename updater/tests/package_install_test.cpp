#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "core/files/file_io.h"
#include "core/testing/temp_dir.h"
#include "updater/package/package_install.h"
#include "updater/testing/folder_snapshot.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::SnapshotFolder;
using testing::TempDir;

unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

ino_t InodeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_ino;
}

// The private folder a StagedInstall keeps in the program folder; "" when none.
fs::path StageFolder(const fs::path& programDir) {
    for (const auto& entry : fs::directory_iterator(programDir))
        if (entry.path().filename().string().starts_with(".update-install-")) return entry.path();
    return {};
}

class StagedInstallTest : public ::testing::Test {
protected:
    StagedInstallTest() {
        WriteTextFile(work / "lingchuan", "new desk", 0755);
        WriteTextFile(work / "libordlink.so", "new gateway", 0644);
        WriteTextFile(work / "readme.txt", "new text", 0644);
        fs::create_directories(work / "sub");
        WriteTextFile(work / "sub" / "a.dll", "nested");
        fs::create_symlink(outside / "secret", work / "link");
        WriteTextFile(outside / "secret", "not ours");

        WriteTextFile(program / "lingchuan", "old desk", 0700);
        WriteTextFile(program / "readme.txt", "old text", 0600);
        WriteTextFile(program / "system.ini", "settings");
    }
    TempDir work;
    TempDir program;
    TempDir outside;
};

TEST_F(StagedInstallTest, EveryTopLevelFileIsPutInPlaceAsANewFile) {
    // A hard link stands for a desk that still runs from the old file: the
    // install gives the folder a new file and leaves the old one whole.
    TempDir running;
    fs::create_hard_link(program / "lingchuan", running / "lingchuan");
    {
        StagedInstall install(work.path(), program.path());
        EXPECT_EQ(ReadFileToString(program / "lingchuan"), "old desk") << "nothing is replaced before Commit";
        EXPECT_FALSE(fs::exists(program / "libordlink.so"));
        install.Commit();
        EXPECT_THROW(install.Commit(), InstallError);
    }
    EXPECT_EQ(ReadFileToString(program / "lingchuan"), "new desk");
    EXPECT_EQ(ModeOf(program / "lingchuan"), 0700u);  // a replaced file keeps its mode
    EXPECT_EQ(ReadFileToString(program / "readme.txt"), "new text");
    EXPECT_EQ(ModeOf(program / "readme.txt"), 0600u);
    EXPECT_EQ(ReadFileToString(program / "libordlink.so"), "new gateway");
    EXPECT_EQ(ModeOf(program / "libordlink.so"), 0644u);  // a new file takes its source's
    EXPECT_EQ(ReadFileToString(running / "lingchuan"), "old desk");
    EXPECT_EQ(ReadFileToString(program / "system.ini"), "settings");
    EXPECT_FALSE(fs::exists(program / "sub"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(program / "link")));
    EXPECT_EQ(StageFolder(program.path()), fs::path()) << "the private folder is gone";
}

TEST_F(StagedInstallTest, AnEmptyOrMissingWorkFolderInstallsNothing) {
    const auto before = SnapshotFolder(program.path());
    for (const fs::path& source : {work / "sub" / "empty", work / "missing"}) {
        fs::create_directories(work / "sub" / "empty");
        StagedInstall install(source, program.path());
        install.Commit();
    }
    EXPECT_EQ(SnapshotFolder(program.path()), before);
}

TEST_F(StagedInstallTest, ATargetThatIsNoFileRefusesTheInstallBeforeAnythingIsReplaced) {
    fs::remove(program / "readme.txt");
    fs::create_directories(program / "readme.txt");
    WriteTextFile(program / "readme.txt" / "mine", "kept");
    const auto before = SnapshotFolder(program.path());
    try {
        StagedInstall install(work.path(), program.path());
        FAIL() << "staged";
    } catch (const InstallError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot replace " + (program / "readme.txt").string() + ": it is no file");
    }
    EXPECT_EQ(SnapshotFolder(program.path()), before);
}

// Commit fails at the last file (by name), after the first two are in
// place: the new one is removed, the replaced one put back, the folder is as
// it was.
TEST_F(StagedInstallTest, AFailureWhilePuttingFilesInPlacePutsEveryFileBack) {
    const struct {
        const char* name;
        std::function<void(const fs::path& stage)> breakLastFile;
        std::string why;
    } cases[] = {
        {"a folder appeared", [&](const fs::path&) {
             fs::remove(program / "readme.txt");
             fs::create_directories(program / "readme.txt");
         },
         "cannot replace " + (program / "readme.txt").string() + ": it changed while the update was staged"},
        {"the staged copy is gone", [&](const fs::path& stage) { fs::remove(stage / "new" / "readme.txt"); },
         "cannot replace " + (program / "readme.txt").string() + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(program / "readme.txt");
        WriteTextFile(program / "readme.txt", "old text", 0600);
        const ino_t deskBefore = InodeOf(program / "lingchuan");
        StagedInstall install(work.path(), program.path());
        const fs::path stage = StageFolder(program.path());
        ASSERT_FALSE(stage.empty());
        c.breakLastFile(stage);
        const auto before = SnapshotFolder(program.path(), {stage.filename().string()});
        try {
            install.Commit();
            FAIL() << "committed";
        } catch (const InstallError& error) {
            EXPECT_EQ(std::string(error.what()), c.why);
        }
        EXPECT_EQ(SnapshotFolder(program.path(), {stage.filename().string()}), before);
        EXPECT_EQ(ReadFileToString(program / "lingchuan"), "old desk");
        EXPECT_FALSE(fs::exists(program / "libordlink.so"));
        EXPECT_EQ(InodeOf(program / "lingchuan"), deskBefore) << "the old file itself is back";
    }
}

}  // namespace
}  // namespace lingchuan
