#pragma once
// The files of the work folder: emptying it before a run and listing the
// files that lie directly in it. Symbolic links are never followed: a link is
// removed as a file and never listed.
#include <filesystem>
#include <string>
#include <vector>

namespace lingchuan {

// Deletes every file in `dir` and, recursively, in its sub-folders; the
// folders stay. Never follows a link: a link in the folder is removed, never
// entered, and so is `dir` itself when it is a link. What cannot be deleted
// is skipped; a missing folder gives nothing to do. Returns true. Never
// raises.
bool DeleteDirFiles(const std::filesystem::path& dir);

// The names of the regular files directly in `dir` (no sub-folders, no
// links), sorted; empty when the folder is missing. Never raises.
std::vector<std::string> ListDirFiles(const std::filesystem::path& dir);

}  // namespace lingchuan
