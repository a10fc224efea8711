#pragma once
// Unpacking the update package into the work folder.
#include <filesystem>
#include <vector>

#include "updater/package/package_file.h"
#include "updater/update_view.h"

namespace lingchuan {

// Unpacks every entry of `zipFile` below `destDir`, re-creating the archive's
// folders, with the modes of ZipEntry (0755 for folders and executables,
// else 0644).
//  - Adds one line per entry to `view`, in archive order: the entry's file
//    name, a TAB and its folder inside the archive (EntryListLine).
//  - Raises ZipError, whose text says why, when the archive's directory
//    cannot be read (no such file, not an archive), when the archive holds an
//    entry that would land outside `destDir` (an absolute name, a ".." part, a
//    folder that leads elsewhere) or that is no plain file or folder (a link,
//    a device), in which cases nothing at all is unpacked, and when an entry
//    cannot be unpacked or written.
//  - Shows the busy cursor while it reads the directory and while it unpacks.
// Returns the files at the top of the archive (not those in its folders), in
// archive order: exactly what the install may put over the program folder.
std::vector<PackageFile> UnzipToDir(const std::filesystem::path& zipFile, const std::filesystem::path& destDir,
                                    UpdateView& view);

}  // namespace lingchuan
