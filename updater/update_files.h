#pragma once
// Where the updater's files lie in the program folder.
#include <filesystem>

namespace lingchuan {

inline constexpr const char* kUpdateSection = "update";

// The work folder the package is fetched and unpacked into: "update.d". Its
// name must not clash with a program file: the updater itself is "update".
inline std::filesystem::path WorkDir(const std::filesystem::path& programDir) { return programDir / "update.d"; }
// "update.ini": section "update", keys "buildVersion", "version", "updateTime".
inline std::filesystem::path UpdateIniFile(const std::filesystem::path& programDir) {
    return programDir / "update.ini";
}
// The trading desk the updater ends before it installs and starts again:
// the program file "lingchuan" of the program folder.
inline constexpr const char* kDeskProgramName = "lingchuan";
inline std::filesystem::path DeskProgram(const std::filesystem::path& programDir) {
    return programDir / kDeskProgramName;
}

}  // namespace lingchuan
