#pragma once
// Fetching the update package into the work folder.
#include <filesystem>
#include <string>

namespace lingchuan {

// Fetches `url` (HTTP GET through the HttpClient port, read time-out 8000 ms)
// and saves the whole body, once it has arrived, as `destDir` + the text after
// the last "/" of the URL, replacing a file of that name; `destDir` is created
// with its missing parents. On any failure logs "Exception:getFile-" + url +
// ": " + the reason and writes nothing. Returns the planned path in every case. Never raises.
std::filesystem::path DownloadFile(const std::string& url, const std::filesystem::path& destDir);

}  // namespace lingchuan
