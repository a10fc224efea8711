#pragma once
// The update server's answer to the version query, read alike by the desk's
// update check and the updater. Line breaks and blanks (CR, LF, space, TAB)
// at its end are no part of it: an answer written with `echo` reads as the
// same answer without them. Then exactly "0" means nothing new. Anything
// else is a list of fields separated by ",", counted from 0: field 2 the
// version text, field 3 the build number of the newest package, field 4 the
// package's path on the server (relative to its root); fields 0 and 1 are
// not read. Fields 2 and 4 are read only when field 3 is newer than the
// installed build, so an answer that reports no newer build needs four
// fields and one that does needs five.
#include <string>
#include <string_view>

namespace lingchuan {

struct VersionAnswer {
    bool newer = false;       // a build newer than the installed one exists
    int build = 0;            // field 3 (0 for the answer "0")
    std::string versionText;  // field 2, when newer
    std::string packagePath;  // field 4, when newer
};

// Reads a decoded (UTF-8) answer. Raises Error for an answer with too few
// fields, ConversionError for a field 3 that is no integer, and Error for a
// version text or package path with control characters (the version text
// goes into "update.ini" and onto the screen, the path into a URL and the
// log, where a line break would forge further keys or lines).
VersionAnswer ParseVersionAnswer(std::string_view answer, int installedBuild);

// "http://" + host + "/" + the package path of the answer.
std::string PackageUrl(const std::string& host, const std::string& packagePath);

}  // namespace lingchuan
