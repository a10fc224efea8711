/*
 * Resolves the program, user data and runtime folders. For each one, a path stored by the matching
 * Set call wins when it is non-empty; otherwise environment variables decide, and a fixed fallback
 * is last. g_mutex guards the three stored paths. Defaults are worked out again on every call
 * instead of being stored, so a change to the environment takes effect at once.
 */
#include "core/files/paths.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/errors.h"

namespace lingchuan {
namespace {

std::mutex g_mutex;
std::filesystem::path g_programDir;
std::filesystem::path g_userDataDir;
std::filesystem::path g_runtimeDir;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path ExecutableDir() {
    std::error_code error;
    // If /proc/self/exe cannot be read, the current working folder is used instead of the
    // executable's folder.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path();
    return exe.parent_path();
}

}  // namespace

std::filesystem::path ProgramDir() {
    std::lock_guard lock(g_mutex);
    if (!g_programDir.empty()) return g_programDir;
    const std::string overridden = Env("LINGCHUAN_PROGRAM_DIR");
    if (!overridden.empty()) return overridden;
    return ExecutableDir();
}

void SetProgramDir(const std::filesystem::path& dir) {
    std::lock_guard lock(g_mutex);
    g_programDir = dir;
}

std::filesystem::path UserDataDir() {
    std::lock_guard lock(g_mutex);
    if (!g_userDataDir.empty()) return g_userDataDir;
    const std::string profile = Env("USERPROFILE");
    if (!profile.empty()) return std::filesystem::path(profile) / "AppData" / "Local" / "Qel";
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty()) return std::filesystem::path(xdg) / "Qel";
    return std::filesystem::path(Env("HOME")) / ".local" / "share" / "Qel";
}

void SetUserDataDir(const std::filesystem::path& dir) {
    std::lock_guard lock(g_mutex);
    g_userDataDir = dir;
}

std::filesystem::path RuntimeDir() {
    std::lock_guard lock(g_mutex);
    if (!g_runtimeDir.empty()) return g_runtimeDir;
    const std::string xdg = Env("XDG_RUNTIME_DIR");
    if (!xdg.empty()) return xdg;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("lingchuan-" + std::to_string(::getuid()));
    ::mkdir(dir.c_str(), 0700);
    // Another user may have made this name first in the shared /tmp: use the
    // folder only when it is a real folder of ours that nobody else can enter.
    struct stat info {};
    // lstat does not follow a symlink, so a link fails S_ISDIR. The 077 mask rejects any group or
    // other permission bit: mode 0755 fails, 0700 passes.
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0) {
        throw FileError("runtime folder " + dir.string() + " is not a private folder of this user");
    }
    return dir;
}

void SetRuntimeDir(const std::filesystem::path& dir) {
    std::lock_guard lock(g_mutex);
    g_runtimeDir = dir;
}

}  // namespace lingchuan
