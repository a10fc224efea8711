#pragma once
// Keeping a copy of a file that could not be read whole, before the program
// rewrites it without the parts it could not read: nothing stored disappears
// without a trace.
#include <filesystem>

namespace lingchuan {

// "<file>.bad-<yyyymmddhhmmss>" of the clock's local time; "-2", "-3", ...
// appended when that name is taken.
std::filesystem::path DamagedFileBackupPath(const std::filesystem::path& file);

// Copies the file beside itself under DamagedFileBackupPath (mode 0600) and
// returns that path. Raises FileError when the file is no regular file or
// the copy cannot be written.
std::filesystem::path BackUpDamagedFile(const std::filesystem::path& file);

}  // namespace lingchuan
