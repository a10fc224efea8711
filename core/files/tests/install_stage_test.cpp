// An update's install through its stage folder, cut by a kill after every
// step it takes (the install runs in a child process that the step hook ends
// with SIGKILL), then settled as the next run or the desk's start does.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/files/install_recovery.h"
#include "core/files/install_stage.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> kOld = {
    {"lingchuan", "old desk"}, {"libordlink.so", "old gateway"}, {"readme.txt", "old notes"}};
const std::map<std::string, std::string> kNew = {{"lingchuan", "new desk"},
                                                 {"libordlink.so", "new gateway"},
                                                 {"readme.txt", "new notes"},
                                                 {"quolink.dat", "new data"}};  // a file the folder had not
const std::string kOldIni = "[update]\r\nbuildVersion=6\r\n";
const std::string kNewIni = "[update]\r\nbuildVersion=7\r\n";
// The order the files are put in place; "update.ini" last.
const std::vector<std::string> kOrder = {"libordlink.so", "lingchuan", "quolink.dat", "readme.txt"};

std::vector<fs::path> StageFolders(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(kInstallStagePrefix)) found.push_back(entry.path());
    return found;
}

std::string ContentOf(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error)) ? ReadFileToString(file) : std::string("(missing)");
}

class InstallStageTest : public ::testing::Test {
protected:
    InstallStageTest() {
        WriteOldBuild();
        WriteTextFile(dir() / "system.ini", "the trader's settings");
    }
    const fs::path& dir() const { return folders.programDir(); }

    // The folder as the old build left it.
    void WriteOldBuild() {
        for (const auto& [name, content] : kOld) WriteTextFile(dir() / name, content);
        std::error_code ignored;
        fs::remove(dir() / "quolink.dat", ignored);
        WriteTextFile(dir() / "update.ini", kOldIni);
    }

    // Stages the new files and the new "update.ini" and seals the stage.
    InstallStage Stage() {
        InstallStage stage = InstallStage::Create(dir());
        for (const std::string& name : kOrder) {
            WriteTextFile(stage.NewFile(name), kNew.at(name));
            stage.Add(name);
        }
        WriteTextFile(stage.NewFile("update.ini"), kNewIni);
        stage.Add("update.ini", InstallStage::Kind::kBuildRecord);
        stage.Seal();
        return stage;
    }

    // "old" or "new" when every file and "update.ini" are all of one build,
    // else a description of the mix.
    std::string FolderBuild() const {
        std::string oldSide;
        std::string newSide;
        for (const std::string& name : kOrder) {
            const std::string content = ContentOf(dir() / name);
            oldSide += content == (kOld.contains(name) ? kOld.at(name) : "(missing)") ? "" : name + " ";
            newSide += content == kNew.at(name) ? "" : name + " ";
        }
        const std::string ini = ContentOf(dir() / "update.ini");
        if (oldSide.empty() && ini == kOldIni) return "old";
        if (newSide.empty() && ini == kNewIni) return "new";
        return "mixed: not old: " + oldSide + "; not new: " + newSide + "; update.ini: " + ini;
    }

    testing::ScopedTestFolders folders;
};

// Runs `install` in a child process that is killed right after its step
// number `stop` (1 is the first). True when it was so killed; false when it
// took fewer steps and ended by itself.
bool CutAfterStep(int stop, const std::function<void(int& steps)>& install) {
    const pid_t child = ::fork();
    if (child == 0) {
        int steps = 0;
        SetInstallStepHookForTesting([&](std::string_view) {
            if (++steps == stop) ::raise(SIGKILL);
        });
        try {
            install(steps);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(InstallStageTest, AnInstallPutsEveryFileInPlaceAndTheBuildRecordLast) {
    std::vector<std::string> steps;
    SetInstallStepHookForTesting([&](std::string_view step) { steps.emplace_back(step); });
    InstallStage stage = Stage();
    EXPECT_EQ(FolderBuild(), "old") << "nothing is replaced before PutInPlace";
    const InstallStage::PutInPlaceResult result = stage.PutInPlace();
    stage.Remove();
    SetInstallStepHookForTesting({});
    EXPECT_TRUE(result.recorded);
    EXPECT_EQ(result.placed, 5);
    EXPECT_EQ(FolderBuild(), "new");
    EXPECT_EQ(steps, (std::vector<std::string>{"sealed", "installing", "placed libordlink.so", "placed lingchuan",
                                               "placed quolink.dat", "placed readme.txt", "placed update.ini",
                                               "removed"}));
    EXPECT_TRUE(StageFolders(dir()).empty());
    EXPECT_EQ(ReadFileToString(dir() / "system.ini"), "the trader's settings");
}

// A kill after each step of the install, then the recovery: the folder is
// all of the old build or all of the new, "update.ini" says which, and no
// stage is left. Before the stage is marked installing nothing was put in
// place and the install is dropped; after it, every new file is staged or in
// place and the install is finished.
TEST_F(InstallStageTest, AKillAfterAnyStepIsSettledAllOldOrAllNew) {
    int stop = 1;
    for (; stop < 20; ++stop) {
        SCOPED_TRACE("killed after step " + std::to_string(stop));
        WriteOldBuild();
        const bool killed = CutAfterStep(stop, [&](int&) {
            InstallStage stage = Stage();
            stage.PutInPlace();
            stage.Remove();
        });
        const InstallRecovery recovery = RecoverCutOffInstalls(dir());
        EXPECT_TRUE(recovery.settled()) << recovery.error;
        EXPECT_EQ(FolderBuild(), stop <= 1 ? "old" : "new");
        EXPECT_TRUE(StageFolders(dir()).empty());
        if (stop == 1) {
            EXPECT_EQ(recovery.removed, 1);
        } else if (stop < 8) {
            EXPECT_EQ(recovery.finished, 1);
        }
        if (!killed) break;
    }
    EXPECT_EQ(stop, 9) << "an install takes eight steps: the ninth never comes";
}

// A file that cannot be put in place midway: the files already in place are
// put back. A kill before that leaves an install that can still be finished;
// a kill after any step of the undoing leaves the new file lost, so the
// recovery undoes the rest.
TEST_F(InstallStageTest, AKillWhileAFailedInstallIsUndoneIsSettledAllOld) {
    int stop = 1;
    for (; stop < 20; ++stop) {
        SCOPED_TRACE("killed after step " + std::to_string(stop));
        WriteOldBuild();
        const bool killed = CutAfterStep(stop, [&](int& steps) {
            InstallStage stage = Stage();
            SetInstallStepHookForTesting([&](std::string_view step) {
                // The third file's new content goes missing once two are in place.
                if (step == "placed lingchuan") fs::remove(stage.folder() / "new" / "quolink.dat");
                if (++steps == stop) ::raise(SIGKILL);
            });
            try {
                stage.PutInPlace();
            } catch (const InstallError&) {
                stage.Remove();
                ::_exit(3);
            }
        });
        const InstallRecovery recovery = RecoverCutOffInstalls(dir());
        EXPECT_TRUE(recovery.settled()) << recovery.error;
        // Killed after "installing" or the first file: nothing is lost yet.
        EXPECT_EQ(FolderBuild(), stop == 2 || stop == 3 ? "new" : "old");
        EXPECT_TRUE(StageFolders(dir()).empty());
        if (!killed) break;
    }
    // sealed, installing, two placed, two put back, removed: the eighth step never comes.
    EXPECT_EQ(stop, 8);
}

// A reboot may number the program folder's device anew: a cut-off install
// is recognised by its files' inodes and finished all the same.
TEST_F(InstallStageTest, AnInstallCutOffBeforeARebootIsFinishedWhateverTheDeviceIsNumberedThen) {
    fs::path record;
    {
        InstallStage stage = Stage();
        record = stage.folder() / "files.installing";
        fs::rename(stage.folder() / "files.staged", record);
        fs::rename(stage.folder() / "new" / "libordlink.so", dir() / "libordlink.so");
    }
    // Each line: kind, had-old, old device, old inode, new device, new inode, name.
    std::string text = ReadFileToString(record);
    std::string renumbered;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("file ") || line.starts_with("record ")) {
            std::istringstream words(line);
            std::string kind, hadOld, oldDevice, oldInode, newDevice, newInode, name;
            words >> kind >> hadOld >> oldDevice >> oldInode >> newDevice >> newInode;
            std::getline(words >> std::ws, name);
            line = kind + " " + hadOld + " 4242 " + oldInode + " 4242 " + newInode + " " + name;
        }
        renumbered += line + "\n";
    }
    ASSERT_NE(renumbered, text);
    WriteTextFile(record, renumbered);

    const InstallRecovery recovery = RecoverCutOffInstalls(dir());
    EXPECT_TRUE(recovery.settled()) << recovery.error;
    EXPECT_EQ(recovery.finished, 1);
    EXPECT_EQ(FolderBuild(), "new");
    EXPECT_TRUE(StageFolders(dir()).empty());
}

TEST_F(InstallStageTest, TheRecoveryUndoesAnInstallWhoseNewFileIsLostAndKeepsADamagedRecord) {
    {
        InstallStage stage = Stage();
        ASSERT_EQ(stage.phase(), InstallStage::Phase::kStaged);
        // Marked installing, two files in place, then the stage loses a new file.
        fs::rename(stage.folder() / "files.staged", stage.folder() / "files.installing");
        for (const char* name : {"libordlink.so", "lingchuan"})
            fs::rename(stage.folder() / "new" / name, dir() / name);
        fs::remove(stage.folder() / "new" / "readme.txt");
    }
    const InstallRecovery undone = RecoverCutOffInstalls(dir());
    EXPECT_TRUE(undone.settled()) << undone.error;
    EXPECT_EQ(undone.undone, 1);
    EXPECT_EQ(FolderBuild(), "old");
    EXPECT_TRUE(StageFolders(dir()).empty());

    // A record that cannot be read settles nothing and is kept.
    const fs::path kept = [&] {
        InstallStage stage = Stage();
        return stage.folder();
    }();
    WriteTextFile(kept / "files.staged", "lingchuan install record 1\nfile 1 x\nend\n");
    const InstallRecovery damaged = RecoverCutOffInstalls(dir());
    EXPECT_FALSE(damaged.settled());
    EXPECT_NE(damaged.error.find("is damaged"), std::string::npos) << damaged.error;
    EXPECT_EQ(StageFolders(dir()), std::vector<fs::path>{kept});
    EXPECT_EQ(RecordedInstallStages(dir()), std::vector<fs::path>{kept});
    EXPECT_EQ(FolderBuild(), "old");
}

TEST_F(InstallStageTest, WhatCannotBeReplacedIsFoundWhileStaging) {
    fs::remove(dir() / "readme.txt");
    fs::create_directory(dir() / "readme.txt");
    InstallStage stage = InstallStage::Create(dir());
    WriteTextFile(stage.NewFile("readme.txt"), "new notes");
    try {
        stage.Add("readme.txt");
        FAIL() << "staged";
    } catch (const InstallError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot replace " + (dir() / "readme.txt").string() + ": it is no file");
    }
    for (const std::string name : {"", ".", "..", "a/b", "line\nbreak"})
        EXPECT_THROW(stage.NewFile(name), InstallError) << name;
    stage.Remove();
    EXPECT_TRUE(StageFolders(dir()).empty());
}

TEST_F(InstallStageTest, StaleStageFoldersAreRemovedAndOnlyOurOwn) {
    fs::create_directories(dir() / ".update-install-abc123" / "new");
    WriteTextFile(dir() / ".update-install-abc123" / "new" / "lingchuan", "half");
    fs::create_directory(folders.userDir() / "elsewhere");
    WriteTextFile(folders.userDir() / "elsewhere" / "keep", "not ours");
    fs::create_directory_symlink(folders.userDir() / "elsewhere", dir() / ".update-install-link00");
    const InstallRecovery recovery = RecoverCutOffInstalls(dir());
    EXPECT_TRUE(recovery.settled());
    EXPECT_EQ(recovery.removed, 1);
    EXPECT_FALSE(recovery.changedFiles());
    EXPECT_FALSE(fs::exists(dir() / ".update-install-abc123"));
    EXPECT_EQ(ReadFileToString(folders.userDir() / "elsewhere" / "keep"), "not ours");
    EXPECT_EQ(FolderBuild(), "old");
}

}  // namespace
}  // namespace lingchuan
