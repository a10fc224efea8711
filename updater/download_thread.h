#pragma once
// The download run of the updater, on its own thread: fetch the package into
// the work folder, check its signature, unpack it, copy its top-level files
// over the program folder and record the new build in "update.ini". Every
// progress value, memo line, cursor and button change goes to the view it is
// given, which must hand them to the window's thread (a QueuedView).
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "updater/update_view.h"

namespace lingchuan {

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

    bool running() const { return running_.load(); }
    void Join();

    const std::filesystem::path AppDir;
    const std::string ZipUrl;
    const int NewBuild;
    const std::string VersionText;

private:
    void Execute();
    void Run();

    UpdateView& view_;
    ThreadSleep sleep_;
    std::atomic<bool> running_{true};
    std::thread thread_;
};

}  // namespace lingchuan
