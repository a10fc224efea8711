#pragma once
// The files of the work folder: emptying it before a run, and copying the
// files that lie directly in it over the program folder. Symbolic links are
// never followed: a link is removed as a file and never copied.
#include <filesystem>
#include <string>
#include <vector>

namespace lingchuan {

// Deletes every file in `dir` and, recursively, in its sub-folders; the
// folders stay. What cannot be deleted is skipped; a missing folder gives
// nothing to do. Returns true. Never raises.
bool DeleteDirFiles(const std::filesystem::path& dir);

// The names of the regular files directly in `dir` (no sub-folders, no
// links), sorted; empty when the folder is missing. Never raises.
std::vector<std::string> ListDirFiles(const std::filesystem::path& dir);

// Copies every file of ListDirFiles(srcDir) to dstDir under the same name.
// Each copy replaces its target atomically (a temporary file beside it,
// renamed over it), so a running program file is replaced, never overwritten
// in place, and a failed copy leaves the old file whole. A replaced file keeps
// its mode; a new file takes the mode of its source. A copy that fails is
// skipped and the rest are still copied. True when every file was copied.
// Never raises.
bool CopyDirFiles(const std::filesystem::path& srcDir, const std::filesystem::path& dstDir);

}  // namespace lingchuan
