/*
 * Turns the server's comma-separated version answer into a VersionAnswer and builds the package's
 * download URL from the host and the answer's path.
 */
#include "updater/version_answer.h"

#include <vector>

#include "core/text/errors.h"
#include "core/text/number_text.h"
#include "core/text/text_util.h"
#include "updater/outside_text.h"

namespace lingchuan {

VersionAnswer ParseVersionAnswer(std::string_view answer, int installedBuild) {
    VersionAnswer result;
    // Only the exact text "0" takes this path; it returns newer false and build 0.
    if (answer == "0") return result;
    const std::vector<std::string> fields = SplitString(answer, ',');
    if (fields.size() < 4) throw Error("the version answer has fewer than four fields");
    result.build = StrictTextToInt(fields[3]);
    // With installed build 120 and the answer "a,b,1.2,120", build is 120 and newer stays false,
    // so no fifth field is needed.
    if (installedBuild >= result.build) return result;
    if (fields.size() < 5) throw Error("the version answer names no package");
    if (HasControlCharacter(fields[2])) throw Error("the version text holds control characters");
    result.newer = true;
    result.versionText = fields[2];
    result.packagePath = fields[4];
    return result;
}

std::string PackageUrl(const std::string& host, const std::string& packagePath) {
    return "http://" + host + "/" + packagePath;
}

}  // namespace lingchuan
