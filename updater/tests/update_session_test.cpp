#include <gtest/gtest.h>
#include <sys/stat.h>

#include <future>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "updater/testing/folder_snapshot.h"
#include "updater/testing/update_fixture.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::BuildZip;
using testing::PackageSigner;
using testing::UpdateStage;
using testing::ZipSpec;

const char* const kChecking = "下载文件中...";
const char* const kDone = "更新完成！";
const char* const kFailed = "更新失败";
const char* const kHeader = "===================2024-03-08===================";

std::string Query(const std::string& clientType, const std::string& status, int build) {
    return "/versionInfo.php?clientType=" + clientType + "&status=" + status +
           "&buildVersion=" + std::to_string(build);
}

std::string StandardPackage() {
    return BuildZip({
        {"lingchuan", "new desk", 0100755},
        {"readme.txt", "new notes", 0100644},
        {"sub/", "", 040755},
        {"sub/a.dll", "nested", 0100644},
    });
}

class UpdateSessionTest : public ::testing::Test {
protected:
    UpdateStage stage;
};

TEST_F(UpdateSessionTest, AnswerZeroFinishesWithoutDownloadingAndEndsNothing) {
    stage.ServeAnswer("0");
    auto session = stage.MakeSession();
    session->FormShow();  // no argument 1: nothing happens yet
    EXPECT_TRUE(stage.server.requests().empty());
    EXPECT_TRUE(stage.view.okEnabled);

    session->btn_okClick();
    EXPECT_FALSE(session->downloadStarted());
    EXPECT_EQ(stage.server.requests(), (std::vector<std::string>{Query("1", "1", 0)}));
    EXPECT_TRUE(stage.platform.platform.killed().empty());
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_TRUE(stage.pump.pump.waits().empty());
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kDone}));
    EXPECT_EQ(stage.view.progress, 100);
    EXPECT_FALSE(stage.view.okEnabled);
    EXPECT_TRUE(stage.view.reopenEnabled);
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini"));
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.log"));  // nothing failed

    session->btn_okClick();  // the button stays off: one run per start
    EXPECT_EQ(stage.server.requests().size(), 1u);

    session->btn_reopenClick();
    EXPECT_EQ(stage.started, (std::vector<fs::path>{stage.programDir() / "lingchuan"}));
}

TEST_F(UpdateSessionTest, NoNewerBuildFinishesAtOnceAndKeepsUpdateIni) {
    stage.WriteInstalledBuild("7");
    const std::string before = ReadFileToString(stage.programDir() / "update.ini");
    stage.ServeAnswer("x,y,2.1,7");
    auto session = stage.MakeSession({"4"});
    session->FormShow();  // argument 1 starts the run by itself
    EXPECT_EQ(stage.server.requests(), (std::vector<std::string>{Query("4", "1", 7)}));
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kDone}));
    EXPECT_TRUE(stage.view.reopenEnabled);
    EXPECT_EQ(ReadFileToString(stage.programDir() / "update.ini"), before);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
}

TEST_F(UpdateSessionTest, ANewerBuildIsFetchedCheckedUnpackedAndInstalled) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    WriteTextFile(stage.programDir() / "readme.txt", "old notes", 0644);
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", StandardPackage());

    auto session = stage.MakeSession({"4", "2"});
    session->FormShow();
    ASSERT_TRUE(session->downloadStarted());
    stage.Finish(*session);

    EXPECT_EQ(stage.server.requests(), (std::vector<std::string>{Query("4", "2", 0), "/pkg/new.zip",
                                                                 "/pkg/new.zip.sig"}));
    EXPECT_TRUE(stage.view.onlyWindowThread);
    EXPECT_EQ(stage.view.progressSteps, (std::vector<int>{5, 30, 50, 80, 90, 100}));
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, "lingchuan\t", "readme.txt\t", "\tsub",
                                                          "a.dll\tsub", kDone}));
    EXPECT_TRUE(stage.view.reopenEnabled);
    EXPECT_EQ(stage.view.busyDepth, 0);
    EXPECT_EQ(stage.threadSleeps, (std::vector<int>{1000}));
    // Only the desk of this program folder, and only now.
    EXPECT_EQ(stage.platform.platform.killedPrograms(), (std::vector<fs::path>{stage.programDir() / "lingchuan"}));
    EXPECT_TRUE(stage.platform.platform.killed().empty());
    EXPECT_TRUE(stage.pump.pump.waits().empty());

    // Top-level files over the program folder; sub-folders stay in the work folder.
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "new desk");
    EXPECT_EQ(ReadFileToString(stage.programDir() / "readme.txt"), "new notes");
    EXPECT_FALSE(fs::exists(stage.programDir() / "sub"));
    EXPECT_EQ(ReadFileToString(stage.workDir() / "sub" / "a.dll"), "nested");
    EXPECT_FALSE(fs::exists(stage.workDir() / "new.zip"));
    EXPECT_EQ(stage.workDir(), stage.programDir() / "update.d");

    const fs::path ini = stage.programDir() / "update.ini";
    EXPECT_EQ(ReadIniString(ini, "update", "buildVersion"), "7");
    EXPECT_EQ(ReadIniString(ini, "update", "version"), "2.1");
    // The fake clock: the download thread's wait is a plain one.
    EXPECT_EQ(ReadIniString(ini, "update", "updateTime"), "24-03-08 16:05:09");
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.log"));
    EXPECT_TRUE(session->CanClose());
}

TEST_F(UpdateSessionTest, TheWorkFolderIsEmptiedOfFilesBeforeTheServerIsAsked) {
    fs::create_directories(stage.workDir() / "sub");
    WriteTextFile(stage.workDir() / "old.zip", "x");
    WriteTextFile(stage.workDir() / "sub" / "old.dll", "x");
    stage.ServeAnswer("0");
    auto session = stage.MakeSession();
    session->btn_okClick();
    EXPECT_FALSE(fs::exists(stage.workDir() / "old.zip"));
    EXPECT_FALSE(fs::exists(stage.workDir() / "sub" / "old.dll"));
    EXPECT_TRUE(fs::is_directory(stage.workDir() / "sub"));
}

TEST(UpdateSessionCasesTest, MalformedAnswersEndTheCheckWithExceptionDownload) {
    const std::string fewFields = "the version answer has fewer than four fields";
    const struct {
        std::string answer;
        int status;
        std::string installed;  // "" leaves no update.ini
        std::string why;
    } cases[] = {
        {"", 500, "", "the update server gave no answer"},  // the query failed
        {"0\r\n", 200, "", fewFields},                      // not exactly "0"
        {"x,y,2.1", 200, "", fewFields},
        {"x,y,2.1,seven,pkg/new.zip", 200, "", "“seven”不是有效的整数"},
        {"x,y,2.1,8", 200, "7", "the version answer names no package"},
        {"x,y,2.1,8,pkg/new.zip", 200, "abc", "“abc”不是有效的整数"},
        {"x,y,2.1\n[update],8,pkg/new.zip", 200, "", "the version text holds control characters"},
    };
    for (const auto& c : cases) {
        UpdateStage stage;
        if (!c.installed.empty()) stage.WriteInstalledBuild(c.installed);
        stage.ServeAnswer(c.answer, c.status);
        auto session = stage.MakeSession();
        session->btn_okClick();
        EXPECT_FALSE(session->downloadStarted()) << c.answer;
        EXPECT_TRUE(stage.LogHas("Exception:download: " + c.why)) << c.answer;
        EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking})) << c.answer;
        EXPECT_FALSE(stage.view.okEnabled);
        EXPECT_FALSE(stage.view.reopenEnabled);
        EXPECT_EQ(stage.view.progress, 0);
        EXPECT_TRUE(stage.platform.platform.killedPrograms().empty()) << c.answer;
        EXPECT_TRUE(session->CanClose());
    }
}

TEST_F(UpdateSessionTest, AFailedQueryLogsItsUrlFirst) {
    auto session = stage.MakeSession();
    session->btn_okClick();  // no answer set: 404
    const std::string url = "http://" + stage.host() + Query("1", "1", 0);
    EXPECT_EQ(stage.LogMessages(), (std::vector<std::string>{kHeader, "Exception:" + url,
                                                             "Exception:download: the update server gave no answer"}));
}

TEST_F(UpdateSessionTest, APackageThatCannotBeFetchedEndsTheRunAtThirty) {
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    const std::string url = "http://" + stage.host() + "/pkg/new.zip";
    EXPECT_EQ(stage.LogMessages(),
              (std::vector<std::string>{kHeader, "Exception:getFile-" + url + ": HTTP status 404",
                                        "Exception:TDownloadThread: the package " + url + " could not be fetched"}));
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kFailed}));
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_EQ(stage.view.progress, 30);
    EXPECT_FALSE(stage.view.reopenEnabled);
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini"));
}

TEST(UpdateSessionCasesTest, APackageThatFailsTheSignatureTestIsNeverUnpacked) {
    const std::string zip = StandardPackage();
    PackageSigner stranger;
    const std::string mismatch = "the package's signature does not match";
    const struct {
        std::string name;
        std::function<void(UpdateStage&)> arrange;
        std::string why;  // how the logged reason begins
    } cases[] = {
        {"signed by another key",
         [&](UpdateStage& s) { s.server.Answer("/pkg/new.zip.sig", 200, stranger.Sign(zip)); }, mismatch},
        {"no signature published", [&](UpdateStage& s) { s.server.Answer("/pkg/new.zip.sig", 404, ""); },
         "cannot fetch the package's signature: HTTP status 404"},
        {"changed after signing",
         [&](UpdateStage& s) { s.server.Answer("/pkg/new.zip", 200, BuildZip({{"lingchuan", "evil", 0100755}})); },
         mismatch},
        {"cut short", [&](UpdateStage& s) { s.server.Answer("/pkg/new.zip", 200, zip.substr(0, zip.size() / 2)); },
         mismatch},
        {"no public key installed", [&](UpdateStage& s) { fs::remove(s.programDir() / "update.pub"); },
         "no update key "},
    };
    for (const auto& c : cases) {
        UpdateStage stage;
        WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
        stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
        stage.ServePackage("pkg/new.zip", zip);
        c.arrange(stage);
        auto session = stage.MakeSession({"4"});
        session->FormShow();
        stage.Finish(*session);
        EXPECT_NE(stage.LogLineStartingWith("Exception:TDownloadThread: " + c.why), "") << c.name;
        EXPECT_EQ(stage.view.progress, 30) << c.name;
        EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kFailed})) << c.name;
        EXPECT_FALSE(stage.view.reopenEnabled) << c.name;
        EXPECT_TRUE(stage.platform.platform.killedPrograms().empty()) << c.name;
        EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "old desk") << c.name;
        EXPECT_FALSE(fs::exists(stage.workDir() / "lingchuan")) << c.name;
        EXPECT_FALSE(fs::exists(stage.workDir() / "sub")) << c.name;
        EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini")) << c.name;
    }
}

TEST_F(UpdateSessionTest, AnEntryThatWouldLeaveTheWorkFolderFailsTheUpdate) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", BuildZip({{"lingchuan", "new desk", 0100755}, {"../lingchuan", "evil", 0100755}}));
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, "lingchuan\t", "lingchuan\t..", kFailed}));
    EXPECT_EQ(stage.LogLineStartingWith("Exception:TDownloadThread"),
              "Exception:TDownloadThread: the archive's entry \"../lingchuan\" would land outside the work folder");
    EXPECT_EQ(stage.view.progress, 30);
    EXPECT_FALSE(stage.view.reopenEnabled);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "old desk");
    EXPECT_FALSE(fs::exists(stage.workDir() / "lingchuan"));
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini"));
}

TEST_F(UpdateSessionTest, ADamagedEntryShowsUpdateFailedAndInstallsNothing) {
    WriteTextFile(stage.programDir() / "readme.txt", "old notes", 0644);
    const std::string content(300, 'n');
    const std::string zip = testing::CorruptStoredEntry(
        BuildZip({{"readme.txt", "new notes"}, {"big.dat", content, std::nullopt, true}}), content);
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", zip);  // signed as it is: the maker shipped it damaged
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    EXPECT_EQ(stage.view.lines.back(), kFailed);
    EXPECT_NE(stage.LogLineStartingWith("Exception:TDownloadThread: cannot unpack entry 1"), "");
    EXPECT_EQ(stage.view.progress, 30);
    EXPECT_FALSE(stage.view.reopenEnabled);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_EQ(ReadFileToString(stage.programDir() / "readme.txt"), "old notes");
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini"));
}

TEST_F(UpdateSessionTest, AFileThatCannotBeReplacedLeavesTheFolderAsItWasAndTheDeskRunning) {
    stage.WriteInstalledBuild("6");
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    fs::create_directories(stage.programDir() / "readme.txt");  // a folder where the file should go
    WriteTextFile(stage.programDir() / "readme.txt" / "mine", "kept");
    const testing::FolderSnapshot before = testing::SnapshotFolder(stage.programDir());
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", StandardPackage());
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    EXPECT_EQ(stage.LogLineStartingWith("Exception:TDownloadThread"),
              "Exception:TDownloadThread: cannot replace " + (stage.programDir() / "readme.txt").string() +
                  ": it is no file");
    EXPECT_EQ(testing::SnapshotFolder(stage.programDir(), {"update.d", "update.log"}), before);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_EQ(stage.view.lines.back(), kFailed);
    EXPECT_FALSE(stage.view.reopenEnabled);
    EXPECT_EQ(stage.view.progress, 50);
}

TEST_F(UpdateSessionTest, TheWindowCannotCloseWhileTheRunWritesTheProgramFolder) {
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", StandardPackage());
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future();
    UpdateEnvironment environment;
    environment.post = stage.mainThread.poster();
    environment.sleep = [&](int) {
        entered.set_value();
        released.wait();
    };
    UpdateSession session(stage.view, ParseUpdateCommandLine({"4"}), std::move(environment));
    EXPECT_TRUE(session.CanClose());
    session.FormShow();
    entered.get_future().wait();  // the run has ended the desk and waits for it to go
    EXPECT_FALSE(session.CanClose());
    release.set_value();
    session.WaitForRun();
    stage.mainThread.Drain();
    EXPECT_TRUE(session.CanClose());
    EXPECT_TRUE(stage.view.reopenEnabled);
}

}  // namespace
}  // namespace lingchuan
