#pragma once
// The version query to the update server, shared by the desk's update check
// and the updater, and the installed build it carries.
#include <string>

namespace lingchuan {

// "http://" + host + "/versionInfo.php?clientType=" + client type +
// "&status=" + status + "&buildVersion=" + build; the values go in as they are.
std::string VersionQueryUrl(const std::string& host, const std::string& clientType, const std::string& status,
                            int installedBuild);

// "buildVersion" of the section "update" of the program folder's
// "update.ini": 0 when the file, the key or its value is missing. Raises
// ConversionError for a value that is no integer.
int InstalledBuild();

}  // namespace lingchuan
