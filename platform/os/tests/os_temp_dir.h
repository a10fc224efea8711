#pragma once
// A fresh private temporary folder for the platform tests, removed at the end
// of scope (the platform layer keeps clear of the core's test helpers).
#include <filesystem>

namespace lingchuan::testing {

class OsTempDir {
public:
    OsTempDir();
    ~OsTempDir();
    OsTempDir(const OsTempDir&) = delete;
    OsTempDir& operator=(const OsTempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace lingchuan::testing
