#pragma once
// The download run of the updater, on its own thread: fetch the package into
// the work folder, check its signature, unpack it, stage its top-level files
// beside their targets, end the desk of the program folder, put the files in
// place all or nothing and record the new build in "update.ini". A run that
// fails adds "更新失败" to the memo and logs "Exception:TDownloadThread: " and
// the reason; the desk is ended only once the package has passed every check
// and every file is staged. Every progress value, memo line, cursor and
// button change goes to the view it is given, which must hand them to the
// window's thread (a QueuedView).
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "updater/update_view.h"

namespace lingchuan {

inline constexpr const char* kUpdateFailedLine = "更新失败";

// A plain wait of the download thread, in milliseconds.
using ThreadSleep = std::function<void(int ms)>;

class TDownloadThread {
public:
    // Stores the fields and starts the run at once.
    TDownloadThread(std::filesystem::path appDir, std::string zipUrl, int newBuild, std::string versionText,
                    UpdateView& view, ThreadSleep sleep);
    // Waits for the run to end.
    ~TDownloadThread();
    TDownloadThread(const TDownloadThread&) = delete;
    TDownloadThread& operator=(const TDownloadThread&) = delete;

    // True until the run is done with the program folder, which is before
    // the window is told how it ended.
    bool running() const { return running_.load(); }
    void Join();

    const std::filesystem::path AppDir;
    const std::string ZipUrl;
    const int NewBuild;
    const std::string VersionText;

private:
    void Execute();
    void Run();
    void Failed(const std::string& why);

    UpdateView& view_;
    ThreadSleep sleep_;
    std::atomic<bool> running_{true};
    std::thread thread_;
};

}  // namespace lingchuan
