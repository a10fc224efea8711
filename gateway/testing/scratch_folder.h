#pragma once
// A fresh folder under the system's temporary folder, removed with what it
// holds when the object goes.
#include <filesystem>

namespace lingchuan::gateway::testing {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace lingchuan::gateway::testing
