/*
 * Builds the version query URL and reads the installed build from "update.ini" in the program
 * folder.
 */
#include "core/files/version_query.h"

#include "core/files/ini_file.h"
#include "core/files/paths.h"
#include "core/text/number_text.h"

namespace lingchuan {

std::string VersionQueryUrl(const std::string& host, const std::string& clientType, const std::string& status,
                            int installedBuild) {
    return "http://" + host + "/versionInfo.php?clientType=" + clientType + "&status=" + status +
           "&buildVersion=" + std::to_string(installedBuild);
}

int InstalledBuild() {
    const std::string build = ReadIniString(ProgramDir() / "update.ini", "update", "buildVersion");
    // An empty or missing value means build 0; other text must be a strict integer.
    return build.empty() ? 0 : StrictTextToInt(build);
}

}  // namespace lingchuan
