#pragma once
// Starts a program of the installation detached from the desk, without a
// shell (QProcess::startDetached): the program runs on when the desk ends.
#include "core/ports/program_starter.h"

namespace lingchuan {

class QtProgramStarter final : public ProgramStarter {
public:
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments) override;
};

}  // namespace lingchuan
