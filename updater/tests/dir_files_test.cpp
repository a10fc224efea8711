#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/file_io.h"
#include "core/logger.h"
#include "core/testing/local_http_server.h"
#include "core/testing/temp_dir.h"
#include "core/testing/test_folders.h"
#include "updater/dir_files.h"
#include "updater/download_file.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::LocalHttpServer;
using testing::ReadLogLines;
using testing::ScopedTestFolders;
using testing::TempDir;

unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(DeleteDirFilesTest, EmptiesFilesOfEveryFolderKeepsFoldersAndNeverFollowsLinks) {
    TempDir outside;
    WriteTextFile(outside / "keep.txt", "mine");
    TempDir dir;
    const fs::path work = dir / "update";
    fs::create_directories(work / "sub" / "deeper");
    WriteTextFile(work / "a.zip", "x");
    WriteTextFile(work / "sub" / "b.dll", "x");
    WriteTextFile(work / "sub" / "deeper" / "c", "x");
    fs::create_directory_symlink(outside.path(), work / "link");

    EXPECT_TRUE(DeleteDirFiles(work.string() + "/"));
    EXPECT_TRUE(fs::is_directory(work / "sub" / "deeper"));
    EXPECT_FALSE(fs::exists(work / "a.zip"));
    EXPECT_FALSE(fs::exists(work / "sub" / "b.dll"));
    EXPECT_FALSE(fs::exists(work / "sub" / "deeper" / "c"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(work / "link")));
    EXPECT_EQ(ReadFileToString(outside / "keep.txt"), "mine");

    EXPECT_TRUE(DeleteDirFiles(dir / "missing"));
}

TEST(CopyDirFilesTest, CopiesTopLevelFilesOnlyAndReplacesTargetsWhole) {
    TempDir src;
    TempDir dst;
    WriteTextFile(src / "lingchuan", "new desk", 0755);
    WriteTextFile(src / "readme.txt", "new text", 0644);
    fs::create_directories(src / "sub");
    WriteTextFile(src / "sub" / "a.dll", "nested");
    TempDir outside;
    WriteTextFile(outside / "secret", "not ours");
    fs::create_symlink(outside / "secret", src / "link");

    WriteTextFile(dst / "readme.txt", "old text", 0600);
    WriteTextFile(dst / "other", "untouched");
    // A hard link stands for a program that is still running from this file:
    // the copy must give the folder a new file, not rewrite the old one.
    TempDir running;
    const fs::path oldInode = running / "readme.txt";
    fs::create_hard_link(dst / "readme.txt", oldInode);

    EXPECT_TRUE(CopyDirFiles(src.path(), dst.path()));
    EXPECT_EQ(ReadFileToString(dst / "lingchuan"), "new desk");
    EXPECT_EQ(ModeOf(dst / "lingchuan"), 0755u);           // a new file takes the source's mode
    EXPECT_EQ(ReadFileToString(dst / "readme.txt"), "new text");
    EXPECT_EQ(ModeOf(dst / "readme.txt"), 0600u);          // a replaced file keeps its mode
    EXPECT_EQ(ReadFileToString(oldInode), "old text");
    EXPECT_EQ(ReadFileToString(dst / "other"), "untouched");
    EXPECT_FALSE(fs::exists(dst / "sub"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dst / "link")));

    EXPECT_EQ(ListDirFiles(src.path()), (std::vector<std::string>{"lingchuan", "readme.txt"}));
    EXPECT_TRUE(CopyDirFiles(src / "missing", dst.path()));
    EXPECT_TRUE(ListDirFiles(src / "missing").empty());
}

TEST(CopyDirFilesTest, AFailedCopyIsSkippedAndReported) {
    TempDir src;
    TempDir dst;
    WriteTextFile(src / "a", "a");
    WriteTextFile(src / "b", "b");
    WriteTextFile(src / "c", "c");
    fs::create_directories(dst / "b");  // a folder stands where the file should go
    EXPECT_FALSE(CopyDirFiles(src.path(), dst.path()));
    EXPECT_EQ(ReadFileToString(dst / "a"), "a");
    EXPECT_EQ(ReadFileToString(dst / "c"), "c");
    EXPECT_TRUE(fs::is_directory(dst / "b"));
}

class DownloadFileTest : public ::testing::Test {
protected:
    DownloadFileTest() { SetLogFileName("update.log"); }
    std::vector<std::string> Log() const {
        std::vector<std::string> messages;
        const auto file = folders.programDir() / "update.log";
        if (!fs::exists(file)) return messages;
        for (const auto& line : ReadLogLines(file)) messages.push_back(line.substr(9));
        return messages;
    }
    ScopedTestFolders folders;
    LocalHttpServer server;
};

TEST_F(DownloadFileTest, SavesTheBodyUnderTheLastPartOfTheUrlCreatingTheFolder) {
    server.Answer("/pkg/new.zip", 200, std::string("PK\0\1body", 8));
    const fs::path work = folders.programDir() / "update" / "deeper";
    const fs::path saved = DownloadFile(server.Url("/pkg/new.zip"), work / "");
    EXPECT_EQ(saved, work / "new.zip");
    EXPECT_EQ(ReadFileToString(saved), std::string("PK\0\1body", 8));
    EXPECT_TRUE(Log().empty());  // nothing failed: no log file at all
}

TEST_F(DownloadFileTest, FailuresLogAndStillGiveThePlannedPath) {
    server.Answer("/pkg/", 200, "listing");
    server.Answer("/pkg/..", 200, "up");
    const fs::path work = folders.programDir() / "update";
    const struct {
        std::string url;
        fs::path expected;
    } cases[] = {
        {server.Url("/pkg/missing.zip"), work / "missing.zip"},  // 404
        {"http://127.0.0.1:1/pkg/new.zip", work / "new.zip"},     // nobody listens
        {server.Url("/pkg/"), work / ""},                         // no file name
        {server.Url("/pkg/.."), work / ".."},                     // no file of its own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadFile(c.url, work / ""), c.expected) << c.url;
        EXPECT_FALSE(fs::is_regular_file(c.expected)) << c.url;
        const auto log = Log();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "Exception:getFile-" + c.url);
    }
}

}  // namespace
}  // namespace lingchuan
