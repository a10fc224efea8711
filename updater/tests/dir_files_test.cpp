/*
 * Tests the package folder helpers and the downloader against real temporary folders and a
 * loopback HTTP server. DeleteDirFiles must empty a work folder's files without following links
 * and without touching a plain file of that name. ListDirFiles must list only the regular files
 * directly in a folder. DownloadFile must save under the URL's last part, or on failure log why
 * and still return the path it planned.
 */
#include <gtest/gtest.h>

#include "core/files/file_io.h"
#include "core/files/logger.h"
#include "core/testing/local_http_server.h"
#include "core/testing/temp_dir.h"
#include "core/testing/test_folders.h"
#include "updater/download_file.h"
#include "updater/package/dir_files.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::LocalHttpServer;
using testing::ReadLogLines;
using testing::ScopedTestFolders;
using testing::TempDir;

TEST(DeleteDirFilesTest, EmptiesFilesOfEveryFolderKeepsFoldersAndNeverFollowsLinks) {
    TempDir outside;
    WriteTextFile(outside / "keep.txt", "mine");
    TempDir dir;
    const fs::path work = dir / "update.d";
    fs::create_directories(work / "sub" / "deeper");
    WriteTextFile(work / "a.zip", "x");
    WriteTextFile(work / "sub" / "b.dll", "x");
    WriteTextFile(work / "sub" / "deeper" / "c", "x");
    // A link to a folder outside the work folder; deleting through it would remove keep.txt.
    fs::create_directory_symlink(outside.path(), work / "link");

    // Given with a trailing slash, as a folder path.
    EXPECT_TRUE(DeleteDirFiles(work.string() + "/"));
    EXPECT_TRUE(fs::is_directory(work / "sub" / "deeper"));
    EXPECT_FALSE(fs::exists(work / "a.zip"));
    EXPECT_FALSE(fs::exists(work / "sub" / "b.dll"));
    EXPECT_FALSE(fs::exists(work / "sub" / "deeper" / "c"));
    // symlink_status looks at the link itself, so this shows the link was removed, not only that
    // its target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(work / "link")));
    EXPECT_EQ(ReadFileToString(outside / "keep.txt"), "mine");

    // A missing folder counts as success.
    EXPECT_TRUE(DeleteDirFiles(dir / "missing"));
}

TEST(DeleteDirFilesTest, AWorkFolderThatIsALinkIsRemovedNeverEntered) {
    TempDir outside;
    WriteTextFile(outside / "keep.txt", "mine");
    TempDir dir;
    fs::create_directory_symlink(outside.path(), dir / "update.d");
    // The trailing "" appends a separator, so the path names the link as a folder; the link must
    // still be removed and its target left.
    EXPECT_TRUE(DeleteDirFiles(dir / "update.d" / ""));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "update.d")));
    EXPECT_EQ(ReadFileToString(outside / "keep.txt"), "mine");

    // update.d is now a regular file: the call succeeds and leaves the file as it was.
    WriteTextFile(dir / "update.d", "a file of that name");  // not ours to delete
    EXPECT_TRUE(DeleteDirFiles(dir / "update.d"));
    EXPECT_EQ(ReadFileToString(dir / "update.d"), "a file of that name");
}

TEST(ListDirFilesTest, RegularFilesDirectlyInTheFolderSorted) {
    TempDir src;
    WriteTextFile(src / "readme.txt", "x");
    WriteTextFile(src / "lingchuan", "x");
    fs::create_directories(src / "sub");
    WriteTextFile(src / "sub" / "a.dll", "x");
    fs::create_symlink(src / "readme.txt", src / "link");
    // The subfolder, its contents and the link are all left out, and names come sorted.
    EXPECT_EQ(ListDirFiles(src.path()), (std::vector<std::string>{"lingchuan", "readme.txt"}));
    EXPECT_TRUE(ListDirFiles(src / "missing").empty());
}

class DownloadFileTest : public ::testing::Test {
protected:
    // The helpers under test log to update.log in the program folder, and Log reads it back.
    DownloadFileTest() { SetLogFileName("update.log"); }
    std::vector<std::string> Log() const {
        std::vector<std::string> messages;
        const auto file = folders.programDir() / "update.log";
        if (!fs::exists(file)) return messages;
        // substr(9) cuts the same time stamp width that UpdateLogMessages cuts.
        for (const auto& line : ReadLogLines(file)) messages.push_back(line.substr(9));
        return messages;
    }
    ScopedTestFolders folders;
    LocalHttpServer server;
};

TEST_F(DownloadFileTest, SavesTheBodyUnderTheLastPartOfTheUrlCreatingTheFolder) {
    // The body holds a NUL byte, built with an explicit length of 8, so binary bytes must survive
    // the download.
    server.Answer("/pkg/new.zip", 200, std::string("PK\0\1body", 8));
    const fs::path work = folders.programDir() / "update.d" / "deeper";
    const fs::path saved = DownloadFile(server.Url("/pkg/new.zip"), work / "");
    EXPECT_EQ(saved, work / "new.zip");
    EXPECT_EQ(ReadFileToString(saved), std::string("PK\0\1body", 8));
    // Success logs nothing, so the log file is never created.
    EXPECT_TRUE(Log().empty());  // nothing failed: no log file at all
}

TEST_F(DownloadFileTest, FailuresLogAndStillGiveThePlannedPath) {
    // These paths are served with status 200, so the failures below come from the URL naming no
    // file, not from the server.
    server.Answer("/pkg/", 200, "listing");
    server.Answer("/pkg/..", 200, "up");
    const fs::path work = folders.programDir() / "update.d";
    const struct {
        std::string url;
        fs::path expected;
        std::string why;  // "": whatever the HTTP client says
    } cases[] = {
        {server.Url("/pkg/missing.zip"), work / "missing.zip", "HTTP status 404"},
        {"http://127.0.0.1:1/pkg/new.zip", work / "new.zip", ""},  // nobody listens
        {server.Url("/pkg/"), work / "", "the package URL names no file"},
        {server.Url("/pkg/.."), work / "..", "the package URL names no file"},
    };
    // Each case must return the planned path, create no file there and log a line naming the URL
    // and the reason; an empty why matches any message from the client.
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadFile(c.url, work / ""), c.expected) << c.url;
        EXPECT_FALSE(fs::is_regular_file(c.expected)) << c.url;
        const auto log = Log();
        ASSERT_FALSE(log.empty());
        EXPECT_TRUE(log.back().starts_with("Exception:getFile-" + c.url + ": " + c.why)) << log.back();
    }
}

}  // namespace
}  // namespace lingchuan
