#pragma once
// Where the installation's files and the user's files live.
//   program folder: the running executable's folder ("system.ini", "qel.ini",
//                   "qel.log", "install.ini", the data files, the skins);
//                   overridden by SetProgramDir or $LINGCHUAN_PROGRAM_DIR.
//   user folder:    "config.ini" and the task stores: $USERPROFILE/AppData/Local/Qel
//                   when USERPROFILE is set, else $XDG_DATA_HOME/Qel, else
//                   ~/.local/share/Qel; overridden by SetUserDataDir.
//   runtime folder: the user-private folder for the single-instance lock and
//                   socket: $XDG_RUNTIME_DIR, else a private folder in /tmp.
#include <filesystem>

namespace lingchuan {

std::filesystem::path ProgramDir();
void SetProgramDir(const std::filesystem::path& dir);  // empty: back to the default

// The trading desk's program file in a program folder: "lingchuan".
inline constexpr const char* kDeskProgramName = "lingchuan";
inline std::filesystem::path DeskProgram(const std::filesystem::path& programDir) {
    return programDir / kDeskProgramName;
}

std::filesystem::path UserDataDir();
void SetUserDataDir(const std::filesystem::path& dir);  // empty: back to the default

// Raises FileError when the /tmp fallback exists but is not a private folder
// of this user (a symlink, someone else's folder, open to others).
std::filesystem::path RuntimeDir();
void SetRuntimeDir(const std::filesystem::path& dir);  // empty: back to the default

}  // namespace lingchuan
