#pragma once
// The build a package holds, as its maker signed it. Every package carries
// at its top the small file "package.ini":
//
//   [package]
//   buildVersion=7
//   version=2.1
//
// The signature covers the whole archive, so this build cannot be changed
// without breaking it; the server's answer names the build too, but nothing
// vouches for the answer. A package is installed only when its own build is
// the one the server announced and is above the installed one: a genuine old
// package served as something newer is refused.
#include <filesystem>
#include <string>

#include "core/text/errors.h"

namespace lingchuan {

inline constexpr const char* kPackageVersionFile = "package.ini";

// The package's build does not fit, or it names none.
class PackageVersionError : public Error {
public:
    using Error::Error;
};

struct PackageVersion {
    int build = 0;
    std::string versionText;  // UTF-8, no control characters
};

// Reads "package.ini" from the archive `zipFile` (already verified). Raises
// PackageVersionError when it is missing, too large or names no build, or
// its version text holds control characters; ZipError when the archive
// cannot be read.
PackageVersion ReadPackageVersion(const std::filesystem::path& zipFile);

// Raises PackageVersionError unless `version.build` equals `announcedBuild`
// and is above `installedBuild`.
void CheckPackageBuild(const PackageVersion& version, int announcedBuild, int installedBuild);

}  // namespace lingchuan
