/*
 * Reads the installation's settings from install.ini in the program folder on each call. It falls
 * back to a default update host, or to an alert file in the runtime folder, when a value is empty.
 */
#include "core/files/install_settings.h"

#include "core/files/ini_file.h"
#include "core/files/paths.h"

namespace lingchuan {
namespace {

std::string InstallValue(const char* section, const char* key) {
    return ReadIniString(ProgramDir() / "install.ini", section, key);
}

}  // namespace

std::string UpdateServerHost() {
    const std::string host = ConfiguredUpdateServerHost();
    return host.empty() ? std::string("127.0.0.1:8080") : host;
}

std::string ConfiguredUpdateServerHost() { return InstallValue("update", "host"); }

std::filesystem::path AlertFilePath() {
    const std::string file = InstallValue("alert", "file");
    if (file.empty()) return RuntimeDir() / "alerts.tsv";
    const std::filesystem::path path(file);
    // A relative setting is joined to the program folder: file=data/a.tsv gives
    // ProgramDir()/data/a.tsv, while /srv/a.tsv is returned as is.
    return path.is_absolute() ? path : ProgramDir() / path;
}

}  // namespace lingchuan
