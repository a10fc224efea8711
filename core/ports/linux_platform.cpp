/*
 * Implements the Linux platform operations: powering off through systemctl, writing a desktop
 * launcher for the running program, ending this user's processes by program name or path, and
 * window lookups passed to X11 helpers. KillOwnProcesses walks /proc, keeps this user's processes,
 * resolves each program file with ExecutableOf and lets a predicate choose. The launcher's Exec
 * value is quoted by QuoteExecArgument and then escaped by EscapeValue.
 */
#include "core/ports/linux_platform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/ports/x11_windows.h"
#include "core/text/hashed_list.h"
#include "core/text/text_util.h"

extern char** environ;

namespace lingchuan {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The executable of a process: /proc/<pid>/exe, without the " (deleted)" mark
// that a replaced binary (after an update) carries.
std::string ExecutableOf(int pid) {
    std::error_code error;
    // read_symlink fails for ended processes or links that cannot be read; those give an empty
    // string.
    std::string path = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
    if (error) return std::string();
    constexpr std::string_view kDeleted = " (deleted)";
    // The length check keeps a path that is only the mark from becoming empty; "/opt/x/app
    // (deleted)" becomes "/opt/x/app".
    if (path.size() > kDeleted.size() && path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
    return path;
}

// Sends SIGTERM to every process of the current user but this one whose
// program file (ExecutableOf) `matches`. The result of the last ending; false
// when none matched.
bool KillOwnProcesses(const std::function<bool(const std::string& executable)>& matches) {
    const uid_t me = ::getuid();
    const pid_t self = ::getpid();
    bool matched = false;
    bool lastResult = false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only all-digit names are processes; entries such as self or sys are skipped.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int pid = std::atoi(name.c_str());
        if (pid == self) continue;
        struct stat info {};
        // The owner comes from the /proc entry itself; processes of other users are never
        // signalled.
        if (::stat(entry.path().c_str(), &info) != 0 || info.st_uid != me) continue;
        const std::string executable = ExecutableOf(pid);
        if (executable.empty() || !matches(executable)) continue;
        matched = true;
        lastResult = ::kill(pid, SIGTERM) == 0;
    }
    // Only the last kill counts: if two processes match and the first kill fails but the second
    // succeeds, the result is true.
    return matched && lastResult;
}

// A desktop-entry string value: backslash and line breaks escaped.
std::string EscapeValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

// One argument of an Exec line: quoted, with the characters that stay
// special inside the quotes escaped, and "%" doubled (field codes).
std::string QuoteExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        // For example, /opt/a$b becomes "/opt/a\$b", and 50% becomes "50%%".
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// A file name from a title: no folder separators, no hidden file.
std::string ShortcutFileName(const std::string& title) {
    std::string name = title;
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    // For example, "a/b" gives "a_b.desktop", ".cfg" gives "_.cfg.desktop" and "" gives
    // "_.desktop".
    if (name.empty() || name.front() == '.') name.insert(0, "_");
    return name + ".desktop";
}

}  // namespace

std::filesystem::path DesktopDir() {
    std::string config = Env("XDG_CONFIG_HOME");
    const std::string home = Env("HOME");
    if (config.empty()) config = home + "/.config";
    // user-dirs.dirs is shell-like: XDG_DESKTOP_DIR="$HOME/Desktop"
    try {
        for (std::string line : SplitString(ReadFileToString(std::filesystem::path(config) / "user-dirs.dirs"), '\n')) {
            if (!line.starts_with("XDG_DESKTOP_DIR=")) continue;
            // The 16 is the length of "XDG_DESKTOP_DIR=". With HOME=/home/u,
            // XDG_DESKTOP_DIR="$HOME/Desktop" yields /home/u/Desktop; a value that is not absolute
            // after expansion is passed over.
            std::string value = line.substr(16);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            if (value.starts_with("$HOME")) value = home + value.substr(5);
            if (!value.empty() && value.front() == '/') return value;
        }
    } catch (const std::exception&) {
        // No user-dirs file: the usual folder.
    }
    return std::filesystem::path(home) / "Desktop";
}

std::string DesktopEntryText(const std::string& title, const std::filesystem::path& executable,
                             const std::filesystem::path& workingDir) {
    // Exec gets two layers: quoting for the command line, then the escaping every value gets, so a
    // backslash added by the quoting is doubled again.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" + EscapeValue(title) + "\n"
           "Exec=" + EscapeValue(QuoteExecArgument(executable.string())) + "\n"
           "Path=" + EscapeValue(workingDir.string()) + "\n"
           "Terminal=false\n";
}

LinuxPlatform::LinuxPlatform(std::filesystem::path desktopDir) : desktopDir_(std::move(desktopDir)) {}

void LinuxPlatform::ShutdownComputer() {
    // Any non-empty value of the variable turns the shutdown into a logged no-op.
    if (!Env("LINGCHUAN_NO_SHUTDOWN").empty()) {
        WriteLog("Shutdown refused: LINGCHUAN_NO_SHUTDOWN is set");
        return;
    }
    char program[] = "systemctl";
    char verb[] = "poweroff";
    char force[] = "--ignore-inhibitors";
    char* argv[] = {program, verb, force, nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        WriteLog("Shutdown failed: systemctl cannot be started");
        return;
    }
    int status = 0;
    // Waits for systemctl to finish, retrying when a signal interrupts the wait; this also reaps
    // the child.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

bool LinuxPlatform::CreateDesktopShortcut(const std::string& title) {
    // An empty folder given at construction means the user's desktop folder as DesktopDir finds
    // it.
    const std::filesystem::path folder = desktopDir_.empty() ? DesktopDir() : desktopDir_;
    const std::filesystem::path file = folder / ShortcutFileName(title);
    std::error_code error;
    // An existing launcher is left as it is and reported as false.
    if (std::filesystem::exists(file, error)) return false;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return false;
    try {
        std::filesystem::create_directories(folder);
        // Desktop entries are UTF-8 by their format; launchers must be executable.
        WriteTextFile(file, DesktopEntryText(title, executable, ProgramDir()), 0755);
        return true;
    } catch (const std::exception& e) {
        WriteLog(std::string("Exception:shortcut ") + e.what());
        return false;
    }
}

bool LinuxPlatform::KillProcessByName(const std::string& exeName) {
    const std::string wanted = FoldCase(exeName);
    return KillOwnProcesses([&](const std::string& executable) {
        // Only the file name of the running executable is compared, after both sides pass through
        // FoldCase, so /usr/bin/tool matches a wanted "tool".
        return FoldCase(std::filesystem::path(executable).filename().string()) == wanted;
    });
}

bool LinuxPlatform::KillProcessByPath(const std::filesystem::path& executable) {
    std::error_code error;
    // The kernel names a process's program file by its absolute path with
    // every link resolved.
    const std::string wanted = std::filesystem::weakly_canonical(std::filesystem::absolute(executable), error).string();
    if (error || wanted.empty()) return false;
    // ExecutableOf drops the " (deleted)" mark, so a process still running a binary replaced by an
    // update matches its path.
    return KillOwnProcesses([&](const std::string& running) { return running == wanted; });
}

WindowId LinuxPlatform::FindWindowByTitle(const std::string& part) { return X11FindWindowByTitle(part); }

std::optional<std::string> LinuxPlatform::WindowCaption(WindowId window) { return X11WindowCaption(window); }

std::string LinuxPlatform::ProcessPathOfWindow(WindowId window) {
    const int pid = X11WindowPid(window);
    // A window with no known process (pid 0 or less) gives an empty path.
    return pid > 0 ? ExecutableOf(pid) : std::string();
}

}  // namespace lingchuan
