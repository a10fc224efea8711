#pragma once
// The stage of an update test: fresh program and user folders, the log named
// "update.log", a loopback update server named in "install.ini", a fake
// platform (no process is ever ended: the ones asked for are recorded), a
// fake clock and message pump, the
// maker's signing key with its public key in the program folder, and a
// recording view with a manual window thread.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/fake_clock.h"
#include "core/testing/fake_platform.h"
#include "core/testing/fake_pump.h"
#include "core/testing/local_http_server.h"
#include "core/testing/test_folders.h"
#include "updater/testing/package_signer.h"
#include "updater/testing/recording_view.h"
#include "updater/testing/zip_builder.h"
#include "updater/update_files.h"
#include "updater/update_session.h"

namespace lingchuan::testing {

// The messages of the program folder's "update.log" (time stamp cut off,
// header included); empty when the file does not exist.
std::vector<std::string> UpdateLogMessages(const std::filesystem::path& programDir);

class UpdateStage {
public:
    UpdateStage();
    ~UpdateStage();

    const std::filesystem::path& programDir() const { return folders.programDir(); }
    std::filesystem::path workDir() const { return WorkDir(programDir()); }
    // "127.0.0.1:<port>"
    std::string host() const;

    // Serves `zip` at "/" + path and its signature (by `signer` unless given) at path + ".sig".
    void ServePackage(const std::string& path, const std::string& zip);
    void ServeAnswer(const std::string& answer, int status = 200);
    void WriteInstalledBuild(const std::string& build);

    // The environment of MakeSession's sessions: the manual window thread,
    // the download thread's waits recorded, the desk's starts recorded.
    UpdateEnvironment Environment();
    // A session over the recording view in Environment().
    std::unique_ptr<UpdateSession> MakeSession(std::vector<std::string> args = {});
    // Waits for the version query and reads its answer on the "window
    // thread": the check is done, or the download run has started.
    void Answered(UpdateSession& session);
    // Answered, then waits for the run and applies what it posted to the view.
    void Finish(UpdateSession& session);

    // The messages of "update.log" (time stamp cut off, header included);
    // empty when the file does not exist.
    std::vector<std::string> LogMessages() const;
    bool LogHas(const std::string& message) const;
    // The last message of the log that starts with `prefix`; "" when none.
    std::string LogLineStartingWith(const std::string& prefix) const;

    ScopedTestFolders folders;
    ScopedFakeClock clock;
    ScopedFakePump pump{&clock.clock};
    ScopedFakePlatform platform;
    LocalHttpServer server;
    PackageSigner signer;
    RecordingView view;
    ManualMainThread mainThread;
    std::vector<int> threadSleeps;
    std::vector<std::filesystem::path> started;
};

}  // namespace lingchuan::testing
