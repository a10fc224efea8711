/*
 * Exercises StagedInstall, which works in two steps. Construction copies a package's listed
 * top-level files from an unpacked work folder into a stage folder inside the program folder.
 * Commit then puts those files in place and writes the build record into update.ini last.
 * Construction must refuse any package it cannot install and leave the program folder as
 * SnapshotFolder saw it. Commit puts every file back on a failure it handles, and reports through
 * Outcome an update.ini it cannot replace. When any other error interrupts Commit, it leaves the
 * stage for RecoverCutOffInstalls to finish. SetInstallStepHookForTesting injects that
 * interruption at a named step.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <new>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "core/files/install_recovery.h"
#include "core/testing/temp_dir.h"
#include "updater/package/package_install.h"
#include "updater/testing/folder_snapshot.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::SnapshotFolder;
using testing::TempDir;

// Keeps the permission bits, including set-user-id, set-group-id and sticky, and masks off the
// file type. A failed stat leaves the zeroed struct, so a missing file reads as 0.
unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

// The inode number shows whether a path still names the same file object after files are put back,
// which comparing contents cannot show.
ino_t InodeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_ino;
}

// The stage folder an install keeps in the program folder; "" when none.
fs::path StageFolder(const fs::path& programDir) {
    // Takes the first matching entry. Directory order is unspecified, so this is only meaningful
    // while at most one stage exists.
    for (const auto& entry : fs::directory_iterator(programDir))
        if (entry.path().filename().string().starts_with(".update-install-")) return entry.path();
    return {};
}

// The record Commit writes: build 7, version text "2.1" and the update time, which the tests read
// back as buildVersion, version and updateTime.
const InstalledBuildRecord kRecord{7, "2.1", "24-03-08 16:05:09"};

// The work folder holds the unpacked package, plus a stray file and a sub-folder that files does
// not list. The program folder holds an older build with its own modes, a settings file the
// package does not touch, and an update.ini at build 6 that carries a comment line.
class StagedInstallTest : public ::testing::Test {
protected:
    StagedInstallTest() {
        WriteTextFile(work / "lingchuan", "new desk", 0644);  // the work folder's own modes play no part
        WriteTextFile(work / "libordlink.so", "new gateway", 0644);
        WriteTextFile(work / "readme.txt", "new text", 0755);
        WriteTextFile(work / "stray.txt", "not in the package");
        fs::create_directories(work / "sub");
        WriteTextFile(work / "sub" / "a.dll", "nested");

        WriteTextFile(program / "lingchuan", "old desk", 0700);
        WriteTextFile(program / "readme.txt", "old text", 0600);
        WriteTextFile(program / "system.ini", "settings");
        WriteTextFile(program / "update.ini", "[update]\r\nbuildVersion=6\r\nversion=2.0\r\n; the trader's note\r\n");
    }
    // The package's top-level files as the archive gives them.
    const std::vector<PackageFile> files = {{"lingchuan", 0755}, {"libordlink.so", 0755}, {"readme.txt", 0644}};
    TempDir work;
    TempDir program;
};

TEST_F(StagedInstallTest, TheListedFilesArePutInPlaceAsNewFilesAndUpdateIniLast) {
    // A hard link stands for a desk that still runs from the old file: the
    // install gives the folder a new file and leaves the old one whole.
    TempDir running;
    // The hard link outside the program folder shares the old desk's inode. If the install wrote
    // into that file instead of placing a new one, the link would read "new desk" afterwards.
    fs::create_hard_link(program / "lingchuan", running / "lingchuan");
    {
        // The scope ends the StagedInstall before the checks below, so those checks also see what
        // it leaves behind, such as the removed stage folder.
        StagedInstall install(work.path(), program.path(), files, kRecord);
        EXPECT_EQ(ReadFileToString(program / "lingchuan"), "old desk") << "nothing is replaced before Commit";
        EXPECT_FALSE(fs::exists(program / "libordlink.so"));
        EXPECT_EQ(ReadIniString(program / "update.ini", "update", "buildVersion"), "6");
        const StagedInstall::Outcome outcome = install.Commit();
        EXPECT_TRUE(outcome.recorded) << outcome.notRecorded;
        // A second Commit on the same object is refused.
        EXPECT_THROW(install.Commit(), InstallError);
    }
    EXPECT_EQ(ReadFileToString(program / "lingchuan"), "new desk");
    EXPECT_EQ(ReadFileToString(program / "readme.txt"), "new text");
    EXPECT_EQ(ReadFileToString(program / "libordlink.so"), "new gateway");
    EXPECT_EQ(ReadFileToString(running / "lingchuan"), "old desk");
    EXPECT_EQ(ReadFileToString(program / "system.ini"), "settings");
    // Only what the package lists: no stray file of the work folder, no sub-folder.
    EXPECT_FALSE(fs::exists(program / "stray.txt"));
    EXPECT_FALSE(fs::exists(program / "sub"));
    const fs::path ini = program / "update.ini";
    EXPECT_EQ(ReadIniString(ini, "update", "buildVersion"), "7");
    EXPECT_EQ(ReadIniString(ini, "update", "version"), "2.1");
    EXPECT_EQ(ReadIniString(ini, "update", "updateTime"), "24-03-08 16:05:09");
    // Only the record's keys change; the comment line must survive the rewrite.
    EXPECT_NE(ReadFileToString(ini).find("; the trader's note"), std::string::npos) << "other lines are kept";
    EXPECT_EQ(StageFolder(program.path()), fs::path()) << "the stage folder is gone";
}

// The package's modes, whatever the replaced file had: open to everyone,
// set-user-id, set-group-id, or not executable where the package says it is.
TEST_F(StagedInstallTest, InstalledFilesGetThePackagesModesNeverTheOldOnes) {
    WriteTextFile(program / "lingchuan", "old desk", FileMode{0777, false});
    WriteTextFile(program / "readme.txt", "old text", FileMode{04755, false});
    WriteTextFile(program / "libordlink.so", "old gateway", FileMode{02644, false});
    // Confirms that set-user-id really was set, so a 0644 result after Commit proves the install
    // dropped it.
    ASSERT_EQ(ModeOf(program / "readme.txt"), 04755u);
    {
        StagedInstall install(work.path(), program.path(), files, kRecord);
        install.Commit();
    }
    EXPECT_EQ(ModeOf(program / "lingchuan"), 0755u);
    EXPECT_EQ(ModeOf(program / "readme.txt"), 0644u);
    EXPECT_EQ(ModeOf(program / "libordlink.so"), 0755u);
    // update.ini, which the install rewrites, is expected at 0644 too.
    EXPECT_EQ(ModeOf(program / "update.ini"), 0644u);
}

TEST_F(StagedInstallTest, WhatCannotBeInstalledIsRefusedBeforeAnythingIsReplaced) {
    // In each case, arrange changes the program folder. Construction alone must then throw an
    // InstallError whose message starts with why, and the folder must still equal its snapshot.
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::vector<PackageFile> files;
        std::string why;
    } cases[] = {
        {"a folder where a file goes",
         [&] {
             fs::remove(program / "readme.txt");
             fs::create_directories(program / "readme.txt");
             // A file inside the folder makes any removal of the folder visible in the snapshot.
             WriteTextFile(program / "readme.txt" / "mine", "kept");
         },
         files, "cannot replace " + (program / "readme.txt").string() + ": it is no file"},
        {"a link where a file goes",
         [&] {
             fs::remove(program / "readme.txt");
             // A symbolic link is refused like a folder, even though it points at a regular file.
             fs::create_symlink(work / "stray.txt", program / "readme.txt");
         },
         files, "cannot replace " + (program / "readme.txt").string() + ": it is no file"},
        {"a file the updater keeps", [] {}, {{"lingchuan", 0755}, {"update.lock", 0644}},
         "the package holds update.lock, which the updater keeps for itself"},
        {"the build record", [] {}, {{"update.ini", 0644}},
         "the package holds update.ini, which the updater keeps for itself"},
        {"a name given twice", [] {}, {{"readme.txt", 0644}, {"lingchuan", 0755}, {"readme.txt", 0755}},
         "the package holds readme.txt twice"},
        {"a listed file the work folder lacks", [] {}, {{"lingchuan", 0755}, {"missing.dll", 0644}},
         "cannot read " + (work / "missing.dll").string() + ": No such file or directory"},
        {"an update.ini that cannot be read",
         [&] {
             fs::remove(program / "update.ini");
             fs::create_directories(program / "update.ini");
         },
         files, "cannot stage the update: cannot read "},
    };
    // Every case starts from the same files. remove_all is used because an earlier case may have
    // left a folder or link in their place, and the error_code overload keeps a missing name from
    // throwing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"lingchuan", "readme.txt", "update.ini", "libordlink.so"}) {
            std::error_code ignored;
            fs::remove_all(program / name, ignored);
        }
        WriteTextFile(program / "lingchuan", "old desk", 0700);
        WriteTextFile(program / "readme.txt", "old text", 0600);
        WriteTextFile(program / "update.ini", "[update]\r\nbuildVersion=6\r\n");
        c.arrange();
        const auto before = SnapshotFolder(program.path());
        try {
            StagedInstall install(work.path(), program.path(), c.files, kRecord);
            // Reached only when construction did not throw as it should have.
            ADD_FAILURE() << "staged";
        } catch (const InstallError& error) {
            EXPECT_EQ(std::string(error.what()).substr(0, c.why.size()), c.why);
        }
        EXPECT_EQ(SnapshotFolder(program.path()), before);
    }
}

// An immutable file can be copied beside but not replaced: the hard link
// that keeps it is refused while staging, before the desk would be ended.
TEST_F(StagedInstallTest, AnImmutableFileIsFoundWhileStaging) {
    const fs::path target = program / "readme.txt";
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // Sets FS_IMMUTABLE_FL only if the flags could be read. The comma operator ORs the flag in
    // before the set call runs. Setting the flag needs file system support and the matching
    // privilege, hence the skip.
    const bool canSet = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                        (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!canSet) {
        ::close(fd);
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    }
    const auto before = SnapshotFolder(program.path());
    std::string why;
    // There is no ADD_FAILURE here: if construction succeeds, why stays empty and the comparison
    // below fails.
    try {
        StagedInstall install(work.path(), program.path(), files, kRecord);
    } catch (const InstallError& error) {
        why = error.what();
    }
    // The flag is cleared before the checks and before TempDir is destroyed, since an immutable
    // file cannot be removed.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(why, "cannot keep " + target.string() + ": Operation not permitted");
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
         "the new readme.txt is lost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all is needed because the first case leaves readme.txt as a folder.
        fs::remove_all(program / "readme.txt");
        WriteTextFile(program / "readme.txt", "old text", 0600);
        // The inode is taken before staging, so the later check proves the original file object is
        // back, not a copy of it.
        const ino_t deskBefore = InodeOf(program / "lingchuan");
        StagedInstall install(work.path(), program.path(), files, kRecord);
        const fs::path stage = StageFolder(program.path());
        ASSERT_FALSE(stage.empty());
        // Broken after construction, so staging succeeds and only Commit meets the fault.
        c.breakLastFile(stage);
        // The stage folder is left out of both snapshots, so only the program's own files are
        // compared.
        const auto before = SnapshotFolder(program.path(), {stage.filename().string()});
        try {
            install.Commit();
            FAIL() << "committed";
        } catch (const InstallError& error) {
            EXPECT_EQ(std::string(error.what()), c.why);
        }
        EXPECT_EQ(SnapshotFolder(program.path(), {stage.filename().string()}), before);
        EXPECT_EQ(ReadFileToString(program / "lingchuan"), "old desk");
        // libordlink.so comes first by name and was already placed, so its absence proves the new
        // file was removed again.
        EXPECT_FALSE(fs::exists(program / "libordlink.so"));
        EXPECT_EQ(ReadIniString(program / "update.ini", "update", "buildVersion"), "6");
        EXPECT_EQ(InodeOf(program / "lingchuan"), deskBefore) << "the old file itself is back";
    }
}

// "update.ini" goes last: when it alone cannot be put in place, the files
// stay installed and the outcome says the build is not recorded.
TEST_F(StagedInstallTest, AnUpdateIniThatCannotBeReplacedLeavesTheUpdateInstalledButNotRecorded) {
    // update.ini is turned into a folder only after staging succeeds, so only Commit's final step
    // meets it.
    StagedInstall install(work.path(), program.path(), files, kRecord);
    fs::remove(program / "update.ini");
    fs::create_directories(program / "update.ini" / "in the way");
    const StagedInstall::Outcome outcome = install.Commit();
    EXPECT_FALSE(outcome.recorded);
    // rfind from position 0 checks that notRecorded starts with this prefix.
    EXPECT_EQ(outcome.notRecorded.rfind("cannot replace " + (program / "update.ini").string() + ": ", 0), 0u)
        << outcome.notRecorded;
    EXPECT_EQ(ReadFileToString(program / "lingchuan"), "new desk");
    EXPECT_EQ(ReadFileToString(program / "libordlink.so"), "new gateway");
    // The folder standing in update.ini's place is left as it was.
    EXPECT_TRUE(fs::is_directory(program / "update.ini" / "in the way"));
}

// Anything else that stops the renames halfway (here out of memory) leaves
// the stage with its record, and the next run finishes the install.
TEST_F(StagedInstallTest, AnInstallStoppedHalfwayByAnyErrorIsLeftForTheNextRunToFinish) {
    {
        StagedInstall install(work.path(), program.path(), files, kRecord);
        // The hook hears each named step. Throwing bad_alloc right after libordlink.so is placed
        // stands for any error Commit does not handle itself, so lingchuan and readme.txt are not
        // placed yet.
        SetInstallStepHookForTesting([](std::string_view step) {
            if (step == "placed libordlink.so") throw std::bad_alloc();
        });
        EXPECT_THROW(install.Commit(), std::bad_alloc);
        // The hook is cleared before the test goes on, so no later step or test throws.
        SetInstallStepHookForTesting({});
    }
    // After the unhandled error, the stage folder is still in the program folder.
    ASSERT_FALSE(StageFolder(program.path()).empty());
    EXPECT_EQ(RecordedInstallStages(program.path()).size(), 1u);
    // Recovery finishes the placement from the stage's record. finished counts one install, and
    // the files and build record end as a full Commit would have left them.
    const InstallRecovery recovery = RecoverCutOffInstalls(program.path());
    EXPECT_TRUE(recovery.settled()) << recovery.error;
    EXPECT_EQ(recovery.finished, 1);
    EXPECT_EQ(ReadFileToString(program / "lingchuan"), "new desk");
    EXPECT_EQ(ReadFileToString(program / "libordlink.so"), "new gateway");
    EXPECT_EQ(ReadIniString(program / "update.ini", "update", "buildVersion"), "7");
    EXPECT_TRUE(StageFolder(program.path()).empty());
}

}  // namespace
}  // namespace lingchuan
