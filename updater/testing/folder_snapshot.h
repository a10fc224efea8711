#pragma once
// Everything a folder holds, to show that a failed update left it byte for
// byte as it was: every file's bytes and mode, every folder's mode, every
// link's target, by path relative to the folder. Links are never followed.
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace lingchuan::testing {

using FolderSnapshot = std::map<std::string, std::string>;

// `skip`: names at the top of the folder left out (the work folder, the log).
FolderSnapshot SnapshotFolder(const std::filesystem::path& folder, const std::set<std::string>& skip = {});

}  // namespace lingchuan::testing
