#pragma once
// Where the updater's files lie in the program folder.
#include <filesystem>

namespace lingchuan {

inline constexpr const char* kUpdateSection = "update";

// The work folder the package is fetched and unpacked into: "update".
inline std::filesystem::path WorkDir(const std::filesystem::path& programDir) { return programDir / "update"; }
// "update.ini": section "update", keys "buildVersion", "version", "updateTime".
inline std::filesystem::path UpdateIniFile(const std::filesystem::path& programDir) {
    return programDir / "update.ini";
}
// The trading desk the updater ends before it installs and starts again.
inline constexpr const char* kDeskProgramName = "lingchuan";

}  // namespace lingchuan
