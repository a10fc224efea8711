// The built `update` run as the desk starts it ("update 4 1") in a program
// folder laid out as an installation: the stand-in desk "lingchuan" running
// from it, "update", "update.pub", "install.ini" naming an update server on
// 127.0.0.1, "update.ini" and the files the package replaces. A second
// installation's desk runs from another folder. The updater ends processes,
// so every case runs inside a private PID namespace.
//
// Besides single runs: two runs started together, and runs killed (SIGKILL)
// while they stage and while they put files in place, each followed by the
// next run; the folder is then all of one build and "update.ini" says which.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "core/testing/local_http_server.h"
#include "core/testing/temp_dir.h"
#include "core/testing/test_folders.h"
#include "updater/testing/child_process.h"
#include "updater/testing/folder_snapshot.h"
#include "updater/testing/package_signer.h"
#include "updater/testing/private_pid_namespace.h"
#include "updater/testing/raw_zip.h"
#include "updater/testing/update_fixture.h"
#include "updater/testing/zip_builder.h"
#include "updater/update_files.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::BuildZip;
using testing::FolderSnapshot;
using testing::LocalHttpServer;
using testing::PackageIni;
using testing::PackageSigner;
using testing::RawZipEntry;
using testing::ScopedTestFolders;
using testing::SnapshotFolder;
using testing::StartProgram;
using testing::TempDir;
using testing::ZipSpec;

// How long the updater may take for one run; it normally needs about a
// second (it gives the ended desk one second to go).
constexpr auto kRunLimit = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr const char* kOldUpdateTime = "24-01-02 03:04:05";
constexpr const char* kRefusedLine = "Exception:download: another update of this program folder is running";
constexpr const char* kOldIni = "[update]\r\nbuildVersion=6\r\nversion=2.0\r\nupdateTime=24-01-02 03:04:05\r\n";

// Polls until `done` holds or the limit passes. False on time-out.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds poll = kPoll) {
    const auto limit = std::chrono::steady_clock::now() + kRunLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

// The child's end: true with its status once it has ended (it is reaped).
bool Ended(pid_t child, int& status) { return ::waitpid(child, &status, WNOHANG) == child; }

void EndAndReap(pid_t child, int signal = SIGKILL) {
    if (child <= 0) return;
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
}

ino_t InodeOf(const fs::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    ::lstat(file.c_str(), &info);
    return info.st_mode & 07777;
}

std::vector<std::string> StageFolders(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(".update-install-"))
            found.push_back(entry.path().filename().string());
    return found;
}

class UpdateInstallation {
public:
    UpdateInstallation() {
        const fs::path dir = folders.programDir();
        fs::copy_file(LINGCHUAN_UPDATE_PROGRAM, dir / "update");
        fs::permissions(dir / "update", fs::perms(0755));
        // The stand-in desks: a program that waits until it is ended.
        for (const fs::path& folder : {dir, otherInstallation.path()}) {
            fs::copy_file("/bin/sleep", folder / "lingchuan");
            fs::permissions(folder / "lingchuan", fs::perms(0755));
        }
        signer.WritePublicKey(dir / "update.pub");
        WriteTextFile(dir / "install.ini", "[update]\r\nhost=127.0.0.1:" + std::to_string(server.port()) + "\r\n");
        WriteTextFile(dir / "update.ini", kOldIni);
        WriteTextFile(dir / "libordlink.so", "old gateway", 0755);
        WriteTextFile(dir / "readme.txt", "old notes");
        server.Answer("/versionInfo.php", 200, "1,lingchuan,2.1,7,pkg/lingchuan-2.1.zip");
        const std::string package = Package();
        Serve(package, signer.Sign(package));
    }
    ~UpdateInstallation() {
        EndAndReap(desk);
        EndAndReap(otherDesk);
        EndAndReap(updater);
    }

    static std::string Package() {
        return BuildZip({PackageIni(7, "2.1"),
                         {"lingchuan", "new desk", 0100755},
                         {"libordlink.so", "new gateway", 0100755},
                         {"readme.txt", "new notes", 0100644},
                         {"doc/", "", 040755},
                         {"doc/manual.txt", "manual", 0100644}});
    }
    void Serve(const std::string& zip, const std::string& signature) {
        server.Answer("/pkg/lingchuan-2.1.zip", 200, zip);
        server.Answer("/pkg/lingchuan-2.1.zip.sig", 200, signature);
    }
    const fs::path& dir() const { return folders.programDir(); }

    // "update 4 1" as the desk starts it, with the offscreen platform; its
    // standard error goes to `errorFile` when one is given.
    pid_t StartUpdater(const fs::path& errorFile = {}) {
        std::vector<std::string> environment;
        for (const std::string& entry : environ_)
            if (!entry.starts_with("LINGCHUAN_PROGRAM_DIR=") && !entry.starts_with("QT_QPA_PLATFORM=") &&
                !entry.starts_with("XDG_RUNTIME_DIR="))
                environment.push_back(entry);
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        environment.push_back("XDG_RUNTIME_DIR=" + folders.runtimeDir().string());
        return StartProgram(dir() / "update", {"4", "1"}, environment, {.errorFile = errorFile.string()});
    }

    // Starts both desks, runs "update 4 1" until it has installed or refused
    // the package, then closes it.
    void RunUpdate() {
        desk = StartProgram(dir() / "lingchuan", {"300"}, environ_);
        otherDesk = StartProgram(otherInstallation / "lingchuan", {"300"}, environ_);
        ASSERT_GT(desk, 0);
        ASSERT_GT(otherDesk, 0);
        updater = StartUpdater();
        ASSERT_GT(updater, 0);
        int status = 0;
        bool endedByItself = false;
        const bool finished = WaitUntil([&] {
            endedByItself = Ended(updater, status);
            return endedByItself || RunOver();
        });
        if (endedByItself) updater = -1;
        ASSERT_FALSE(endedByItself) << "the updater ended by itself, status " << status;
        ASSERT_TRUE(finished) << "the updater neither installed nor refused the package";
        // The run is over once the build is recorded or the failure logged;
        // the window waits for the trader, who closes it.
        EndAndReap(updater, SIGTERM);
        updater = -1;
    }

    // The run has installed (its stage is gone once "update.ini" holds the
    // new time) or has failed (the reason in the log is its last step).
    // A run kept out by another one's lock does not count.
    bool RunOver() const {
        for (const std::string& message : Log())
            if (message.starts_with("Exception:TDownloadThread") ||
                (message.starts_with("Exception:download") && !message.starts_with(kRefusedLine)))
                return true;
        return ReadIniString(dir() / "update.ini", "update", "updateTime") != kOldUpdateTime &&
               StageFolders(dir()).empty();
    }

    bool LogHas(const std::string& prefix) const {
        for (const std::string& message : Log())
            if (message.starts_with(prefix)) return true;
        return false;
    }
    std::vector<std::string> Log() const { return testing::UpdateLogMessages(dir()); }

    ScopedTestFolders folders;  // the program folder is the installation
    TempDir otherInstallation;
    LocalHttpServer server;
    PackageSigner signer;
    pid_t desk = -1;
    pid_t otherDesk = -1;
    pid_t updater = -1;

private:
    std::vector<std::string> environ_ = testing::CurrentEnvironment();
};

// A desk that was ended has gone by SIGTERM; one that was not still runs.
void ExpectDesk(pid_t desk, bool ended, const char* which) {
    int status = 0;
    if (!ended) {
        EXPECT_FALSE(Ended(desk, status)) << which << " was ended";
        return;
    }
    ASSERT_TRUE(WaitUntil([&] { return Ended(desk, status); })) << which << " runs on";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << which;
}

TEST(UpdateInstallationTest, ASignedPackageReplacesEveryFileWithItsOwnModeAndEndsOnlyThisFoldersDesk) {
    if (!testing::InPrivatePidNamespace()) {
        testing::RerunInPrivatePidNamespace();
        return;
    }
    UpdateInstallation installation;
    const fs::path dir = installation.dir();
    // Open to every local user, set-user-id, set-group-id: none of it may
    // stay on the new files.
    fs::permissions(dir / "lingchuan", fs::perms(0777));
    WriteTextFile(dir / "libordlink.so", "old gateway", FileMode{04755, false});
    WriteTextFile(dir / "readme.txt", "old notes", FileMode{02666, false});
    ASSERT_EQ(ModeOf(dir / "libordlink.so"), 04755u);
    installation.RunUpdate();
    EXPECT_EQ(ReadFileToString(dir / "lingchuan"), "new desk");
    EXPECT_EQ(ReadFileToString(dir / "libordlink.so"), "new gateway");
    EXPECT_EQ(ReadFileToString(dir / "readme.txt"), "new notes");
    EXPECT_EQ(ModeOf(dir / "lingchuan"), 0755u);
    EXPECT_EQ(ModeOf(dir / "libordlink.so"), 0755u);
    EXPECT_EQ(ModeOf(dir / "readme.txt"), 0644u);
    EXPECT_FALSE(fs::exists(dir / "doc")) << "only the package's top-level files are installed";
    EXPECT_FALSE(fs::exists(dir / "package.ini"));
    EXPECT_EQ(ReadFileToString(WorkDir(dir) / "doc" / "manual.txt"), "manual");
    EXPECT_EQ(ReadIniString(dir / "update.ini", "update", "buildVersion"), "7");
    EXPECT_EQ(ReadIniString(dir / "update.ini", "update", "version"), "2.1");
    EXPECT_NE(ReadIniString(dir / "update.ini", "update", "updateTime"), kOldUpdateTime);
    EXPECT_TRUE(StageFolders(dir).empty());
    EXPECT_TRUE(installation.Log().empty()) << ::testing::PrintToString(installation.Log());
    ExpectDesk(installation.desk, true, "the desk of this program folder");
    ExpectDesk(installation.otherDesk, false, "the desk of another installation");
    EXPECT_EQ(installation.server.requests(),
              (std::vector<std::string>{"/versionInfo.php?clientType=4&status=1&buildVersion=6",
                                        "/pkg/lingchuan-2.1.zip", "/pkg/lingchuan-2.1.zip.sig"}));
}

TEST(UpdateInstallationTest, ARefusedPackageLeavesTheFolderByteForByteAndEndsNothing) {
    if (!testing::InPrivatePidNamespace()) {
        testing::RerunInPrivatePidNamespace();
        return;
    }
    const struct {
        const char* name;
        std::function<void(UpdateInstallation&)> arrange;
        std::string logged;  // how the reason in the log begins
    } cases[] = {
        {"tampered package",
         [](UpdateInstallation& i) {
             std::string zip = UpdateInstallation::Package();
             zip[zip.size() / 2] = static_cast<char>(zip[zip.size() / 2] ^ 0x01);
             i.Serve(zip, i.signer.Sign(UpdateInstallation::Package()));
         },
         "Exception:TDownloadThread: the package's signature does not match"},
        {"a file that cannot be replaced",
         [](UpdateInstallation& i) {
             fs::remove(i.dir() / "readme.txt");
             fs::create_directories(i.dir() / "readme.txt");
             WriteTextFile(i.dir() / "readme.txt" / "notes", "the trader's own");
         },
         "Exception:TDownloadThread: cannot replace "},
        {"a genuine package served as another build",
         [](UpdateInstallation& i) {
             i.server.Answer("/versionInfo.php", 200, "1,lingchuan,2.1,2147483647,pkg/lingchuan-2.1.zip");
         },
         "Exception:TDownloadThread: the package is build 7, not build 2147483647 as the server announced"},
        {"an older genuine package served as newer",
         [](UpdateInstallation& i) {
             const std::string older = BuildZip({PackageIni(5, "1.9"),
                                                 {"lingchuan", "older desk", 0100755},
                                                 {"libordlink.so", "older gateway", 0100755}});
             i.Serve(older, i.signer.Sign(older));
             i.server.Answer("/versionInfo.php", 200, "1,lingchuan,2.2,8,pkg/lingchuan-2.1.zip");
         },
         "Exception:TDownloadThread: the package is build 5, not build 8 as the server announced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateInstallation installation;
        c.arrange(installation);
        const FolderSnapshot before = SnapshotFolder(installation.dir());
        installation.RunUpdate();
        // The run leaves its work folder, its log and the lock file; nothing else changes.
        EXPECT_EQ(SnapshotFolder(installation.dir(), {"update.d", "update.log", "update.lock"}), before);
        EXPECT_TRUE(installation.LogHas(c.logged)) << ::testing::PrintToString(installation.Log());
        ExpectDesk(installation.desk, false, "the desk of this program folder");
        ExpectDesk(installation.otherDesk, false, "the desk of another installation");
    }
}

// Signed packages that the built updater refuses whole, before it ends the
// desk: one that would unpack to a GiB (about a MiB of zeros in the
// archive), one that names a file again as "./readme.txt", one with a
// control character in a name below a folder. The log names the entry
// (escaped: no log line holds a control character) and nothing of the
// package stays unpacked in the work folder.
TEST(UpdateInstallationTest, APackageThatUnpacksTooMuchOrNamesAFileBadlyIsRefusedWhole) {
    if (!testing::InPrivatePidNamespace()) {
        testing::RerunInPrivatePidNamespace();
        return;
    }
    const RawZipEntry version("package.ini", PackageIni(7, "2.1").content);
    const RawZipEntry desk("lingchuan", "new desk", 0, 0100755);
    const RawZipEntry notes("readme.txt", "new notes");
    const struct {
        const char* name;
        std::vector<RawZipEntry> entries;
        std::string logged;
    } cases[] = {
        {"a GiB of zeros",
         {version, desk, notes, RawZipEntry("zeros.bin", "", 1ull << 30)},
         "the archive's entry \"zeros.bin\" would unpack to 1073741824 bytes, more than 256 MiB"},
        {"\"./\" names a file again",
         {version, desk, notes, RawZipEntry("./readme.txt", "other notes")},
         "the archive's entry \"./readme.txt\" names the same file as the archive's entry \"readme.txt\""},
        {"a control character below a folder",
         {version, desk, notes, RawZipEntry("doc/", "", 0, 040755), RawZipEntry("doc/bad\x1bname", "x")},
         "the archive's entry \"doc/bad\\x1bname\" holds a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateInstallation installation;
        const std::string zip = testing::WriteRawZip(c.entries);
        installation.Serve(zip, installation.signer.Sign(zip));
        const FolderSnapshot before = SnapshotFolder(installation.dir());
        installation.RunUpdate();
        // Before the snapshot, which would read a GiB that got in.
        ASSERT_FALSE(fs::exists(installation.dir() / "zeros.bin")) << "installed";
        EXPECT_EQ(SnapshotFolder(installation.dir(), {"update.d", "update.log", "update.lock"}), before);
        const std::vector<std::string> log = installation.Log();
        EXPECT_TRUE(installation.LogHas("Exception:TDownloadThread: " + c.logged)) << ::testing::PrintToString(log);
        for (const std::string& message : log) EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
        std::vector<std::string> work;
        for (const auto& entry : fs::recursive_directory_iterator(WorkDir(installation.dir())))
            work.push_back(entry.path().filename().string());
        EXPECT_EQ(work, (std::vector<std::string>{"lingchuan-2.1.zip"})) << "nothing of the package stays unpacked";
        ExpectDesk(installation.desk, false, "the desk of this program folder");
        ExpectDesk(installation.otherDesk, false, "the desk of another installation");
    }
}

// The answer as a maker writes it with `echo`, a line break at its end:
// the built updater installs the package, and nothing is logged.
TEST(UpdateInstallationTest, AnAnswerWrittenWithEchoInstalls) {
    if (!testing::InPrivatePidNamespace()) {
        testing::RerunInPrivatePidNamespace();
        return;
    }
    UpdateInstallation installation;
    installation.server.Answer("/versionInfo.php", 200, "1,lingchuan,2.1,7,pkg/lingchuan-2.1.zip\n");
    installation.RunUpdate();
    EXPECT_EQ(ReadFileToString(installation.dir() / "lingchuan"), "new desk");
    EXPECT_EQ(ReadFileToString(installation.dir() / "readme.txt"), "new notes");
    EXPECT_EQ(ReadIniString(installation.dir() / "update.ini", "update", "buildVersion"), "7");
    EXPECT_TRUE(installation.Log().empty()) << ::testing::PrintToString(installation.Log());
    ExpectDesk(installation.desk, true, "the desk of this program folder");
    EXPECT_EQ(installation.server.requests(),
              (std::vector<std::string>{"/versionInfo.php?clientType=4&status=1&buildVersion=6",
                                        "/pkg/lingchuan-2.1.zip", "/pkg/lingchuan-2.1.zip.sig"}));
}

// A release of many files, to give a run that installs it time to be caught
// in the middle: old and new contents begin with the build's word.
constexpr int kManyFiles = 120;

std::string ManyName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "lib%03d.so", i);
    return name;
}

void WriteOldRelease(const fs::path& dir) {
    for (int i = 0; i < kManyFiles; ++i) WriteTextFile(dir / ManyName(i), "old " + ManyName(i), 0755);
    WriteTextFile(dir / "update.ini", kOldIni);
}

std::string NewRelease() {
    std::vector<ZipSpec> entries = {PackageIni(7, "2.1")};
    for (int i = 0; i < kManyFiles; ++i)
        entries.emplace_back(ManyName(i), "new " + ManyName(i) + std::string(4096, 'n'), 0100755);
    return BuildZip(entries);
}

// "old" or "new" when every file and "update.ini" are of one build, else
// what is mixed.
std::string FolderBuild(const fs::path& dir) {
    int oldFiles = 0;
    int newFiles = 0;
    for (int i = 0; i < kManyFiles; ++i) {
        const std::string content = ReadFileToString(dir / ManyName(i));
        oldFiles += content.starts_with("old ") ? 1 : 0;
        newFiles += content.starts_with("new ") ? 1 : 0;
    }
    const std::string build = ReadIniString(dir / "update.ini", "update", "buildVersion");
    if (oldFiles == kManyFiles && build == "6") return "old";
    if (newFiles == kManyFiles && build == "7") return "new";
    return "mixed: " + std::to_string(oldFiles) + " old, " + std::to_string(newFiles) + " new files, build " + build;
}

// Two runs started together, again and again with small gaps between them:
// one takes the folder's lock and installs, the other says "更新失败" and
// changes nothing. The folder is never mixed and "update.ini" always true.
TEST(UpdateInstallationTest, TwoRunsStartedTogetherNeverMixTheFolder) {
    if (!testing::InPrivatePidNamespace()) {
        testing::RerunInPrivatePidNamespace();
        return;
    }
    UpdateInstallation installation;
    const std::string release = NewRelease();
    installation.Serve(release, installation.signer.Sign(release));
    std::mt19937 random(20240308);
    std::uniform_int_distribution<int> gapMs(0, 150);
    constexpr int kRounds = 16;
    constexpr const char* kRefusal = "update: another update of this program folder is running";
    TempDir outputs;
    for (int round = 0; round < kRounds; ++round) {
        const int gap = gapMs(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", the second run " + std::to_string(gap) + " ms later");
        WriteOldRelease(installation.dir());
        fs::remove(installation.dir() / "update.log");
        const fs::path errors[2] = {outputs / "first", outputs / "second"};
        const pid_t first = installation.StartUpdater(errors[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(gap));
        const pid_t second = installation.StartUpdater(errors[1]);
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        // Both have spoken: one installed (or failed, with its reason in the
        // log); the other was refused the lock, which it says on standard
        // error, as the log is the first one's.
        const auto refused = [&](const fs::path& file) {
            return fs::exists(file) && ReadFileToString(file).find(kRefusal) != std::string::npos;
        };
        const bool done =
            WaitUntil([&] { return (refused(errors[0]) || refused(errors[1])) && installation.RunOver(); });
        EndAndReap(first, SIGTERM);
        EndAndReap(second, SIGTERM);
        ASSERT_TRUE(done) << ::testing::PrintToString(installation.Log());
        EXPECT_NE(refused(errors[0]), refused(errors[1])) << "exactly one run is refused";
        EXPECT_EQ(FolderBuild(installation.dir()), "new") << ::testing::PrintToString(installation.Log());
        EXPECT_TRUE(StageFolders(installation.dir()).empty());
    }
}

// The updater killed at random moments while it stages and while it puts
// files in place; then the next run (the server has nothing newer) settles
// what it finds. The folder is all old or all new, "update.ini" says which,
// and no stage folder is left.
TEST(UpdateInstallationTest, AnUpdaterKilledWhileItInstallsIsSettledByTheNextRun) {
    if (!testing::InPrivatePidNamespace()) {
        testing::RerunInPrivatePidNamespace();
        return;
    }
    UpdateInstallation installation;
    const fs::path dir = installation.dir();
    const std::string release = NewRelease();
    installation.Serve(release, installation.signer.Sign(release));
    const std::string newer = "1,lingchuan,2.1,7,pkg/lingchuan-2.1.zip";
    std::mt19937 random(20240309);
    // Half the kills land while the files are staged, half once the first
    // file has been put in place.
    std::uniform_int_distribution<int> stagingUs(0, 60000);
    std::uniform_int_distribution<int> renamingUs(0, 300);
    constexpr int kKills = 24;
    std::map<std::string, int> outcomes;
    int killedWhileInstalling = 0;
    int leftMixed = 0;  // kills that left old and new files side by side
    for (int kill = 0; kill < kKills; ++kill) {
        const bool inRenames = kill % 2 == 1;
        const int delayUs = inRenames ? renamingUs(random) : stagingUs(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + (inRenames ? " while renaming" : " while staging") + " after " +
                     std::to_string(delayUs) + " us");
        WriteOldRelease(dir);
        const ino_t oldFirst = InodeOf(dir / ManyName(0));
        installation.server.Answer("/versionInfo.php", 200, newer);
        const pid_t run = installation.StartUpdater();
        ASSERT_GT(run, 0);
        // Watch the folder closely: the stage appears, then its mark (one
        // look at a known name, so the kill follows the mark within microseconds).
        std::string stage;
        bool reached = WaitUntil(
            [&] {
                const std::vector<std::string> stages = StageFolders(dir);
                if (!stages.empty()) stage = stages.front();
                return !stage.empty() || ReadIniString(dir / "update.ini", "update", "buildVersion") == "7";
            },
            std::chrono::milliseconds(0));
        if (reached && inRenames && !stage.empty()) {
            // The files go in name order: once the first is in place, the
            // others follow within a millisecond.
            const fs::path first = dir / ManyName(0);
            reached = WaitUntil([&] { return InodeOf(first) != oldFirst || !fs::exists(dir / stage); },
                                std::chrono::milliseconds(0));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        EndAndReap(run, SIGKILL);
        ASSERT_TRUE(reached);
        const std::vector<std::string> left = StageFolders(dir);
        if (!left.empty() && fs::exists(dir / left.front() / "files.installing")) ++killedWhileInstalling;
        if (FolderBuild(dir).starts_with("mixed")) ++leftMixed;

        // The next run: nothing newer on the server.
        installation.server.Answer("/versionInfo.php", 200, "0");
        const std::size_t asked = installation.server.requests().size();
        const pid_t next = installation.StartUpdater();
        const bool settled = WaitUntil([&] { return installation.server.requests().size() > asked; });
        EndAndReap(next, SIGTERM);
        ASSERT_TRUE(settled) << ::testing::PrintToString(installation.Log());
        const std::string build = FolderBuild(dir);
        EXPECT_TRUE(build == "old" || build == "new") << build;
        EXPECT_TRUE(StageFolders(dir).empty()) << ::testing::PrintToString(StageFolders(dir));
        ++outcomes[build];
    }
    std::fprintf(stderr,
                 "kills: %d, %d of them after the stage was marked installing, %d leaving the folder mixed; "
                 "settled %d old, %d new\n",
                 kKills, killedWhileInstalling, leftMixed, outcomes["old"], outcomes["new"]);
    EXPECT_GT(leftMixed, 0) << "no kill came while files were put in place";
}

}  // namespace
}  // namespace lingchuan
