/*
 * Records a folder tree as a map from relative path to a text describing each entry. Two snapshots
 * compare equal only when every file's bytes and mode, every folder's mode and every link's target
 * match. Top-level names in skip are dropped together with everything beneath them.
 */
#include "updater/testing/folder_snapshot.h"

#include <sys/stat.h>

#include "core/files/file_io.h"

namespace lingchuan::testing {
namespace fs = std::filesystem;

FolderSnapshot SnapshotFolder(const fs::path& folder, const std::set<std::string>& skip) {
    FolderSnapshot snapshot;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(folder);
        // Only depth 0 is checked, so a skipped name deeper in the tree is still recorded;
        // disable_recursion_pending keeps a skipped folder from being entered.
        if (it.depth() == 0 && skip.count(relative.string()) != 0) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat info {};
        ::lstat(it->path().c_str(), &info);
        // Permission, setuid, setgid and sticky bits only, written in decimal: mode 0644 becomes
        // "420".
        const std::string mode = std::to_string(info.st_mode & 07777);
        if (S_ISLNK(info.st_mode))
            snapshot[relative.string()] = "link " + fs::read_symlink(it->path()).string();
        else if (S_ISDIR(info.st_mode))
            snapshot[relative.string()] = "folder " + mode;
        else
            snapshot[relative.string()] = "file " + mode + " " + ReadFileToString(it->path());
    }
    return snapshot;
}

}  // namespace lingchuan::testing
