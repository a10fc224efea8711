/*
 * Empties a folder recursively, lists its top-level regular files in sorted order, and copies
 * those files into another folder. CopyDirFiles copies exactly what ListDirFiles returns, and
 * every filesystem error becomes a skip or a false result.
 */
#include "updater/dir_files.h"

#include <algorithm>
#include <sys/stat.h>
#include <system_error>

#include "core/file_io.h"

namespace lingchuan {
namespace fs = std::filesystem;

bool DeleteDirFiles(const fs::path& dir) {
    std::error_code error;
    fs::directory_iterator it(dir, error);
    // A folder that cannot be opened, such as a missing one, counts as already empty.
    if (error) return true;
    for (const fs::directory_entry& entry : it) {
        std::error_code ignored;
        // symlink_status: a link to a folder is removed, never entered.
        if (entry.symlink_status(ignored).type() == fs::file_type::directory)
            DeleteDirFiles(entry.path());
        else
            fs::remove(entry.path(), ignored);
    }
    return true;
}

std::vector<std::string> ListDirFiles(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) return names;
    for (const fs::directory_entry& entry : it) {
        std::error_code ignored;
        if (entry.symlink_status(ignored).type() == fs::file_type::regular)
            names.push_back(entry.path().filename().string());
    }
    // Sorting makes CopyDirFiles work in a fixed name order, whatever order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
}

bool CopyDirFiles(const fs::path& srcDir, const fs::path& dstDir) {
    bool all = true;
    for (const std::string& name : ListDirFiles(srcDir)) {
        const fs::path source = srcDir / name;
        try {
            struct stat info {};
            // Only the low permission bits pass on: a source of mode 0104755 gives 0755, dropping
            // set-user-id and the file-type bits.
            if (::stat(source.c_str(), &info) != 0) throw std::runtime_error("cannot read the mode");
            // WriteTextFile keeps the mode of a file it replaces and gives a new
            // file the mode asked for.
            WriteTextFile(dstDir / name, ReadFileToString(source), info.st_mode & 0777);
        } catch (...) {
            // One failed file makes the result false, but the loop goes on to copy the rest.
            all = false;
        }
    }
    return all;
}

}  // namespace lingchuan
