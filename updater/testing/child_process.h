#pragma once
// Starting programs from tests without a shell.
#include <string>
#include <sys/types.h>
#include <vector>

namespace lingchuan::testing {

// This process's environment, one "NAME=value" an entry.
std::vector<std::string> CurrentEnvironment();

struct StartOptions {
    bool searchPath = false;  // look `program` up in PATH
    bool quiet = false;       // its standard output and error to /dev/null
    std::string errorFile;    // else, when set: its standard error to this file
};

// Starts `program` with the arguments `args` (after its own name) and the
// environment `environment`. The child's id, or -1 when it could not start.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, StartOptions options = {});

}  // namespace lingchuan::testing
