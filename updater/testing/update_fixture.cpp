/*
 * Builds the stage for updater tests. The constructor names the log, sets the fake clock, writes
 * install.ini pointing at the loopback server and stores the signer's public key as update.pub.
 * Packages and version answers are served through that server. Sessions get an environment whose
 * posts queue on the manual main thread and whose sleeps and program starts are only recorded.
 * Answered and Finish drive a session by waiting on it and then draining the queue on the test's
 * thread.
 */
#include "updater/testing/update_fixture.h"

#include <mutex>

#include "core/files/file_io.h"
#include "core/files/logger.h"

namespace lingchuan::testing {
namespace {
// Guards threadSleeps, which the session's download thread appends to through the sleep hook.
std::mutex g_sleepMutex;
}

UpdateStage::UpdateStage() {
    SetLogFileName("update.log");
    clock.clock.Set(2024, 3, 8, 16, 5, 9);
    // Members such as server and signer are built before this body runs, so the port and the key
    // are ready here.
    WriteTextFile(programDir() / "install.ini", "[update]\r\nhost=" + host() + "\r\n");
    signer.WritePublicKey(programDir() / "update.pub");
}

UpdateStage::~UpdateStage() = default;

std::string UpdateStage::host() const { return "127.0.0.1:" + std::to_string(server.port()); }

void UpdateStage::ServePackage(const std::string& path, const std::string& zip) {
    server.Answer("/" + path, 200, zip);
    // The signature covers exactly the archive bytes served and sits at the same path with ".sig"
    // appended.
    server.Answer("/" + path + ".sig", 200, signer.Sign(zip));
}

void UpdateStage::ServeAnswer(const std::string& answer, int status) {
    server.Answer("/versionInfo.php", status, answer);
}

void UpdateStage::WriteInstalledBuild(const std::string& build) {
    WriteTextFile(programDir() / "update.ini", "[update]\r\nbuildVersion=" + build + "\r\nversion=1.0\r\n");
}

UpdateEnvironment UpdateStage::Environment() {
    UpdateEnvironment environment;
    environment.post = mainThread.poster();
    environment.sleep = [this](int ms) {
        std::lock_guard lock(g_sleepMutex);
        threadSleeps.push_back(ms);
    };
    // Nothing is started: the path is recorded and success is reported.
    environment.startProgram = [this](const std::filesystem::path& program) {
        started.push_back(program);
        return true;
    };
    return environment;
}

std::unique_ptr<UpdateSession> UpdateStage::MakeSession(std::vector<std::string> args) {
    return std::make_unique<UpdateSession>(view, ParseUpdateCommandLine(args), Environment());
}

void UpdateStage::Answered(UpdateSession& session) {
    session.WaitForQuery();
    // Draining after the wait applies whatever the query posted, on the test's thread.
    mainThread.Drain();
}

void UpdateStage::Finish(UpdateSession& session) {
    Answered(session);
    // This second drain applies what the download run posted after the query's results.
    session.WaitForRun();
    mainThread.Drain();
}

std::vector<std::string> UpdateLogMessages(const std::filesystem::path& programDir) {
    std::vector<std::string> messages;
    const auto file = programDir / "update.log";
    if (!std::filesystem::exists(file)) return messages;
    // The first 9 characters of a line are cut off as its time stamp; a line of 9 characters or
    // fewer is kept whole.
    for (const std::string& line : ReadLogLines(file)) messages.push_back(line.size() > 9 ? line.substr(9) : line);
    return messages;
}

std::vector<std::string> UpdateStage::LogMessages() const { return UpdateLogMessages(programDir()); }

bool UpdateStage::LogHas(const std::string& message) const {
    for (const std::string& line : LogMessages())
        if (line == message) return true;
    return false;
}

std::string UpdateStage::LogLineStartingWith(const std::string& prefix) const {
    std::string found;
    // found keeps being overwritten, so the last matching message wins.
    for (const std::string& line : LogMessages())
        if (line.starts_with(prefix)) found = line;
    return found;
}

}  // namespace lingchuan::testing
