#include "core/testing/log_tail.h"

#include "core/files/logger.h"
#include "core/testing/test_folders.h"

namespace lingchuan::testing {

LogTail::LogTail(std::filesystem::path file) : file_(std::move(file)) {
    GetLogger();  // the run's header line is not among what follows
    seen_ = Lines().size();
}

std::vector<std::string> LogTail::Lines() const {
    if (!std::filesystem::exists(file_)) return {};
    return ReadLogLines(file_);
}

std::vector<std::string> LogTail::Take() {
    const std::vector<std::string> lines = Lines();
    std::vector<std::string> messages;
    for (std::size_t i = seen_; i < lines.size(); ++i) {
        // "hh:mm:ss:" is nine bytes.
        messages.push_back(lines[i].size() >= 9 ? lines[i].substr(9) : lines[i]);
    }
    seen_ = lines.size();
    return messages;
}

}  // namespace lingchuan::testing
