#pragma once
// The download run of the updater, on its own thread: fetch the package into
// the work folder, check its signature and the build it holds, unpack it,
// stage its top-level files beside their targets, end the desk of the
// program folder, put the files in place all or nothing and "update.ini"
// last. A run that fails adds "更新失败" to the memo and logs
// "Exception:TDownloadThread: " and the reason; the desk is ended only once
// the package has passed every check and every file is staged. Every
// progress value, memo line, cursor and button change goes to the view it is
// given, which must hand them to the window's thread (a QueuedView).
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "core/ports/http_client.h"
#include "updater/package/unzip_to_dir.h"
#include "updater/run_control.h"
#include "updater/update_view.h"

namespace lingchuan {

inline constexpr const char* kUpdateFailedLine = "更新失败";
inline constexpr const char* kUpdateDoneLine = "更新完成！";
// The files are in place but "update.ini" could not be written.
inline constexpr const char* kInstalledNotRecordedLine = "更新已安装，但未能记入update.ini";

// A plain wait of the download thread, in milliseconds.
using ThreadSleep = std::function<void(int ms)>;

struct DownloadRunOptions {
    ThreadSleep sleep;  // the wait for the ended desk to go
    int stallMs = kDownloadStallMs;  // the downloads' stall limit
    std::size_t stallBytes = kDownloadStallBytes;
    UnpackLimits unpackLimits;  // what the package may unpack to
};

class TDownloadThread {
public:
    // Stores the fields and starts the run at once. `control` (not owned)
    // must outlive the run.
    TDownloadThread(std::filesystem::path appDir, std::string zipUrl, int newBuild, std::string versionText,
                    int installedBuild, UpdateView& view, RunControl& control, DownloadRunOptions options);
    // Waits for the run to end.
    ~TDownloadThread();
    TDownloadThread(const TDownloadThread&) = delete;
    TDownloadThread& operator=(const TDownloadThread&) = delete;

    // True until the run is done with the program folder, which is before
    // the window is told how it ended.
    bool running() const { return running_.load(); }
    // True once this run has ended the desk of the program folder.
    bool deskEnded() const { return deskEnded_.load(); }
    void Join();

    const std::filesystem::path AppDir;
    const std::string ZipUrl;
    const int NewBuild;
    const std::string VersionText;
    const int InstalledBuild;

private:
    void Execute();
    void Run();
    void Failed(const std::string& why, bool folderWhole);

    UpdateView& view_;
    RunControl& control_;
    DownloadRunOptions options_;
    std::atomic<bool> running_{true};
    std::atomic<bool> deskEnded_{false};
    std::thread thread_;
};

}  // namespace lingchuan
