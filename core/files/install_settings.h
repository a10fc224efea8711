#pragma once
// Plain settings of the installation, kept in "install.ini" in the program
// folder beside the cipher keys (install_keys.h):
//   [update] host=...   the update server, "host" or "host:port"
//   [alert]  file=...   the alert list that the quote program publishes
// Each is read at every call, so an edited file counts at once.
#include <filesystem>
#include <string>

namespace lingchuan {

// The update server's host; "127.0.0.1:8080" when not set.
std::string UpdateServerHost();
// The update server's host as "install.ini" sets it; empty when it does not.
std::string ConfiguredUpdateServerHost();

// The published alert list; "alerts.tsv" in the runtime folder when not set.
// A relative path counts from the program folder.
std::filesystem::path AlertFilePath();

}  // namespace lingchuan
