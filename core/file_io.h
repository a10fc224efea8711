#pragma once
// Whole-file reading and writing. Every file the program rewrites goes through
// WriteTextFile, which replaces the file atomically: a crash or a full disk
// never leaves half a file, and the old file stays.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lingchuan {

// The whole content as bytes. Raises FileError when the file can't be read.
std::string ReadFileToString(const std::filesystem::path& path);

// Replaces the whole content of `path` with `bytes`: writes a temporary file in
// the same folder, flushes it to disk and renames it over the old one. A new
// file gets `newFileMode`; an existing file keeps its mode. Raises FileError;
// the old file is then unchanged.
void WriteTextFile(const std::filesystem::path& path, std::string_view bytes,
                   unsigned newFileMode = 0644);

// Creates the file, or empties an existing one. Raises FileError.
void CreateEmptyFile(const std::filesystem::path& path);

// Test seam: called by WriteTextFile after half of the temporary file is
// written; whatever it throws aborts the write as a crash or a full disk would.
// Pass an empty function to remove it.
void SetWriteFaultForTesting(std::function<void(const std::filesystem::path& target)> fault);

}  // namespace lingchuan
