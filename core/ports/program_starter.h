#pragma once
// The ProgramStarter port: starts another program of the installation
// directly (no shell, so nothing in the arguments is ever read as a command)
// and lets it run on its own. The desk starts the updater through it; tests
// record the calls.
#include <filesystem>
#include <string>
#include <vector>

namespace lingchuan {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // True when the program started.
    virtual bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments) = 0;
};

}  // namespace lingchuan
