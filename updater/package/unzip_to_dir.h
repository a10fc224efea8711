#pragma once
// Unpacking the update package into the work folder.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "updater/package/package_file.h"
#include "updater/update_view.h"

namespace lingchuan {

// What a package may unpack to: a release is tens of MiB; these bounds keep
// a package from filling the disk that the desk's stores need.
inline constexpr std::uint64_t kUnpackedEntryLimit = 256ull << 20;  // one entry
inline constexpr std::uint64_t kUnpackedTotalLimit = 512ull << 20;  // all entries together

struct UnpackLimits {
    std::uint64_t entryBytes = kUnpackedEntryLimit;
    std::uint64_t totalBytes = kUnpackedTotalLimit;
};

// Unpacks every entry of `zipFile` below `destDir`, re-creating the archive's
// folders, with the modes of ZipEntry (0755 for folders and executables,
// else 0644).
//  - Adds one line per entry to `view`, in archive order: the entry's file
//    name, a TAB and its folder inside the archive (EntryListLine).
//  - Raises ZipError, whose text says why, when the archive's directory
//    cannot be read (no such file, not an archive); when its entries are
//    refused by name (EntryPaths: a control character, a path outside
//    `destDir`, two names for one path), an entry is no plain file or folder
//    (a link, a device), or the sizes the archive declares go past `limits`
//    (an entry, or all together), in which cases nothing at all is
//    unpacked; and when an entry cannot be unpacked or written, a folder
//    leads outside `destDir`, or the bytes actually unpacked go past
//    `limits` (declared sizes can lie). What this call unpacked is then
//    removed again.
//  - Shows the busy cursor while it reads the directory and while it unpacks.
// Returns the files at the top of the archive (not those in its folders), in
// archive order: exactly what the install may put over the program folder.
std::vector<PackageFile> UnzipToDir(const std::filesystem::path& zipFile, const std::filesystem::path& destDir,
                                    UpdateView& view, const UnpackLimits& limits = {});

}  // namespace lingchuan
