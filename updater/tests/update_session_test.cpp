/*
 * Drives UpdateSession end to end through the UpdateStage fixture. The fixture provides a fake
 * HTTP server for the version answer, the package and its signature, and a fake view that records
 * lines, progress and buttons. It also has a fake platform that records which programs were ended,
 * a main-thread poster and a program folder on disk. Each test arranges the server answers and
 * folder files, then starts a session with FormShow (when argument 1 is given) or btn_okClick. It
 * calls stage.Answered once the query is out and stage.Finish once a download may be running, and
 * only then checks requests, view lines, log messages, ended programs and files. Failed runs are
 * compared against a FolderSnapshot taken beforehand, ignoring only kRunLeftovers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "core/files/install_stage.h"
#include "core/files/update_lock.h"
#include "updater/testing/folder_snapshot.h"
#include "updater/testing/raw_zip.h"
#include "updater/testing/update_fixture.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::BuildZip;
using testing::PackageIni;
using testing::PackageSigner;
using testing::RawZipEntry;
using testing::UpdateStage;
using testing::ZipSpec;

// kChecking opens every run that reaches the query, kDone ends a run that installed or found
// nothing newer, and kFailed ends a failed one. kHeader is the first line each test expects in the
// log.
const char* const kChecking = "下载文件中...";
const char* const kDone = "更新完成！";
const char* const kFailed = "更新失败";
const char* const kHeader = "===================2024-03-08===================";

// Builds the path the fake server records for the version query. For example, Query("4", "2", 0)
// gives "/versionInfo.php?clientType=4&status=2&buildVersion=0". Build 0 is what the tests expect
// when no update.ini holds a build.
std::string Query(const std::string& clientType, const std::string& status, int build) {
    return "/versionInfo.php?clientType=" + clientType + "&status=" + status +
           "&buildVersion=" + std::to_string(build);
}

// What a failed run may leave besides the folder as it was: its work
// folder, its log and the lock file.
const std::set<std::string> kRunLeftovers = {"update.d", "update.log", "update.lock"};

// A package that declares build 7 and version 2.1 in package.ini. It holds an executable top-level
// desk, a plain top-level file, a folder and a file inside it. The modes are octal st_mode values:
// 0100755 is an executable regular file and 040755 a directory.
std::string StandardPackage() {
    return BuildZip({
        PackageIni(7, "2.1"),
        {"lingchuan", "new desk", 0100755},
        {"readme.txt", "new notes", 0100644},
        {"sub/", "", 040755},
        {"sub/a.dll", "nested", 0100644},
    });
}

// Each TEST_F gets a fresh UpdateStage. The case-table tests build their own stage per row, so no
// server answers, locks or files carry from one row to the next.
class UpdateSessionTest : public ::testing::Test {
protected:
    UpdateStage stage;
};

TEST_F(UpdateSessionTest, AnswerZeroFinishesWithoutDownloadingAndEndsNothing) {
    stage.ServeAnswer("0");
    auto session = stage.MakeSession();
    // With no arguments, autoStart is false, so no query goes out until the OK button is pressed.
    session->FormShow();  // no argument 1: nothing happens yet
    EXPECT_TRUE(stage.server.requests().empty());
    EXPECT_TRUE(stage.view.okEnabled);

    // The click starts the query with the defaults clientType "1" and status "1", and with build 0
    // because no update.ini exists.
    session->btn_okClick();
    stage.Answered(*session);
    EXPECT_FALSE(session->downloadStarted());
    EXPECT_EQ(stage.server.requests(), (std::vector<std::string>{Query("1", "1", 0)}));
    EXPECT_TRUE(stage.platform.platform.killed().empty());
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_TRUE(stage.pump.pump.waits().empty());
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kDone}));
    // Progress is set to 100 even though nothing was downloaded: an answer of "0" counts as a
    // finished run.
    EXPECT_EQ(stage.view.progress, 100);
    EXPECT_FALSE(stage.view.okEnabled);
    // Nothing was ended: "重新打开" would only start a second desk.
    EXPECT_FALSE(stage.view.reopenEnabled);
    // An answer of "0" means there is nothing to install, so no build record is written.
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini"));
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.log"));  // nothing failed

    session->btn_okClick();  // the button stays off: one run per start
    // A single recorded request proves that the second click started nothing.
    EXPECT_EQ(stage.server.requests().size(), 1u);
}

TEST_F(UpdateSessionTest, NoNewerBuildFinishesAtOnceAndKeepsUpdateIni) {
    stage.WriteInstalledBuild("7");
    const std::string before = ReadFileToString(stage.programDir() / "update.ini");
    // The fourth field is the announced build. Here it is 7, equal to the installed 7, so it is
    // not newer and no package field is needed.
    stage.ServeAnswer("x,y,2.1,7");
    auto session = stage.MakeSession({"4"});
    session->FormShow();  // argument 1 starts the run by itself
    stage.Answered(*session);
    // The query carries build 7, read from the update.ini written above.
    EXPECT_EQ(stage.server.requests(), (std::vector<std::string>{Query("4", "1", 7)}));
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kDone}));
    EXPECT_FALSE(stage.view.reopenEnabled);
    // update.ini is compared byte for byte, so even its updateTime must stay untouched when
    // nothing is installed.
    EXPECT_EQ(ReadFileToString(stage.programDir() / "update.ini"), before);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
}

TEST_F(UpdateSessionTest, ANewerBuildIsFetchedCheckedUnpackedAndInstalled) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    WriteTextFile(stage.programDir() / "readme.txt", "old notes", 0644);
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", StandardPackage());
    // Makes the fake platform report that a running desk was ended. That result is what enables
    // "reopen" and leads to the single 1000 ms wait checked below.
    stage.platform.platform.SetKillResult(true);  // the desk of the folder runs

    auto session = stage.MakeSession({"4", "2"});
    session->FormShow();
    stage.Answered(*session);
    ASSERT_TRUE(session->downloadStarted());
    stage.Finish(*session);

    // Order of requests: the version query, then the package, then its signature at the package
    // path plus ".sig".
    EXPECT_EQ(stage.server.requests(), (std::vector<std::string>{Query("4", "2", 0), "/pkg/new.zip",
                                                                 "/pkg/new.zip.sig"}));
    EXPECT_TRUE(stage.view.onlyWindowThread);
    // One progress step per stage of the run. The failure tests below stop at 30 or 50, which
    // shows how far those runs got.
    EXPECT_EQ(stage.view.progressSteps, (std::vector<int>{5, 30, 50, 80, 90, 100}));
    // Each entry is shown as name, tab, folder. "sub/a.dll" appears as "a.dll\tsub", and the
    // folder entry "sub/" appears as "\tsub" with an empty name.
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, "package.ini\t", "lingchuan\t", "readme.txt\t",
                                                          "\tsub", "a.dll\tsub", kDone}));
    EXPECT_TRUE(stage.view.reopenEnabled) << "this run ended the desk";
    EXPECT_EQ(stage.view.busyDepth, 0);
    // Exactly one wait of 1000 ms, made only because a desk was ended.
    EXPECT_EQ(stage.threadSleeps, (std::vector<int>{1000}));
    // Only the desk of this program folder, and only now.
    EXPECT_EQ(stage.platform.platform.killedPrograms(), (std::vector<fs::path>{stage.programDir() / "lingchuan"}));
    EXPECT_TRUE(stage.platform.platform.killed().empty());
    EXPECT_TRUE(stage.pump.pump.waits().empty());

    // Top-level files over the program folder; sub-folders stay in the work folder.
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "new desk");
    EXPECT_EQ(ReadFileToString(stage.programDir() / "readme.txt"), "new notes");
    // Only top-level files are copied over. The sub-folder and its file stay in the work folder,
    // as the next checks show.
    EXPECT_FALSE(fs::exists(stage.programDir() / "sub"));
    EXPECT_FALSE(fs::exists(stage.programDir() / "package.ini")) << "the package's own file stays in the work folder";
    EXPECT_EQ(ReadFileToString(stage.workDir() / "sub" / "a.dll"), "nested");
    // The downloaded archive itself is gone from the work folder after a successful install.
    EXPECT_FALSE(fs::exists(stage.workDir() / "new.zip"));
    EXPECT_EQ(stage.workDir(), stage.programDir() / "update.d");

    const fs::path ini = stage.programDir() / "update.ini";
    EXPECT_EQ(ReadIniString(ini, "update", "buildVersion"), "7");
    EXPECT_EQ(ReadIniString(ini, "update", "version"), "2.1");
    // The fake clock: the download thread's wait is a plain one.
    EXPECT_EQ(ReadIniString(ini, "update", "updateTime"), "24-03-08 16:05:09");
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.log"));

    // Reopen starts the desk from this program folder, not any other path.
    session->btn_reopenClick();
    EXPECT_EQ(stage.started, (std::vector<fs::path>{stage.programDir() / "lingchuan"}));
}

// With no desk running, nothing is waited for and "重新打开" stays off: the
// trader did not have a desk before the update either.
TEST_F(UpdateSessionTest, AnInstallThatEndedNoDeskNeitherWaitsNorOffersToReopen) {
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", StandardPackage());
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    EXPECT_EQ(stage.view.lines.back(), kDone);
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "new desk");
    // The kill is still attempted on this folder's desk. Only its false result (the default) skips
    // the wait and leaves reopen off.
    EXPECT_EQ(stage.platform.platform.killedPrograms(), (std::vector<fs::path>{stage.programDir() / "lingchuan"}));
    EXPECT_TRUE(stage.threadSleeps.empty());
    EXPECT_FALSE(stage.view.reopenEnabled);
}

TEST_F(UpdateSessionTest, TheWorkFolderIsEmptiedOfFilesBeforeTheServerIsAsked) {
    fs::create_directories(stage.workDir() / "sub");
    WriteTextFile(stage.workDir() / "old.zip", "x");
    WriteTextFile(stage.workDir() / "sub" / "old.dll", "x");
    stage.ServeAnswer("0");
    auto session = stage.MakeSession();
    // The click alone clears the work folder, before any answer is handled.
    session->btn_okClick();
    EXPECT_FALSE(fs::exists(stage.workDir() / "old.zip"));
    EXPECT_FALSE(fs::exists(stage.workDir() / "sub" / "old.dll"));
    // Files are deleted but sub-folders are kept, so "sub" still exists while its file is gone.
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
        {"\r\n", 200, "", fewFields},                        // nothing but a line break
        {"x,y,2.1", 200, "", fewFields},
        {"x,y,2.1,seven,pkg/new.zip", 200, "", "“seven”不是有效的整数"},
        {"x,y,2.1,8", 200, "7", "the version answer names no package"},
        {"x,y,2.1,8,pkg/new.zip", 200, "abc", "“abc”不是有效的整数"},
        {"x,y,2.1\n[update],8,pkg/new.zip", 200, "", "the version text holds control characters"},
    };
    for (const auto& c : cases) {
        // A fresh stage per row, so each row starts with an empty folder and a server that only
        // knows this row's answer.
        UpdateStage stage;
        if (!c.installed.empty()) stage.WriteInstalledBuild(c.installed);
        stage.ServeAnswer(c.answer, c.status);
        auto session = stage.MakeSession();
        session->btn_okClick();
        stage.Answered(*session);
        EXPECT_FALSE(session->downloadStarted()) << c.answer;
        EXPECT_TRUE(stage.LogHas("Exception:download: " + c.why)) << c.answer;
        // Only kChecking is shown: a malformed answer ends the run with neither kDone nor kFailed,
        // and progress stays at 0.
        EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking})) << c.answer;
        EXPECT_FALSE(stage.view.okEnabled);
        EXPECT_FALSE(stage.view.reopenEnabled);
        EXPECT_EQ(stage.view.progress, 0);
        EXPECT_TRUE(stage.platform.platform.killedPrograms().empty()) << c.answer;
    }
}

TEST_F(UpdateSessionTest, AFailedQueryLogsItsUrlFirst) {
    auto session = stage.MakeSession();
    session->btn_okClick();  // no answer set: 404
    stage.Answered(*session);
    const std::string url = "http://" + stage.host() + Query("1", "1", 0);
    // The failing URL is logged first, with its HTTP status, and the general "download" reason
    // follows it. kHeader precedes both.
    EXPECT_EQ(stage.LogMessages(), (std::vector<std::string>{kHeader, "Exception:" + url + ": HTTP status 404",
                                                             "Exception:download: the update server gave no answer"}));
}

// A maker who writes the answer with `echo` (or any editor) ends it with a
// line break: it is read without it, the package installs and the package
// URL and every log line stay whole.
TEST_F(UpdateSessionTest, AnAnswerThatEndsInALineBreakInstalls) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    // The trailing "\n" is dropped before the fields are split, so the package path stays
    // "pkg/new.zip" and the requests below match exactly.
    stage.ServeAnswer("1,lingchuan,2.1,7,pkg/new.zip\n");
    stage.ServePackage("pkg/new.zip", StandardPackage());
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    EXPECT_EQ(stage.server.requests(),
              (std::vector<std::string>{Query("4", "1", 0), "/pkg/new.zip", "/pkg/new.zip.sig"}));
    EXPECT_EQ(stage.view.lines.back(), kDone);
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "new desk");
    EXPECT_EQ(ReadIniString(stage.programDir() / "update.ini", "update", "buildVersion"), "7");
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.log")) << ::testing::PrintToString(stage.LogMessages());

    // A second stage checks that "0" followed by "\r\n" still reads as "nothing new".
    UpdateStage nothingNew;
    nothingNew.ServeAnswer("0\r\n");
    auto second = nothingNew.MakeSession({"4"});
    second->FormShow();
    nothingNew.Finish(*second);
    EXPECT_EQ(nothingNew.view.lines, (std::vector<std::string>{kChecking, kDone}));
}

TEST_F(UpdateSessionTest, APackageThatCannotBeFetchedEndsTheRunAtThirty) {
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    const std::string url = "http://" + stage.host() + "/pkg/new.zip";
    // Two lines are logged: the getFile failure with its status, then the download thread's reason
    // naming the same URL.
    EXPECT_EQ(stage.LogMessages(),
              (std::vector<std::string>{kHeader, "Exception:getFile-" + url + ": HTTP status 404",
                                        "Exception:TDownloadThread: the package " + url + " could not be fetched"}));
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kFailed}));
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    // 30 is the step reached before the package is fetched, so a failed fetch stops there. Nothing
    // was ended and no build was recorded.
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
         [&](UpdateStage& s) {
             // This replaces the archive after ServePackage has signed the original, so the served
             // signature no longer matches the bytes.
             s.server.Answer("/pkg/new.zip", 200, BuildZip({PackageIni(7, "2.1"), {"lingchuan", "evil", 0100755}}));
         },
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
        // The reason is matched only as a prefix; a non-empty line means some logged line started
        // with it.
        EXPECT_NE(stage.LogLineStartingWith("Exception:TDownloadThread: " + c.why), "") << c.name;
        EXPECT_EQ(stage.view.progress, 30) << c.name;
        EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kFailed})) << c.name;
        EXPECT_FALSE(stage.view.reopenEnabled) << c.name;
        EXPECT_TRUE(stage.platform.platform.killedPrograms().empty()) << c.name;
        EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "old desk") << c.name;
        // None of the entries reached the work folder: signature failures stop the run before
        // unpacking.
        EXPECT_FALSE(fs::exists(stage.workDir() / "lingchuan")) << c.name;
        EXPECT_FALSE(fs::exists(stage.workDir() / "sub")) << c.name;
        EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini")) << c.name;
    }
}

TEST_F(UpdateSessionTest, AnEntryThatWouldLeaveTheWorkFolderFailsTheUpdate) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", BuildZip({PackageIni(7, "2.1"),
                                                {"lingchuan", "new desk", 0100755},
                                                {"../lingchuan", "evil", 0100755}}));
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    EXPECT_EQ(stage.view.lines,
              (std::vector<std::string>{kChecking, "package.ini\t", "lingchuan\t", "lingchuan\t..", kFailed}));
    EXPECT_EQ(stage.LogLineStartingWith("Exception:TDownloadThread"),
              "Exception:TDownloadThread: the archive's entry \"../lingchuan\" would land outside the work folder");
    EXPECT_EQ(stage.view.progress, 30);
    EXPECT_FALSE(stage.view.reopenEnabled);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "old desk");
    EXPECT_FALSE(fs::exists(stage.workDir() / "lingchuan"));
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini"));
}

// What is left in the work folder after a refused package: the package
// itself, nothing unpacked from it.
std::vector<std::string> WorkFolderContents(const fs::path& workDir) {
    // Collects paths relative to workDir at every depth. The tests compare the result only against
    // a single-entry list, so the iterator's order does not matter.
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(workDir))
        found.push_back(entry.path().lexically_relative(workDir).string());
    return found;
}

// A signed package is refused whole, before the desk is ended or anything
// installed, when it would unpack to more than the bounds (as its headers
// declare, or as found while writing: declared sizes can lie), names one
// file twice, or holds a control character in a name below a folder. The
// log names the entry, escaped; what was unpacked of it leaves the work
// folder.
TEST(UpdateSessionCasesTest, APackageThatUnpacksTooMuchOrNamesAFileBadlyIsRefusedWhole) {
    // Four entries shared by the cases. The mode 040755 marks "doc/" as a directory, so "doc/..."
    // entries fall below a folder.
    const RawZipEntry version("package.ini", PackageIni(7, "2.1").content);
    const RawZipEntry desk("lingchuan", "new desk", 0, 0100755);
    const RawZipEntry notes("readme.txt", "new notes");
    const RawZipEntry doc("doc/", "", 0, 040755);
    const struct {
        const char* name;
        std::vector<RawZipEntry> entries;
        UnpackLimits limits;
        std::string why;
    } cases[] = {
        {"a GiB of zeros", {version, desk, notes, RawZipEntry("zeros.bin", "", 1ull << 30)}, {},
         "the archive's entry \"zeros.bin\" would unpack to 1073741824 bytes, more than 256 MiB"},
        {"sizes that lie", {version, desk, notes, doc, RawZipEntry("doc/big.bin", "", 3u << 20, 0100644, 100)},
         {1u << 20, 2u << 20}, "the archive's entry \"doc/big.bin\" unpacks to more than 1 MiB"},
        {"sizes that lie in all",
         {version, desk, notes, RawZipEntry("a.bin", "", 1500u << 10, 0100644, 10),
          RawZipEntry("b.bin", "", 1500u << 10, 0100644, 10)},
         {2u << 20, 2u << 20}, "the archive unpacks to more than 2 MiB in all"},
        {"\"./\" names a file again", {version, desk, notes, RawZipEntry("./readme.txt", "other notes")}, {},
         "the archive's entry \"./readme.txt\" names the same file as the archive's entry \"readme.txt\""},
        {"one name twice", {version, notes, desk, RawZipEntry("readme.txt", "other notes")}, {},
         "the archive's entry \"readme.txt\" names the same file as the archive's entry \"readme.txt\""},
        {"a control character below a folder", {version, desk, doc, RawZipEntry("doc/bad\x1bname", "x")}, {},
         "the archive's entry \"doc/bad\\x1bname\" holds a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateStage stage;
        stage.WriteInstalledBuild("6");
        WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
        WriteTextFile(stage.programDir() / "readme.txt", "old notes");
        const testing::FolderSnapshot before = testing::SnapshotFolder(stage.programDir());
        stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
        stage.ServePackage("pkg/new.zip", testing::WriteRawZip(c.entries));  // signed by the maker
        stage.platform.platform.SetKillResult(true);
        UpdateEnvironment environment = stage.Environment();
        environment.unpackLimits = c.limits;
        // The session is built directly so that this row's UnpackLimits replace the stage's
        // environment.
        UpdateSession session(stage.view, ParseUpdateCommandLine({"4"}), std::move(environment));
        session.FormShow();
        stage.Finish(session);
        // Before the snapshot, which would read a GiB that got in.
        ASSERT_FALSE(fs::exists(stage.programDir() / "zeros.bin")) << "installed";
        EXPECT_EQ(stage.LogLineStartingWith("Exception:TDownloadThread"), "Exception:TDownloadThread: " + c.why);
        EXPECT_EQ(stage.view.lines.back(), kFailed);
        EXPECT_EQ(stage.view.progress, 30);
        EXPECT_FALSE(stage.view.reopenEnabled);
        EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
        // The folder must match its snapshot exactly, apart from the work folder, log and lock
        // that a failed run may leave.
        EXPECT_EQ(testing::SnapshotFolder(stage.programDir(), kRunLeftovers), before);
        // Of everything in the work folder, only the downloaded archive remains; whatever was
        // unpacked of the refused package has been removed.
        EXPECT_EQ(WorkFolderContents(stage.workDir()), (std::vector<std::string>{"new.zip"}));
    }
}

TEST_F(UpdateSessionTest, ADamagedEntryShowsUpdateFailedAndInstallsNothing) {
    WriteTextFile(stage.programDir() / "readme.txt", "old notes", 0644);
    const std::string content(300, 'n');
    // CorruptStoredEntry alters the stored bytes of the 300-character "n" content inside the built
    // archive, and the stage then signs the damaged result.
    const std::string zip = testing::CorruptStoredEntry(
        BuildZip({PackageIni(7, "2.1"), {"readme.txt", "new notes"}, {"big.dat", content, std::nullopt, true}}),
        content);
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", zip);  // signed as it is: the maker shipped it damaged
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    EXPECT_EQ(stage.view.lines.back(), kFailed);
    // Only the start of the reason is fixed: the unpack error names the entry by number.
    EXPECT_NE(stage.LogLineStartingWith("Exception:TDownloadThread: cannot unpack entry 2"), "");
    EXPECT_EQ(stage.view.progress, 30);
    EXPECT_FALSE(stage.view.reopenEnabled);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    // readme.txt keeps its old content even though its own entry was intact. Nothing is installed
    // unless every entry unpacks.
    EXPECT_EQ(ReadFileToString(stage.programDir() / "readme.txt"), "old notes");
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.ini"));
}

TEST_F(UpdateSessionTest, AFileThatCannotBeReplacedLeavesTheFolderAsItWasAndTheDeskRunning) {
    stage.WriteInstalledBuild("6");
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    // A directory occupies the path that the package's readme.txt must replace, and it holds a
    // file of its own that must survive.
    fs::create_directories(stage.programDir() / "readme.txt");  // a folder where the file should go
    WriteTextFile(stage.programDir() / "readme.txt" / "mine", "kept");
    const testing::FolderSnapshot before = testing::SnapshotFolder(stage.programDir());
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", StandardPackage());
    stage.platform.platform.SetKillResult(true);
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Finish(*session);
    // The full path is logged with the reason "it is no file", and the check happens before the
    // desk is ended.
    EXPECT_EQ(stage.LogLineStartingWith("Exception:TDownloadThread"),
              "Exception:TDownloadThread: cannot replace " + (stage.programDir() / "readme.txt").string() +
                  ": it is no file");
    EXPECT_EQ(testing::SnapshotFolder(stage.programDir(), kRunLeftovers), before);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_EQ(stage.view.lines.back(), kFailed);
    EXPECT_FALSE(stage.view.reopenEnabled);
    // 50, rather than 30, shows the run got past fetching, verifying and unpacking. It failed
    // while preparing to replace files, with the desk still running.
    EXPECT_EQ(stage.view.progress, 50);
}

// An environment like the stage's, with the download thread's wait given.
UpdateEnvironment EnvironmentWithSleep(UpdateStage& stage, ThreadSleep sleep) {
    // Only post and sleep are set; every other field keeps UpdateEnvironment's defaults.
    UpdateEnvironment environment;
    environment.post = stage.mainThread.poster();
    environment.sleep = std::move(sleep);
    return environment;
}

// Closing the window while the package downloads: the download stops at
// once, nothing is installed or ended.
TEST_F(UpdateSessionTest, ClosingTheWindowDuringTheDownloadCancelsItAndChangesNothing) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    stage.WriteInstalledBuild("6");
    const testing::FolderSnapshot before = testing::SnapshotFolder(stage.programDir());
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    const std::string zip = StandardPackage();
    // Drip serves the archive slowly, 50 ms at a time, so the download is still running when
    // Cancel is called.
    stage.server.Drip("/pkg/new.zip", zip, std::chrono::milliseconds(50));  // about half a minute
    stage.server.Answer("/pkg/new.zip.sig", 200, stage.signer.Sign(zip));
    stage.platform.platform.SetKillResult(true);
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    stage.Answered(*session);
    ASSERT_TRUE(session->downloadStarted());
    while (stage.server.requests().size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto closed = std::chrono::steady_clock::now();
    // Cancel returns true because no desk has been ended yet.
    EXPECT_TRUE(session->Cancel());
    stage.Finish(*session);
    // Finish must return well inside 5 seconds, far less than the drip needs, so the cancel
    // stopped the transfer rather than waiting for it.
    EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(5));
    EXPECT_EQ(stage.LogLineStartingWith("Exception:TDownloadThread"),
              "Exception:TDownloadThread: the update was cancelled");
    // The interrupted transfer is logged under getFile as well as under the download thread.
    EXPECT_NE(stage.LogLineStartingWith("Exception:getFile-"), "");
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_EQ(testing::SnapshotFolder(stage.programDir(), kRunLeftovers), before);
    EXPECT_FALSE(stage.view.reopenEnabled);
}

// Polls `done` until it holds or `cap` passes (a cap far above what it needs).
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds cap) {
    const auto limit = std::chrono::steady_clock::now() + cap;
    while (!done()) {
        // The deadline is checked only after done() fails, so done() is tried once more after cap
        // passes before false is returned.
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The version query runs beside the window, and a close ends it: its answer
// is dropped and nothing is changed or ended. The query's time-out is set
// far above the wait for its end, so only the close can have ended it.
TEST_F(UpdateSessionTest, ClosingTheWindowDuringTheVersionQueryEndsItAndChangesNothing) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    stage.WriteInstalledBuild("6");
    const testing::FolderSnapshot before = testing::SnapshotFolder(stage.programDir());
    // The fake server never answers the query, so only a close or the time-out can end it.
    stage.server.Hang("/versionInfo.php");  // never answers
    stage.platform.platform.SetKillResult(true);
    UpdateEnvironment environment = stage.Environment();
    // 120 s is above the 60 s waits below, so a query ended inside them was ended by Cancel.
    environment.queryTimeoutMs = 120 * 1000;
    UpdateSession session(stage.view, ParseUpdateCommandLine({"4"}), std::move(environment));
    session.FormShow();  // returns while the query is out
    // FormShow returned without waiting; this waits until the single query request has reached the
    // server.
    ASSERT_TRUE(WaitUntil([&] { return stage.server.requests().size() == 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking}));

    EXPECT_TRUE(session.Cancel());
    // WaitForQuery runs on another thread, so a query the close failed to end shows as a timed-out
    // future instead of a hung test.
    auto ended = std::async(std::launch::async, [&] { session.WaitForQuery(); });
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the close left the query out";
    // Runs whatever the query posted to the main thread, so any handling of its end happens before
    // the checks.
    stage.mainThread.Drain();
    // Build 6 comes from the update.ini written above, and the cancelled query is logged with ":
    // cancelled" and nothing else.
    const std::string url = "http://" + stage.host() + Query("4", "1", 6);
    EXPECT_EQ(stage.LogMessages(), (std::vector<std::string>{kHeader, "Exception:" + url + ": cancelled"}));
    EXPECT_FALSE(session.downloadStarted());
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking}));
    EXPECT_EQ(stage.view.progress, 0);
    EXPECT_FALSE(stage.view.reopenEnabled);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_EQ(testing::SnapshotFolder(stage.programDir(), kRunLeftovers), before);
    EXPECT_EQ(stage.server.requests().size(), 1u) << "no package was asked for";
}

// Once the desk has been ended the close no longer stops the run: the
// files are put in place (a moment's work) before the program ends.
TEST_F(UpdateSessionTest, ClosingTheWindowAfterTheDeskWasEndedLetsTheInstallFinish) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", StandardPackage());
    stage.platform.platform.SetKillResult(true);
    // The sleep hook runs after the desk was ended. It signals ended, then blocks until closed is
    // set, which holds the run between ending the desk and installing.
    std::promise<void> ended;
    std::promise<void> closed;
    auto closedFuture = closed.get_future();
    auto session = std::make_unique<UpdateSession>(stage.view, ParseUpdateCommandLine({"4"}),
                                                   EnvironmentWithSleep(stage, [&](int) {
                                                       ended.set_value();  // the desk has been ended
                                                       closedFuture.wait();
                                                   }));
    session->FormShow();
    stage.Answered(*session);
    ended.get_future().wait();
    // Cancel returns false once the desk has been ended: the run cannot be stopped any more.
    EXPECT_FALSE(session->Cancel()) << "the run goes on";
    // Set before the reset below. Otherwise the hook would block forever while the destructor
    // waits for the run.
    closed.set_value();
    session.reset();  // the window goes: waits for the run
    // Runs the tasks the finished run posted to the main thread before the files are checked.
    stage.mainThread.Drain();
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "new desk");
    EXPECT_EQ(ReadIniString(stage.programDir() / "update.ini", "update", "buildVersion"), "7");
    EXPECT_FALSE(fs::exists(stage.programDir() / "update.log")) << ::testing::PrintToString(stage.LogMessages());
}

// A download that trickles in ends at the stall limit (here 64 bytes in
// 300 ms; a minute in the program).
TEST_F(UpdateSessionTest, ADownloadThatStallsFailsTheUpdate) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    const std::string zip = StandardPackage();
    stage.server.Drip("/pkg/new.zip", zip, std::chrono::milliseconds(50));
    stage.server.Answer("/pkg/new.zip.sig", 200, stage.signer.Sign(zip));
    // A sleep that returns at once, and defaults for every other field.
    UpdateEnvironment environment = EnvironmentWithSleep(stage, [](int) {});
    // With a 64-byte minimum per 300 ms window, the 50 ms drip falls below the rate and the fetch
    // is ended as stalled.
    environment.stallMs = 300;
    environment.stallBytes = 64;
    UpdateSession session(stage.view, ParseUpdateCommandLine({"4"}), std::move(environment));
    session.FormShow();
    stage.Finish(session);
    const std::string url = "http://" + stage.host() + "/pkg/new.zip";
    EXPECT_EQ(stage.LogLineStartingWith("Exception:getFile-"), "Exception:getFile-" + url + ": stalled");
    EXPECT_EQ(stage.view.lines.back(), kFailed);
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "old desk");
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
}

// One updater per program folder: a second run while another holds the
// folder's lock says "更新失败", asks nothing and changes nothing.
TEST_F(UpdateSessionTest, ASecondRunInTheSameFolderFailsAndChangesNothing) {
    fs::create_directories(stage.workDir());
    // Stands for the download of a run that holds the lock. The snapshot ignores only update.log,
    // because this refused run writes to it and nothing else.
    WriteTextFile(stage.workDir() / "new.zip", "the first run's download");
    stage.WriteInstalledBuild("6");
    // Holding the returned lock keeps any other TryTake on this folder from succeeding until it is
    // reset.
    std::optional<UpdateLock> first = UpdateLock::TryTake(stage.programDir());
    ASSERT_TRUE(first.has_value());
    const testing::FolderSnapshot before = testing::SnapshotFolder(stage.programDir(), {"update.log"});
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    EXPECT_FALSE(session->downloadStarted());
    // The refusal shows kFailed and kAnotherUpdateLine without kChecking: the lock is tried before
    // anything is asked.
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kFailed, kAnotherUpdateLine}));
    EXPECT_EQ(stage.LogLineStartingWith("Exception:download"),
              "Exception:download: another update of this program folder is running");
    EXPECT_TRUE(stage.server.requests().empty());
    EXPECT_EQ(testing::SnapshotFolder(stage.programDir(), {"update.log"}), before);
    EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
    EXPECT_FALSE(stage.view.reopenEnabled);

    // The lock is held for the whole run and let go with it.
    first.reset();
    stage.ServeAnswer("0");
    auto holder = stage.MakeSession({"4"});
    holder->FormShow();
    // The lock stays held while the session lives, even after an answer of "0".
    EXPECT_FALSE(UpdateLock::TryTake(stage.programDir()).has_value());
    holder.reset();
    // Destroying the session releases the lock.
    EXPECT_TRUE(UpdateLock::TryTake(stage.programDir()).has_value());
}

// The build a package holds is signed with it: a genuine package announced
// as another build, or a genuine older one announced as newer, is refused
// before anything is unpacked, installed or ended.
TEST(UpdateSessionCasesTest, AGenuinePackageOfAnotherBuildIsRefused) {
    const struct {
        const char* name;
        std::string answer;
        std::string package;
        std::string why;
    } cases[] = {
        {"announced with the highest build", "x,y,2.1,2147483647,pkg/new.zip", StandardPackage(),
         "the package is build 7, not build 2147483647 as the server announced"},
        {"an older package replayed as newer", "x,y,2.2,8,pkg/new.zip",
         BuildZip({PackageIni(5, "1.9"), {"lingchuan", "older desk", 0100755}}),
         "the package is build 5, not build 8 as the server announced"},
        {"no build in the package", "x,y,2.1,7,pkg/new.zip", BuildZip({{"lingchuan", "new desk", 0100755}}),
         "the package holds no package.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateStage stage;
        stage.WriteInstalledBuild("6");
        WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
        const testing::FolderSnapshot before = testing::SnapshotFolder(stage.programDir());
        stage.ServeAnswer(c.answer);
        stage.ServePackage("pkg/new.zip", c.package);  // signed by the maker
        stage.platform.platform.SetKillResult(true);
        auto session = stage.MakeSession({"4"});
        session->FormShow();
        stage.Finish(*session);
        EXPECT_EQ(stage.LogLineStartingWith("Exception:TDownloadThread"), "Exception:TDownloadThread: " + c.why);
        EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kFailed}));
        EXPECT_EQ(stage.view.progress, 30);
        EXPECT_TRUE(stage.platform.platform.killedPrograms().empty());
        EXPECT_FALSE(stage.view.reopenEnabled);
        EXPECT_EQ(testing::SnapshotFolder(stage.programDir(), kRunLeftovers), before);
        EXPECT_FALSE(fs::exists(stage.workDir() / "lingchuan")) << "nothing is unpacked";
    }
}

// An install cut off by a crash after two of its files were put in place is
// finished by the next run before it asks the server.
TEST_F(UpdateSessionTest, AnInstallCutOffEarlierIsFinishedBeforeTheNextRunAsks) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    WriteTextFile(stage.programDir() / "readme.txt", "old notes");
    stage.WriteInstalledBuild("6");
    {
        // The stage is filled through NewFile and Add, then sealed, and only then put in place.
        // update.ini is added last and marked as the build record.
        InstallStage cut = InstallStage::Create(stage.programDir());
        for (const auto& [name, content] : {std::pair{"lingchuan", "new desk"}, std::pair{"readme.txt", "new notes"}}) {
            WriteTextFile(cut.NewFile(name), content);
            cut.Add(name);
        }
        WriteTextFile(cut.NewFile("update.ini"), "[update]\r\nbuildVersion=7\r\nversion=2.1\r\n");
        cut.Add("update.ini", InstallStage::Kind::kBuildRecord);
        cut.Seal();
        // The hook throws when the step "placed lingchuan" is reported, which stands for a crash
        // partway through PutInPlace.
        SetInstallStepHookForTesting([](std::string_view step) {
            if (step == "placed lingchuan") throw std::runtime_error("the power went");
        });
        EXPECT_THROW(cut.PutInPlace(), std::runtime_error);
        // The hook is cleared so that the session's own install steps run normally.
        SetInstallStepHookForTesting({});
    }
    // After the cut: lingchuan is new, readme.txt is still old, and the build record still says 6.
    ASSERT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "new desk");
    ASSERT_EQ(ReadFileToString(stage.programDir() / "readme.txt"), "old notes");
    stage.ServeAnswer("0");
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    // FormShow settles the cut-off install before the query goes out.
    EXPECT_EQ(ReadFileToString(stage.programDir() / "readme.txt"), "new notes") << "settled before the query";
    stage.Answered(*session);
    EXPECT_EQ(ReadIniString(stage.programDir() / "update.ini", "update", "buildVersion"), "7");
    // The query carries build 7 from the update.ini that the recovery put in place.
    EXPECT_EQ(stage.server.requests(), (std::vector<std::string>{Query("4", "1", 7)}))
        << "asked with the finished build";
    EXPECT_NE(stage.LogLineStartingWith("recover: finished the install cut off in .update-install-"), "");
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kChecking, kDone}));
    // No stage folder is left behind once the install is finished.
    for (const auto& entry : fs::directory_iterator(stage.programDir()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".update-install-")) << entry.path();
}

// An install that can be neither finished nor undone (its record damaged)
// stops every run until it is settled: the folder is not touched further.
TEST_F(UpdateSessionTest, AnInstallThatCannotBeSettledStopsTheRun) {
    fs::create_directories(stage.programDir() / ".update-install-abc123");
    // The record in the stage folder cannot be read, so the install can be neither finished nor
    // undone.
    WriteTextFile(stage.programDir() / ".update-install-abc123" / "files.installing", "garbage\n");
    stage.ServeAnswer("0");
    auto session = stage.MakeSession({"4"});
    session->FormShow();
    // The run shows kFailed and kCutOffLine without kChecking, and asks the server nothing.
    EXPECT_EQ(stage.view.lines, (std::vector<std::string>{kFailed, kCutOffLine}));
    EXPECT_TRUE(stage.server.requests().empty());
    EXPECT_NE(stage.LogLineStartingWith("Exception:download: an install that was cut off can be neither finished nor "
                                        "undone: the record of "),
              "");
    // The damaged record is left where it is, so the next run still finds it.
    EXPECT_TRUE(fs::exists(stage.programDir() / ".update-install-abc123" / "files.installing"));
}

// "update.ini" is put in place last; when it alone fails, the update is
// installed, and the window and the log say that it is not recorded.
TEST_F(UpdateSessionTest, AnUpdateIniThatCannotBeWrittenAfterTheInstallSaysInstalledButNotRecorded) {
    WriteTextFile(stage.programDir() / "lingchuan", "old desk", 0755);
    stage.WriteInstalledBuild("6");
    stage.ServeAnswer("x,y,2.1,7,pkg/new.zip");
    stage.ServePackage("pkg/new.zip", StandardPackage());
    stage.platform.platform.SetKillResult(true);
    const fs::path ini = stage.programDir() / "update.ini";
    UpdateSession session(stage.view, ParseUpdateCommandLine({"4"}), EnvironmentWithSleep(stage, [&](int) {
                              // While the desk goes, "update.ini" becomes something no file can replace.
                              fs::remove(ini);
                              fs::create_directories(ini / "in the way");
                          }));
    session.FormShow();
    stage.Finish(session);
    EXPECT_EQ(ReadFileToString(stage.programDir() / "lingchuan"), "new desk");
    EXPECT_EQ(stage.view.lines.back(), "更新已安装，但未能记入update.ini");
    // rfind with position 0 can only match at the start, so a result of 0 checks that the logged
    // line begins with this text.
    EXPECT_EQ(stage.LogLineStartingWith("Exception:TDownloadThread").rfind(
                  "Exception:TDownloadThread: the update is installed but not recorded: cannot replace " + ini.string(),
                  0),
              0u);
    // Progress reaches 100 and reopen is enabled because the files are in place and the desk was
    // ended; only the record is missing.
    EXPECT_EQ(stage.view.progress, 100);
    EXPECT_TRUE(stage.view.reopenEnabled);
}

}  // namespace
}  // namespace lingchuan
