/*
 * Carries out the desk's update check. ReadUpdateAnswer turns the server's text into a finding,
 * and QueryForUpdate turns every failure into error text. DeskUpdateCheck runs QueryForUpdate on
 * one worker thread at a time. The worker posts the result to the main thread, where Answered
 * decides what to show; OfferUpdate then starts the updater if the trader agrees. A weak reference
 * to alive_ drops any posted work that runs after the check is destroyed.
 */
#include "core/session/update_check.h"

#include <exception>

#include "core/files/install_settings.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/files/version_answer.h"
#include "core/files/version_query.h"
#include "core/ports/desk_ports.h"
#include "core/ports/http_client.h"
#include "core/ports/program_starter.h"
#include "core/ports/prompter.h"

namespace lingchuan {

UpdateFinding ReadUpdateAnswer(std::string_view answer, int installedBuild) {
    // Only the exactly empty text means no answer; "\n" goes to ParseVersionAnswer and throws
    // there.
    if (answer.empty()) return UpdateFinding::kNoAnswer;
    return ParseVersionAnswer(answer, installedBuild).newer ? UpdateFinding::kNewer : UpdateFinding::kUpToDate;
}

UpdateQueryResult QueryForUpdate(const std::string& host) {
    UpdateQueryResult result;
    try {
        const int build = InstalledBuild();
        // The build is read before the query because the URL carries it; a bad update.ini throws
        // before any request is sent.
        const std::string answer = HttpGetText(VersionQueryUrl(host, kDeskClientType, kDeskUpdateStatus, build));
        result.finding = ReadUpdateAnswer(answer, build);
    } catch (const std::exception& failure) {
        result.error = failure.what();
    } catch (...) {
        result.error = "unknown failure";
    }
    return result;
}

DeskUpdateCheck::DeskUpdateCheck(Prompter& prompter, MainThreadPoster& poster, ProgramStarter& starter,
                                 std::function<std::string()> host)
    : prompter_(prompter), poster_(poster), starter_(starter), host_(std::move(host)) {
    // An empty function falls back to the installation's host, so every check has a host to call.
    if (!host_) host_ = UpdateServerHost;
}

// Joining here keeps the worker from outliving the members it uses; its posted finding is dropped
// by the alive_ test.
DeskUpdateCheck::~DeskUpdateCheck() { WaitForQuery(); }

void DeskUpdateCheck::WaitForQuery() {
    if (worker_.joinable()) worker_.join();
}

void DeskUpdateCheck::StartAtStartUp() {
    if (!busy_) StartQuery();
}

void DeskUpdateCheck::CheckFromMenu() {
    report_ = true;
    if (!busy_) StartQuery();
}

void DeskUpdateCheck::StartQuery() {
    // The previous worker has handed its finding over: it is ending or gone.
    WaitForQuery();
    busy_ = true;
    // host_() runs here on the calling thread through the init-capture, not on the worker.
    worker_ = std::thread([this, host = host_(), alive = std::weak_ptr<int>(alive_)] {
        const UpdateQueryResult result = QueryForUpdate(host);
        // The result is copied into the posted task because the worker ends before the task runs.
        poster_.Post([this, alive, result] {
            if (!alive.expired()) Answered(result);
        });
    });
}

void DeskUpdateCheck::Answered(const UpdateQueryResult& result) {
    busy_ = false;
    // report_ is read and cleared together, so a menu request made during a start-up query is
    // honoured once, and the next start-up check is silent again.
    const bool report = report_;
    report_ = false;
    if (!result.error.empty()) {
        // The trader learns that the check failed; the log says why.
        WriteLog("checkUpdate: " + result.error);
        if (report) prompter_.ShowMessage(kUpdateFailedText, {});
        return;
    }
    switch (result.finding) {
        // An empty answer is reported as a failure but not logged, because there is no error text.
        case UpdateFinding::kNoAnswer:
            if (report) prompter_.ShowMessage(kUpdateFailedText, {});
            return;
        case UpdateFinding::kUpToDate:
            if (report) prompter_.ShowMessage(kUpToDateText, {});
            return;
        case UpdateFinding::kNewer:
            OfferUpdate();
            return;
    }
}

void DeskUpdateCheck::OfferUpdate() {
    // The answer can come after the check is gone, so the callback tests alive before touching
    // starter_.
    prompter_.Confirm(kUpdateQuestion, kUpdateCaption, [this, alive = std::weak_ptr<int>(alive_)](bool ok) {
        if (!ok || alive.expired()) return;
        // The updater ends the desk itself before it installs; until then
        // the desk runs on.
        const std::filesystem::path program = ProgramDir() / kUpdaterProgramName;
        if (!starter_.Start(program, {kDeskClientType, kDeskUpdateStatus}))
            WriteLog("checkUpdate: cannot start " + program.string());
    });
}

}  // namespace lingchuan
