#pragma once
// The update server's answer to the version query. Exactly "0" means nothing
// new. Anything else is a list of fields separated by ",": field 2 the version
// text, field 3 the build number of the newest package, field 4 the package's
// path on the server (relative to its root). Fields 2 and 4 are read only
// when field 3 is newer than the installed build, so an answer that reports
// no newer build needs four fields and one that does needs five.
#include <string>
#include <string_view>

#include "core/files/version_query.h"

namespace lingchuan {

struct VersionAnswer {
    bool newer = false;       // a build newer than the installed one exists
    int build = 0;            // field 3 (0 for the answer "0")
    std::string versionText;  // field 2, when newer
    std::string packagePath;  // field 4, when newer
};

// Reads a decoded (UTF-8) answer. Raises Error for an answer with too few
// fields, ConversionError for a field 3 that is no integer, and Error for a
// version text with control characters (it goes into "update.ini" and onto
// the screen, where a line break would forge further keys).
VersionAnswer ParseVersionAnswer(std::string_view answer, int installedBuild);

// "http://" + host + "/" + the package path of the answer.
std::string PackageUrl(const std::string& host, const std::string& packagePath);

}  // namespace lingchuan
