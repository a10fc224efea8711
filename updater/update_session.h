#pragma once
// The update run without a window: the bodies of the update window's
// handlers. The window forwards its show event and its two buttons here and
// implements the UpdateView that this class drives.
//
//   waiting      "下载更新" enabled, progress 0
//   checking     the server asked (on the window's thread); the desk runs on
//   downloading  TDownloadThread fetches, checks, unpacks, ends the desk of
//                this program folder and installs
//   done         progress 100, "更新完成！", "重新打开" enabled
//   failed       both buttons disabled; the log says why
#include <filesystem>
#include <functional>
#include <memory>

#include "updater/download_thread.h"
#include "updater/queued_view.h"
#include "updater/update_command_line.h"
#include "updater/update_view.h"

namespace lingchuan {

struct UpdateEnvironment {
    // Runs a callable on the window's thread (queued, in order).
    MainThreadPost post;
    // The download thread's plain wait; a real sleep when empty.
    ThreadSleep sleep;
    // Starts a program file without a shell; true when it started.
    std::function<bool(const std::filesystem::path&)> startProgram;
};

class UpdateSession {
public:
    UpdateSession(UpdateView& view, UpdateCommandLine commandLine, UpdateEnvironment environment);
    // Waits for a download run that is still busy.
    ~UpdateSession();
    UpdateSession(const UpdateSession&) = delete;
    UpdateSession& operator=(const UpdateSession&) = delete;

    // The window was shown: a non-empty argument 1 starts the run.
    void FormShow();
    // "下载更新": disables the button for good, empties the work folder of
    // files and checks for an update.
    void btn_okClick();
    // Asks the server and, for a newer build, starts the download run. A
    // failure logs "Exception:download: " and the reason; nothing is ended.
    void CheckForUpdate();
    // "重新打开": starts the desk from the program folder. The window closes
    // afterwards in every case.
    void btn_reopenClick();

    // False while the check or a download run is busy: closing then would
    // leave the program folder half installed.
    bool CanClose() const;
    // Waits for the download run, if one was started (tests, closing).
    void WaitForRun();
    bool downloadStarted() const { return download_ != nullptr; }

private:
    UpdateView& view_;
    UpdateCommandLine commandLine_;
    UpdateEnvironment environment_;
    QueuedView queuedView_;
    bool runStarted_ = false;
    bool checking_ = false;
    std::unique_ptr<TDownloadThread> download_;
};

}  // namespace lingchuan
