#pragma once
// The desk's update check: it asks the update server whether a build newer
// than the installed one exists and, when one does and the trader agrees,
// starts the updater `update` of the program folder with the client type
// "4" and the status "1", and keeps running (the updater ends this desk
// only once it has a checked package to install).
//
// Two checks: the menu "检查更新", which reports every outcome, and the
// check at start-up (TCheckThread), which says something only when a newer
// build exists. Both send the query on a worker thread, so the window, the
// monitoring pass and the hot keys go on meanwhile (up to the read time-out
// of 5 s); the worker hands its finding to the main thread, which alone
// shows boxes and starts the updater.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace lingchuan {

class MainThreadPoster;
class ProgramStarter;
class Prompter;

inline constexpr const char* kUpdateFailedText = "检查软件更新失败！";
inline constexpr const char* kUpToDateText = "软件已经是最新版本，不需要更新！";
inline constexpr const char* kUpdateQuestion = "软件有新的更新内容，是否立即更新?";
inline constexpr const char* kUpdateCaption = "更新提示";
// What the desk tells the server and the updater it starts.
inline constexpr const char* kDeskClientType = "4";
inline constexpr const char* kDeskUpdateStatus = "1";
// The updater in the program folder.
inline constexpr const char* kUpdaterProgramName = "update";

enum class UpdateFinding {
    kNoAnswer,  // the server could not be asked (HttpGetText gave "")
    kUpToDate,  // "0", or field 3 not newer than the installed build
    kNewer,     // field 3 is newer
};

// Reads the server's answer against the installed build as the updater
// does (ParseVersionAnswer), so the desk offers exactly the updates that the
// updater takes. Raises what ParseVersionAnswer raises for an answer other
// than "": too few fields, a field 3 that is no integer, a newer build
// without a package path.
UpdateFinding ReadUpdateAnswer(std::string_view answer, int installedBuild);

struct UpdateQueryResult {
    UpdateFinding finding = UpdateFinding::kNoAnswer;
    std::string error;  // why the check failed; empty when it did not
};

// The query of both checks: the installed build ("update.ini"), the version
// query to `host`, and its answer read. Never throws: a failure (a
// "buildVersion" or an answer that cannot be read) comes back as its text,
// which the check logs ("checkUpdate: " + text); the menu then shows
// "检查软件更新失败！".
UpdateQueryResult QueryForUpdate(const std::string& host);

class DeskUpdateCheck {
public:
    // None is owned; all must outlive the check. `host` gives the update
    // server's host at each check (the installation setting by default).
    DeskUpdateCheck(Prompter& prompter, MainThreadPoster& poster, ProgramStarter& starter,
                    std::function<std::string()> host = {});
    // Waits for a query that is still out; its finding is dropped.
    ~DeskUpdateCheck();
    DeskUpdateCheck(const DeskUpdateCheck&) = delete;
    DeskUpdateCheck& operator=(const DeskUpdateCheck&) = delete;

    // The check at start-up: silent unless a newer build exists.
    void StartAtStartUp();
    // The menu "检查更新": reports every outcome. Asked while a query is
    // out, it takes that query's finding and reports it.
    void CheckFromMenu();

    // A query is out (main thread).
    bool Busy() const { return busy_; }
    // Waits until the worker has handed its finding over (for tests; the
    // finding still arrives through the poster).
    void WaitForQuery();

private:
    void StartQuery();
    void Answered(const UpdateQueryResult& result);
    void OfferUpdate();

    Prompter& prompter_;
    MainThreadPoster& poster_;
    ProgramStarter& starter_;
    std::function<std::string()> host_;
    std::thread worker_;
    bool busy_ = false;
    bool report_ = false;  // the menu asked: every outcome is reported
    // Posted findings hold this weakly: one that arrives after the check is
    // gone is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lingchuan
