/*
 * Copies a damaged file's bytes to a new file beside it. The name appends ".bad-" and the current
 * time, plus a number when that name is taken.
 */
#include "core/damaged_file_backup.h"

#include "core/file_io.h"
#include "core/time_text.h"

namespace lingchuan {

std::filesystem::path DamagedFileBackupPath(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += ".bad-" + FormatNow("yyyymmddhhnnss");
    std::filesystem::path candidate = base;
    std::error_code error;
    // A taken name gets -2, then -3, and so on. An error from exists counts as free and ends the
    // loop.
    for (int n = 2; std::filesystem::exists(candidate, error); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

std::filesystem::path BackUpDamagedFile(const std::filesystem::path& file) {
    const std::string bytes = ReadFileToString(file);
    const std::filesystem::path backup = DamagedFileBackupPath(file);
    WriteTextFile(backup, bytes, 0600);
    return backup;
}

}  // namespace lingchuan
