#pragma once
// Fetching the update package into the work folder.
#include <filesystem>
#include <string>

#include "core/ports/http_client.h"

namespace lingchuan {

// What the updater's downloads keep to: a read time-out of 8000 ms, the size
// and time bounds of a download, and the stall limit.
HttpLimits UpdaterDownloadLimits(int stallMs = kDownloadStallMs, std::size_t stallBytes = kDownloadStallBytes,
                                 const std::atomic<bool>* cancel = nullptr);

// Fetches `url` (HTTP GET through the HttpClient port within `limits`: read
// time-out 8000 ms, the stall limit, a cancel) and saves the whole body, once
// it has arrived, as `destDir` + the text after
// the last "/" of the URL, replacing a file of that name; `destDir` is created
// with its missing parents. On any failure logs "Exception:getFile-" + url +
// ": " + the reason and writes nothing. Returns the planned path in every case. Never raises.
std::filesystem::path DownloadFile(const std::string& url, const std::filesystem::path& destDir,
                                   const HttpLimits& limits = UpdaterDownloadLimits());

}  // namespace lingchuan
