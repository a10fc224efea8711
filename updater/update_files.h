#pragma once
// Where the updater's files lie in the program folder.
#include <filesystem>

#include "core/files/paths.h"

namespace lingchuan {

inline constexpr const char* kUpdateSection = "update";

// The work folder the package is fetched and unpacked into: "update.d". Its
// name must not clash with a program file: the updater itself is "update".
inline std::filesystem::path WorkDir(const std::filesystem::path& programDir) { return programDir / "update.d"; }
// "update.ini": section "update", keys "buildVersion", "version", "updateTime".
inline std::filesystem::path UpdateIniFile(const std::filesystem::path& programDir) {
    return programDir / "update.ini";
}
// The trading desk the updater ends before it installs and starts again is
// DeskProgram (core/files/paths.h).

}  // namespace lingchuan
