#pragma once
// Reads back what was logged after a point: the messages of the log lines
// written since the LogTail was made (or since the last Take), deciphered,
// without their "hh:mm:ss:" time stamps. Making one creates the logger, so
// the run's header line is never among them.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace lingchuan::testing {

class LogTail {
public:
    explicit LogTail(std::filesystem::path file);
    // The messages logged since the last Take (or since construction).
    std::vector<std::string> Take();

private:
    std::vector<std::string> Lines() const;
    std::filesystem::path file_;
    std::size_t seen_ = 0;
};

}  // namespace lingchuan::testing
