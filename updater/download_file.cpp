/*
 * Builds the updater's download limits and fetches one URL into a folder, naming the file from the
 * URL and logging failures instead of throwing. The same path comes back whether or not anything
 * was written, so the caller must check that the file exists.
 */
#include "updater/download_file.h"

#include "core/files/file_io.h"
#include "core/files/logger.h"
#include "core/ports/http_client.h"
#include "core/text/errors.h"
#include "core/text/text_util.h"

namespace lingchuan {

HttpLimits UpdaterDownloadLimits(int stallMs, std::size_t stallBytes, const std::atomic<bool>* cancel) {
    // The defaults are set first, and then the stall limit and the cancel flag are overridden.
    HttpLimits limits{kUpdaterHttpReadTimeoutMs, kDownloadTimeLimitMs, kDownloadSizeLimit};
    limits.stallMs = stallMs;
    limits.stallBytes = stallBytes;
    limits.cancel = cancel;
    return limits;
}

std::filesystem::path DownloadFile(const std::string& url, const std::filesystem::path& destDir,
                                   const HttpLimits& limits) {
    const int slash = LastPos(url, "/", 0);
    // When LastPos gives 0 or less, the whole URL becomes the file name.
    const std::string fileName = slash > 0 ? url.substr(static_cast<std::size_t>(slash)) : url;
    const std::filesystem::path target = destDir / fileName;
    try {
        // The name comes from the server's answer: it must name a file in destDir.
        if (fileName.empty() || fileName == "." || fileName == ".." ||
            fileName.find('\0') != std::string::npos)
            throw Error("the package URL names no file");
        std::filesystem::create_directories(destDir);
        HttpResponse response = GetHttpClient().Get(url, limits);
        if (!response.ok) throw Error(response.error);
        WriteTextFile(target, response.body);
    } catch (const std::exception& failure) {
        // Every failure ends here, including the name check and a failed GET, and target is still
        // returned.
        WriteLog("Exception:getFile-" + url + ": " + failure.what());
    }
    return target;
}

}  // namespace lingchuan
