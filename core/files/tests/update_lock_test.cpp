/*
 * Tests UpdateLock. The lock admits one holder whether the second taker is this process or a
 * forked child. It stays held after a move and frees when its last owner ends, and the lock file
 * stays. A directory or symlink in place of the lock file, or a missing folder, raises FileError.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "core/files/update_lock.h"
#include "core/testing/temp_dir.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Whether another process could take the lock of `dir` now.
bool AnotherProcessGetsIt(const fs::path& dir) {
    // The child tries the lock and reports the result in its exit status. _exit skips the parent's
    // atexit handlers and stdio flushes in the child.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(UpdateLock::TryTake(dir) ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that dies by a signal counts as not getting the lock.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(UpdateLockTest, OneHolderAtATimeUntilItLetsGo) {
    TempDir dir;
    {
        std::optional<UpdateLock> first = UpdateLock::TryTake(dir.path());
        ASSERT_TRUE(first.has_value());
        // flock conflicts between separate opens of the file, so a second take fails even in the
        // same process.
        EXPECT_FALSE(UpdateLock::TryTake(dir.path()).has_value()) << "a second take in this process";
        EXPECT_FALSE(AnotherProcessGetsIt(dir.path()));
        // Moving out and destroying the empty optional must not release the lock.
        UpdateLock moved = std::move(*first);
        first.reset();
        EXPECT_FALSE(AnotherProcessGetsIt(dir.path())) << "the moved lock still holds";
    }
    // The scope end destroyed `moved`, the last owner, so the lock is free again.
    EXPECT_TRUE(AnotherProcessGetsIt(dir.path()));
    EXPECT_TRUE(UpdateLock::TryTake(dir.path()).has_value());
    EXPECT_TRUE(fs::is_regular_file(dir / kUpdateLockFile)) << "the lock file stays";
}

TEST(UpdateLockTest, ALockFileThatIsNoFileOrAMissingFolderRaises) {
    TempDir dir;
    // A directory in place of the lock file.
    fs::create_directory(dir / kUpdateLockFile);
    EXPECT_THROW(UpdateLock::TryTake(dir.path()), FileError);
    TempDir other;
    // A dangling link. O_NOFOLLOW makes the open fail, so its target is never created.
    fs::create_symlink(other / "elsewhere", other / kUpdateLockFile);
    EXPECT_THROW(UpdateLock::TryTake(other.path()), FileError);
    EXPECT_FALSE(fs::exists(other / "elsewhere")) << "a link is never followed";
    EXPECT_THROW(UpdateLock::TryTake(dir / "missing"), FileError);
}

}  // namespace
}  // namespace lingchuan
