/*
 * Parses the update server's version answer. Trailing blanks are cut first, then the answer is
 * either exactly "0" or a comma list. The build is parsed and compared with the installed one
 * before fields 2 and 4 are checked, so an answer that reports no newer build needs only four
 * fields.
 */
#include "core/files/version_answer.h"

#include <vector>

#include "core/text/errors.h"
#include "core/text/number_text.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
    // Example: "0 \t\r\n" becomes "0". An all-blank answer becomes empty and then fails the field
    // count.
    const auto last = text.find_last_not_of(" \t\r\n");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

VersionAnswer ParseVersionAnswer(std::string_view answer, int installedBuild) {
    answer = WithoutTrailingBlanks(answer);
    VersionAnswer result;
    if (answer == "0") return result;
    const std::vector<std::string> fields = SplitString(answer, ',');
    if (fields.size() < 4) throw Error("the version answer has fewer than four fields");
    // A non-integer, empty or over-32-bit field 3 raises here.
    result.build = StrictTextToInt(fields[3]);
    // Equal counts as not newer: installed 7 against build 7 returns newer false with build 7.
    if (installedBuild >= result.build) return result;
    if (fields.size() < 5) throw Error("the version answer names no package");
    if (HasControlCharacter(fields[2])) throw Error("the version text holds control characters");
    if (HasControlCharacter(fields[4])) throw Error("the package path holds control characters");
    result.newer = true;
    result.versionText = fields[2];
    result.packagePath = fields[4];
    return result;
}

std::string PackageUrl(const std::string& host, const std::string& packagePath) {
    return "http://" + host + "/" + packagePath;
}

}  // namespace lingchuan
