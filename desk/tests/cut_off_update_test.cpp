// The desk's start over an update's install that was cut off or is under
// way: it settles a cut-off install first, never runs over one under way,
// and never runs as the old program over a folder that now holds the new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "core/files/install_stage.h"
#include "core/files/update_lock.h"
#include "core/testing/temp_dir.h"
#include "core/testing/test_folders.h"
#include "desk/start_check.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;

struct Told {
    std::string text;
    std::string caption;
};

class CutOffUpdateTest : public ::testing::Test {
protected:
    CutOffUpdateTest() {
        WriteTextFile(dir() / "lingchuan", "old desk", 0755);
        WriteTextFile(dir() / "readme.txt", "old notes");
        WriteTextFile(dir() / "update.ini", "[update]\r\nbuildVersion=6\r\n");
        // The running desk: the program file it was started from.
        fs::create_hard_link(dir() / "lingchuan", running / "lingchuan");
    }
    const fs::path& dir() const { return folders.programDir(); }

    // An install of `names` (new content "new <name>") cut off after its
    // first file was put in place.
    fs::path CutOffInstall(const std::vector<std::string>& names) {
        InstallStage stage = InstallStage::Create(dir());
        for (const std::string& name : names) {
            WriteTextFile(stage.NewFile(name), "new " + name);
            stage.Add(name);
        }
        WriteTextFile(stage.NewFile("update.ini"), "[update]\r\nbuildVersion=7\r\n");
        stage.Add("update.ini", InstallStage::Kind::kBuildRecord);
        stage.Seal();
        SetInstallStepHookForTesting([](std::string_view step) {
            if (step.starts_with("placed ")) throw std::runtime_error("cut off");
        });
        EXPECT_THROW(stage.PutInPlace(), std::runtime_error);
        SetInstallStepHookForTesting({});
        return stage.folder();
    }

    StartDecision Check() {
        return CheckCutOffUpdate(dir(), [this](const std::string& text, const std::string& caption) {
            told.push_back({text, caption});
        }, running / "lingchuan");
    }

    testing::ScopedTestFolders folders;
    testing::TempDir running;
    std::vector<Told> told;
};

TEST_F(CutOffUpdateTest, NothingCutOffStartsTheDesk) {
    EXPECT_EQ(Check(), StartDecision::kRun);
    EXPECT_TRUE(told.empty());
    // An updater that is only downloading keeps the lock; the desk runs on
    // until the updater ends it.
    std::optional<UpdateLock> updater = UpdateLock::TryTake(dir());
    ASSERT_TRUE(updater.has_value());
    EXPECT_EQ(Check(), StartDecision::kRun);
    EXPECT_TRUE(told.empty());
}

TEST_F(CutOffUpdateTest, AnInstallCutOffBesideTheDeskIsFinishedAndTheDeskStarts) {
    const fs::path stage = CutOffInstall({"readme.txt", "zz.dat"});
    EXPECT_EQ(Check(), StartDecision::kRun);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(ReadFileToString(dir() / "readme.txt"), "new readme.txt");
    EXPECT_EQ(ReadFileToString(dir() / "zz.dat"), "new zz.dat");
    EXPECT_EQ(ReadIniString(dir() / "update.ini", "update", "buildVersion"), "7");
    EXPECT_FALSE(fs::exists(stage));
}

// Finishing the install put a new desk program in the folder: this process
// is the old program and must not trade; the trader starts the new one.
TEST_F(CutOffUpdateTest, AnInstallThatReplacesTheRunningDeskIsFinishedAndTheDeskStops) {
    const fs::path stage = CutOffInstall({"libordlink.so", "lingchuan"});
    ASSERT_EQ(ReadFileToString(dir() / "lingchuan"), "old desk") << "cut off before the desk's own file";
    EXPECT_EQ(Check(), StartDecision::kRefused);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, kUpdateSettledText);
    EXPECT_EQ(told[0].caption, "提示！");
    EXPECT_EQ(ReadFileToString(dir() / "lingchuan"), "new lingchuan");
    EXPECT_EQ(ReadIniString(dir() / "update.ini", "update", "buildVersion"), "7");
    EXPECT_FALSE(fs::exists(stage));
}

TEST_F(CutOffUpdateTest, AnInstallUnderWayStopsTheDeskAndIsLeftAlone) {
    std::optional<UpdateLock> updater = UpdateLock::TryTake(dir());
    ASSERT_TRUE(updater.has_value());
    const fs::path stage = CutOffInstall({"readme.txt", "zz.dat"});
    EXPECT_EQ(Check(), StartDecision::kRefused);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, kUpdateInstallingText);
    EXPECT_TRUE(fs::exists(stage / "files.installing")) << "the updater finishes it";
    EXPECT_FALSE(fs::exists(dir() / "zz.dat"));
}

TEST_F(CutOffUpdateTest, AnInstallThatCannotBeSettledStopsTheDeskWithTheReason) {
    const fs::path stage = CutOffInstall({"readme.txt"});
    WriteTextFile(stage / "files.installing", "not a record\n");
    EXPECT_EQ(Check(), StartDecision::kFailed);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text.rfind(kCannotStartText, 0), 0u) << told[0].text;
    EXPECT_NE(told[0].text.find("is damaged"), std::string::npos) << told[0].text;
    EXPECT_TRUE(fs::exists(stage / "files.installing"));
}

}  // namespace
}  // namespace lingchuan
