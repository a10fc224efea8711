#pragma once
// Unpacking the update package into the work folder.
#include <filesystem>

#include "updater/update_view.h"

namespace lingchuan {

// Unpacks every entry of `zipFile` below `destDir`, re-creating the archive's
// folders and keeping the entries' permission bits.
//  - Adds one line per entry to `view`, in archive order: the entry's file
//    name, a TAB and its folder inside the archive (EntryListLine).
//  - Raises ZipError when the archive's directory cannot be read (no such
//    file, not an archive); nothing is unpacked then.
//  - Returns false after adding "更新失败" when the archive holds an entry
//    that would land outside `destDir` (an absolute name, a ".." part, a
//    folder that leads elsewhere) or that is no plain file or folder (a link,
//    a device), in which case nothing at all is unpacked, or when an entry
//    cannot be unpacked or written.
//  - Shows the busy cursor while it reads the directory and while it unpacks.
bool UnzipToDir(const std::filesystem::path& zipFile, const std::filesystem::path& destDir, UpdateView& view);

}  // namespace lingchuan
