#pragma once
// The update run without a window: the bodies of the update window's
// handlers. The window forwards its show event and its two buttons here and
// implements the UpdateView that this class drives.
//
//   waiting      "下载更新" enabled, progress 0
//   checking     the folder's update lock taken, an install cut off earlier
//                finished or undone, the server asked (on a thread of its
//                own: the window answers a close at once); the desk runs on
//   downloading  TDownloadThread fetches, checks, unpacks, ends the desk of
//                this program folder and installs
//   done         progress 100, "更新完成！"; "重新打开" enabled when this run
//                ended the desk
//   failed       "更新失败" (the lock is held by another run, or the run
//                failed); the log says why
//
// Closing the window cancels a run that has not yet ended the desk, the
// version query included; the program folder is then as it was.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/files/update_lock.h"
#include "updater/download_thread.h"
#include "updater/package/unzip_to_dir.h"
#include "updater/queued_view.h"
#include "updater/run_control.h"
#include "updater/update_command_line.h"
#include "updater/update_view.h"

namespace lingchuan {

// Shown under "更新失败" when a run cannot start.
inline constexpr const char* kAnotherUpdateLine = "另一个更新程序正在更新本文件夹，本次未做任何更改";
inline constexpr const char* kCannotLockLine = "无法锁定本文件夹以进行更新，本次未做任何更改";
inline constexpr const char* kCutOffLine = "上次中断的更新既无法完成也无法撤销，详见update.log";

struct UpdateEnvironment {
    // Runs a callable on the window's thread (queued, in order).
    MainThreadPost post;
    // The download thread's plain wait; a real sleep when empty.
    ThreadSleep sleep;
    // The downloads' stall limit: fewer than `stallBytes` in `stallMs` ends them.
    int stallMs = kDownloadStallMs;
    std::size_t stallBytes = kDownloadStallBytes;
    // The version query's read time-out.
    int queryTimeoutMs = kUpdaterHttpReadTimeoutMs;
    // What the package may unpack to.
    UnpackLimits unpackLimits;
    // Starts a program file without a shell; true when it started.
    std::function<bool(const std::filesystem::path&)> startProgram;
};

class UpdateSession {
public:
    UpdateSession(UpdateView& view, UpdateCommandLine commandLine, UpdateEnvironment environment);
    // Cancels a run as Cancel does and waits for it.
    ~UpdateSession();
    UpdateSession(const UpdateSession&) = delete;
    UpdateSession& operator=(const UpdateSession&) = delete;

    // The window was shown: a non-empty argument 1 starts the run.
    void FormShow();
    // "下载更新": disables the button for good and takes the program
    // folder's update lock, held until the session goes (another run holds
    // it: "更新失败" and kAnotherUpdateLine, the reason in the log and on
    // standard error, nothing changed); finishes or
    // undoes an install that was cut off; empties the work folder of files
    // and checks for an update.
    void btn_okClick();
    // Sends the version query on a thread of its own, so that the window
    // answers a close at once; the answer is read on the window's thread
    // (through `post`) and, for a newer build, starts the download run. A
    // failure logs "Exception:download: " and the reason; nothing is ended.
    // A close while the query is out ends it; its answer is then dropped and
    // nothing is changed. Sends one query per session.
    void CheckForUpdate();
    // "重新打开": starts the desk from the program folder. The window closes
    // afterwards in every case.
    void btn_reopenClick();

    // The window closes: the version query, or a download run that has not
    // yet ended the desk, stops and leaves the program folder as it was; a
    // run that has ended the desk goes on to its end (a moment: no download
    // is left). The window may close at once. True when the program folder
    // stays as it was.
    bool Cancel();
    // Waits until the version query has handed its answer to the window's
    // thread (tests; the answer is read once that thread runs it).
    void WaitForQuery();
    // Waits for the version query and for the download run, if one was
    // started (tests, closing).
    void WaitForRun();
    bool downloadStarted() const { return download_ != nullptr; }

private:
    void Refuse(const std::string& why, const char* shown);
    // On the window's thread: the query's answer ("" when it failed).
    void Answered(const std::string& answerBytes, const std::string& host, int installedBuild);

    UpdateView& view_;
    UpdateCommandLine commandLine_;
    UpdateEnvironment environment_;
    QueuedView queuedView_;
    bool runStarted_ = false;
    std::optional<UpdateLock> lock_;
    RunControl control_;
    std::thread query_;
    std::unique_ptr<TDownloadThread> download_;
    // Answers posted by the query hold this weakly: one that arrives after
    // the session is gone is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lingchuan
