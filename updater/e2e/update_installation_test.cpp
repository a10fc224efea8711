// The built `update` run as the desk starts it ("update 4 1") in a program
// folder laid out as an installation: the stand-in desk "lingchuan" running
// from it, "update", "update.pub", "install.ini" naming an update server on
// 127.0.0.1, "update.ini" and the files the package replaces. A second
// installation's desk runs from another folder. The updater ends processes,
// so every case runs inside a private PID namespace.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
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
#include "updater/testing/update_fixture.h"
#include "updater/testing/zip_builder.h"
#include "updater/update_files.h"

namespace lingchuan {
namespace {

namespace fs = std::filesystem;
using testing::BuildZip;
using testing::FolderSnapshot;
using testing::LocalHttpServer;
using testing::PackageSigner;
using testing::ScopedTestFolders;
using testing::StartProgram;
using testing::SnapshotFolder;
using testing::TempDir;

// How long the updater may take for one run; it normally needs about a
// second (it gives the ended desk one second to go).
constexpr auto kRunLimit = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr const char* kOldUpdateTime = "24-01-02 03:04:05";

// Polls until `done` holds or the limit passes. False on time-out.
bool WaitUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + kRunLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// The child's end: true with its status once it has ended (it is reaped).
bool Ended(pid_t child, int& status) { return ::waitpid(child, &status, WNOHANG) == child; }

void EndAndReap(pid_t child) {
    if (child <= 0) return;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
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
        WriteTextFile(dir / "update.ini",
                      std::string("[update]\r\nbuildVersion=6\r\nversion=2.0\r\nupdateTime=") + kOldUpdateTime + "\r\n");
        WriteTextFile(dir / "libordlink.so", "old gateway", 0755);
        WriteTextFile(dir / "readme.txt", "old notes");
        server.Answer("/versionInfo.php", 200, "1,lingchuan,2.1,7,pkg/lingchuan-2.1.zip");
        Serve(Package(), signer.Sign(Package()));
    }
    ~UpdateInstallation() {
        EndAndReap(desk);
        EndAndReap(otherDesk);
        EndAndReap(updater);
    }

    static std::string Package() {
        return BuildZip({{"lingchuan", "new desk", 0100755},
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

    // Starts both desks, runs "update 4 1" until it has installed or refused
    // the package, then closes it.
    void RunUpdate() {
        desk = StartProgram(dir() / "lingchuan", {"300"}, environ_);
        otherDesk = StartProgram(otherInstallation / "lingchuan", {"300"}, environ_);
        ASSERT_GT(desk, 0);
        ASSERT_GT(otherDesk, 0);
        std::vector<std::string> environment;
        for (const std::string& entry : environ_)
            if (!entry.starts_with("LINGCHUAN_PROGRAM_DIR=") && !entry.starts_with("QT_QPA_PLATFORM=") &&
                !entry.starts_with("XDG_RUNTIME_DIR="))
                environment.push_back(entry);
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        environment.push_back("XDG_RUNTIME_DIR=" + folders.runtimeDir().string());
        updater = StartProgram(dir() / "update", {"4", "1"}, environment);
        ASSERT_GT(updater, 0);
        int status = 0;
        bool endedByItself = false;
        // "updateTime" is the last thing a run that installs writes, the
        // reason in the log the last thing a failed run does.
        const bool finished = WaitUntil([&] {
            endedByItself = Ended(updater, status);
            return endedByItself || LogHas("Exception:TDownloadThread") || LogHas("Exception:download") ||
                   ReadIniString(dir() / "update.ini", "update", "updateTime") != kOldUpdateTime;
        });
        if (endedByItself) updater = -1;
        ASSERT_FALSE(endedByItself) << "the updater ended by itself, status " << status;
        ASSERT_TRUE(finished) << "the updater neither installed nor refused the package";
        // The run is over once the build is recorded or the failure logged;
        // the window waits for the trader, who closes it.
        ::kill(updater, SIGTERM);
        ::waitpid(updater, &status, 0);
        updater = -1;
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

TEST(UpdateInstallationTest, ASignedPackageReplacesEveryFileAndEndsOnlyThisFoldersDesk) {
    if (!testing::InPrivatePidNamespace()) {
        testing::RerunInPrivatePidNamespace();
        return;
    }
    UpdateInstallation installation;
    installation.RunUpdate();
    const fs::path dir = installation.dir();
    EXPECT_EQ(ReadFileToString(dir / "lingchuan"), "new desk");
    EXPECT_EQ(ReadFileToString(dir / "libordlink.so"), "new gateway");
    EXPECT_EQ(ReadFileToString(dir / "readme.txt"), "new notes");
    EXPECT_EQ(fs::status(dir / "lingchuan").permissions(), fs::perms(0755));
    EXPECT_FALSE(fs::exists(dir / "doc")) << "only the package's top-level files are installed";
    EXPECT_EQ(ReadFileToString(WorkDir(dir) / "doc" / "manual.txt"), "manual");
    EXPECT_EQ(ReadIniString(dir / "update.ini", "update", "buildVersion"), "7");
    EXPECT_EQ(ReadIniString(dir / "update.ini", "update", "version"), "2.1");
    EXPECT_NE(ReadIniString(dir / "update.ini", "update", "updateTime"), kOldUpdateTime);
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateInstallation installation;
        c.arrange(installation);
        const FolderSnapshot before = SnapshotFolder(installation.dir());
        installation.RunUpdate();
        // The run leaves its work folder and its log; nothing else changes.
        EXPECT_EQ(SnapshotFolder(installation.dir(), {"update.d", "update.log"}), before);
        EXPECT_TRUE(installation.LogHas(c.logged)) << ::testing::PrintToString(installation.Log());
        ExpectDesk(installation.desk, false, "the desk of this program folder");
        ExpectDesk(installation.otherDesk, false, "the desk of another installation");
    }
}

}  // namespace
}  // namespace lingchuan
