/*
 * Copies a file that failed to load next to itself under a name with a ".bad-" time stamp, then
 * limits the copy to owner read and write.
 */
#include "core/files/damaged_file_backup.h"

#include "core/text/errors.h"
#include "core/text/time_text.h"

namespace lingchuan {

std::filesystem::path DamagedFileBackupPath(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += ".bad-" + FormatNow("yyyymmddhhnnss");
    std::filesystem::path candidate = base;
    std::error_code error;
    // A name already taken gets a counter: if base and base-2 exist, the copy goes to base-3. An
    // error while checking ends the search at the current name.
    for (int n = 2; std::filesystem::exists(candidate, error); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

std::filesystem::path BackUpDamagedFile(const std::filesystem::path& file) {
    // Copied as it lies, without reading it into memory: the file may be
    // one that was too large to load.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw FileError("cannot copy " + file.string() + ": not a regular file");
    const std::filesystem::path backup = DamagedFileBackupPath(file);
    // The default copy options refuse an existing target. A partial copy is removed before
    // raising, so no incomplete backup remains.
    if (!std::filesystem::copy_file(file, backup, error) || error) {
        std::filesystem::remove(backup, error);
        throw FileError("cannot copy " + file.string() + " to " + backup.string());
    }
    std::filesystem::permissions(backup, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 error);
    return backup;
}

}  // namespace lingchuan
