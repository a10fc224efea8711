/*
 * Fills UpdateCommandLine from the arguments; empty strings keep the defaults, and only a
 * non-empty first argument sets autoStart.
 */
#include "updater/update_command_line.h"

namespace lingchuan {

UpdateCommandLine ParseUpdateCommandLine(const std::vector<std::string>& args) {
    UpdateCommandLine line;
    if (!args.empty() && !args[0].empty()) {
        line.clientType = args[0];
        line.autoStart = true;
    }
    if (args.size() > 1 && !args[1].empty()) line.status = args[1];
    return line;
}

}  // namespace lingchuan
