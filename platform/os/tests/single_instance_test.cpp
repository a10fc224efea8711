/*
 * Tests SingleInstance, which holds a lock file and a listening socket in a private folder, and
 * PreparePrivateFolder, which repairs or refuses that folder. A later start learns that the first
 * is running, knocks, and is refused. Forked children act as other processes: one exits without
 * releasing anything, and one holds the lock while the parent tries to take it. Each test uses its
 * own OsTempDir, so the folders never collide.
 */
#include "platform/os/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/os/private_folder.h"
#include "platform/os/tests/os_temp_dir.h"

namespace lingchuan {
namespace {

using testing::OsTempDir;

// Permission bits of the path itself, read with lstat so a link is not followed, masked to the 12
// mode bits; 0700 means owner-only.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(SingleInstanceTest, SecondStartIsRefusedWhileTheFirstRuns) {
    OsTempDir temp;
    const auto folder = temp.path() / "run";
    SingleInstance first(folder);
    // The first holder creates the folder owner-only and gets a listening socket.
    ASSERT_EQ(first.Acquire(), SingleInstance::Result::kFirst) << first.Error();
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_GE(first.ListenFd(), 0);

    SingleInstance second(folder);
    EXPECT_EQ(second.Acquire(), SingleInstance::Result::kAlreadyRunning);
    EXPECT_TRUE(second.Knocked());
    // The second start's knock is queued once: the first AcceptKnocks takes it and returns 1, and
    // the next finds none and returns 0.
    EXPECT_EQ(first.AcceptKnocks(), 1);
    EXPECT_EQ(first.AcceptKnocks(), 0);

    // The refused start left the running one untouched: still the holder.
    SingleInstance third(folder);
    EXPECT_EQ(third.Acquire(), SingleInstance::Result::kAlreadyRunning);

    // Release removes the socket file, after which a new start becomes first again.
    first.Release();
    EXPECT_FALSE(std::filesystem::exists(first.SocketPath()));
    SingleInstance fourth(folder);
    EXPECT_EQ(fourth.Acquire(), SingleInstance::Result::kFirst);
}

TEST(SingleInstanceTest, FilesLeftByADeadProcessDoNotBlockAStart) {
    OsTempDir temp;
    const auto folder = temp.path() / "run";
    // The child acquires and leaves through _exit with no cleanup, so the lock and socket files
    // stay behind; the parent checks that they exist before proving that a new start still
    // succeeds.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance dying(folder);
        // Ends without releasing anything, as a crash would.
        ::_exit(dying.Acquire() == SingleInstance::Result::kFirst ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(folder / "lingchuan.lock"));
    ASSERT_TRUE(std::filesystem::exists(folder / "lingchuan.sock"));

    SingleInstance next(folder);
    EXPECT_EQ(next.Acquire(), SingleInstance::Result::kFirst) << next.Error();
    EXPECT_GE(next.ListenFd(), 0);
    // The lock file holds the holder's pid as text; after the takeover it must be this process's
    // pid.
    std::ifstream pidFile(next.LockPath());
    pid_t written = 0;
    pidFile >> written;
    EXPECT_EQ(written, ::getpid());
}

TEST(SingleInstanceTest, ALockFileHeldByAnotherProcessRefuses) {
    OsTempDir temp;
    const auto folder = temp.path() / "run";
    // Two pipes set the order: ready tells the parent that the child holds the lock, and done lets
    // the child exit only after the parent's refused Acquire.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance holder(folder);
        const char result = holder.Acquire() == SingleInstance::Result::kFirst ? 'y' : 'n';
        [[maybe_unused]] auto w = ::write(ready[1], &result, 1);
        char c;
        [[maybe_unused]] auto r = ::read(done[0], &c, 1);
        ::_exit(0);
    }
    char result = 0;
    ASSERT_EQ(::read(ready[0], &result, 1), 1);
    ASSERT_EQ(result, 'y');
    SingleInstance second(folder);
    EXPECT_EQ(second.Acquire(), SingleInstance::Result::kAlreadyRunning);
    [[maybe_unused]] auto w = ::write(done[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    // Once the child has exited, the same object becomes first on a second Acquire, so a refused
    // SingleInstance can be retried.
    EXPECT_EQ(second.Acquire(), SingleInstance::Result::kFirst);
}

TEST(PrivateFolderTest, UnfitFoldersAreRefused) {
    OsTempDir temp;
    // A folder of ours left open to others is closed.
    const auto open = temp.path() / "open";
    std::filesystem::create_directory(open);
    ::chmod(open.c_str(), 0777);
    // An empty string means success; a folder of the caller's own that is open to others is
    // tightened to 0700 rather than refused.
    EXPECT_EQ(PreparePrivateFolder(open), "");
    EXPECT_EQ(ModeOf(open), 0700u);

    // A symbolic link could point anywhere.
    const auto link = temp.path() / "link";
    std::filesystem::create_directory_symlink(open, link);
    EXPECT_NE(PreparePrivateFolder(link).find("symbolic link"), std::string::npos);

    // A file in the way.
    const auto file = temp.path() / "file";
    std::ofstream(file) << "x";
    EXPECT_NE(PreparePrivateFolder(file), "");

    // A parent that others may change (not sticky) could have the folder swapped.
    const auto shared = temp.path() / "shared";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 0777);
    // A 0777 parent without the sticky bit lets others rename the folder away, so it is refused;
    // with 01777, as on /tmp, it passes.
    EXPECT_NE(PreparePrivateFolder(shared / "run").find("changed by other users"), std::string::npos);
    ::chmod(shared.c_str(), 01777);
    EXPECT_EQ(PreparePrivateFolder(shared / "run"), "");

    // SingleInstance reports a refused folder as kFailed and fills Error.
    SingleInstance refused(link);
    EXPECT_EQ(refused.Acquire(), SingleInstance::Result::kFailed);
    EXPECT_FALSE(refused.Error().empty());
}

}  // namespace
}  // namespace lingchuan
