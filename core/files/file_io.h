#pragma once
// Whole-file reading and writing. Every file the program rewrites goes through
// WriteTextFile, which replaces the file atomically: a crash or a full disk
// never leaves half a file, and the old file stays.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "core/files/file_descriptor.h"
#include "core/text/errors.h"

namespace lingchuan {

// Size bounds of what the program reads in, far above any real file.
inline constexpr std::size_t kStoreFileLimit = 64u << 20;     // a task store
inline constexpr std::size_t kSettingsFileLimit = 1u << 20;   // settings and INI files
inline constexpr std::size_t kDataFileLimit = 16u << 20;      // the supplied data files, the my-contract list
inline constexpr std::size_t kInflatedDataLimit = 16u << 20;  // what "stocks.dat" inflates to

// Opens a regular file to read it (a FIFO is never waited on) and gives
// its size. Raises FileError for anything else or when it cannot be opened.
FileDescriptor OpenRegularFileToRead(const std::filesystem::path& path, std::uintmax_t& size);

// The whole content as bytes. Only a regular file (or a link to one) is
// read: a FIFO, a device or a folder is refused without waiting on it, and so
// is a file of more than `maxBytes` (its FileError has the code EFBIG).
// Raises FileError when the file can't be read or is refused.
std::string ReadFileToString(const std::filesystem::path& path,
                             std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The mode of a file that WriteTextFile writes.
struct FileMode {
    unsigned bits = 0644;
    bool keepExisting = true;  // an existing file keeps the mode it has
};
// Files that hold secrets (broker passwords): 0600 at every save, whatever
// mode the file had before.
inline constexpr FileMode kPrivateFile{0600, false};

// Replaces the whole content of `path` with `bytes`: writes a temporary file
// "<name>.tmp-XXXXXX" in the same folder, flushes it to disk and renames it
// over the old one. The file gets `mode`. Raises FileError; the old file is
// then unchanged.
void WriteTextFile(const std::filesystem::path& path, std::string_view bytes, FileMode mode);
// The same; a new file gets `newFileMode`, an existing file keeps its mode.
void WriteTextFile(const std::filesystem::path& path, std::string_view bytes, unsigned newFileMode = 0644);

// Removes what WriteTextFile left beside `path` when the process died during
// a save: regular files of this user named "<name>.tmp-" and six letters or
// digits. Only one process of the program writes a file at a time, so at
// start every such file is stale. Returns how many were removed; never
// raises.
int RemoveStaleTempFiles(const std::filesystem::path& path) noexcept;

// Makes a regular file of this user that others may read or write private
// (0600): one that an installer or an older version left open. Files of
// other users are left alone. Never raises.
void MakePrivateIfOurs(const std::filesystem::path& path) noexcept;

// The system's text of the errno value `code` (strerror_r): safe on any
// thread, unlike strerror, whose buffer the next call on another thread
// may overwrite.
std::string SystemErrorText(int code);
// "<what> <path>: <the system's text of errno>", for a failed system call.
std::string ErrnoText(const std::string& what, const std::filesystem::path& path);
// A FileError of that text, carrying errno.
FileError ErrnoError(const std::string& what, const std::filesystem::path& path);
// Writes all of `data` to `fd`, again after an interruption. Raises
// ErrnoError("cannot write", path).
void WriteAll(int fd, const char* data, std::size_t size, const std::filesystem::path& path);

// Creates the file, or empties an existing one. Raises FileError.
void CreateEmptyFile(const std::filesystem::path& path);

// Test seam: called by WriteTextFile after half of the temporary file is
// written; whatever it throws aborts the write as a crash or a full disk would.
// Pass an empty function to remove it.
void SetWriteFaultForTesting(std::function<void(const std::filesystem::path& target)> fault);

}  // namespace lingchuan
