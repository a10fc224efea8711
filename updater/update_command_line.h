#pragma once
// The command line of `update`: argument 1 the client type, argument 2 the
// update status, each "1" when missing or empty. A non-empty argument 1 (the
// trading desk passes "4 1") starts the update run as soon as the window shows.
#include <string>
#include <vector>

namespace lingchuan {

struct UpdateCommandLine {
    std::string clientType = "1";
    std::string status = "1";
    bool autoStart = false;
};

// `args` without the program name.
UpdateCommandLine ParseUpdateCommandLine(const std::vector<std::string>& args);

}  // namespace lingchuan
