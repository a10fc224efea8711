/*
 * Reads the build a package declares in its package.ini and compares it with the build the server
 * announced and the build already installed. ReadPackageVersion finds the entry by its normalized
 * path, reads it under a size cap, decodes it and takes two keys of its [package] section.
 * CheckPackageBuild then judges the result. The header states the archive is already verified,
 * because the declared build counts only as far as the signature covers it.
 */
#include "updater/package/package_version.h"

#include <optional>

#include "core/files/ini_file.h"
#include "core/text/gbk.h"
#include "core/text/number_text.h"
#include "core/text/text_util.h"
#include "updater/outside_text.h"
#include "updater/package/zip_entry_name.h"
#include "updater/package/zip_package.h"

namespace lingchuan {
namespace {

// Far more than the three lines it holds.
constexpr std::size_t kVersionFileLimit = 4096;

}  // namespace

PackageVersion ReadPackageVersion(const std::filesystem::path& zipFile) {
    const ZipPackage package = ZipPackage::OpenFile(zipFile);
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < package.entries().size(); ++i) {
        const ZipEntry& entry = package.entries()[i];
        const auto path = SafeEntryPath(entry.name);
        // The last matching entry wins. "package.ini" and "./package.ini" both normalize to the
        // same path, and neither is refused here.
        if (entry.kind == ZipEntry::Kind::File && path && *path == kPackageVersionFile) found = i;
    }
    if (!found) throw PackageVersionError(std::string("the package holds no ") + kPackageVersionFile);
    std::string bytes;
    package.ReadEntry(*found, [&](std::string_view piece) {
        // The check is written as a subtraction so that no sum can overflow. bytes.size() never
        // passes the limit, so the difference is the room left. For example, with 4000 bytes held,
        // a 200-byte piece exceeds the 96 left and is refused.
        if (piece.size() > kVersionFileLimit - bytes.size())
            throw PackageVersionError(std::string("the package's ") + kPackageVersionFile + " is too large");
        bytes.append(piece);
    });
    // Read as the maker wrote it, UTF-8 or GBK.
    const std::string text = ToGbkLossy(DecodeOutsideText(bytes));
    const std::string build = IniStringOf(text, "package", "buildVersion");
    // Text that IsInteger rejects is refused here, with a message that names the file, before
    // StrictTextToInt sees it.
    if (!IsInteger(build))
        throw PackageVersionError(std::string("the package's ") + kPackageVersionFile + " names no build");
    PackageVersion version;
    version.build = StrictTextToInt(build);
    version.versionText = IniStringOf(text, "package", "version");
    if (HasControlCharacter(version.versionText))
        throw PackageVersionError("the package's version text holds control characters");
    return version;
}

void CheckPackageBuild(const PackageVersion& version, int announcedBuild, int installedBuild) {
    if (version.build != announcedBuild)
        throw PackageVersionError("the package is build " + std::to_string(version.build) + ", not build " +
                                  std::to_string(announcedBuild) + " as the server announced");
    // An equal build is refused as well. With installed 7 and a package of build 7, the install is
    // refused.
    if (version.build <= installedBuild)
        throw PackageVersionError("the package's build " + std::to_string(version.build) +
                                  " is not above the installed build " + std::to_string(installedBuild));
}

}  // namespace lingchuan
