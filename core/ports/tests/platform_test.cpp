/*
 * Tests LinuxPlatform on real children spawned from copies of /bin/sleep. It checks ending
 * processes by name in any case and by resolved program file, the desktop shortcut file and its
 * escaping, and the window helpers without an X11 display. A FakePlatform then checks that the
 * free helpers go through the installed platform.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/ports/linux_platform.h"
#include "core/ports/x11_windows.h"
#include "core/testing/fake_platform.h"
#include "core/testing/test_folders.h"

extern char** environ;

namespace lingchuan {
namespace {

using testing::ReadLogLines;
using testing::ScopedFakePlatform;
using testing::ScopedTestFolders;

TEST(KillProcessByNameTest, EndsOwnProcessesOfThatNameInAnyCase) {
    ScopedTestFolders folders;
    // The pid suffix keeps the name unique, so no unrelated process of the user matches.
    const std::string name = "lc-sleeper-" + std::to_string(::getpid());
    const auto program = folders.programDir() / name;
    std::filesystem::copy_file("/bin/sleep", program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::string path = program.string();
    char seconds[] = "300";
    char* argv[] = {path.data(), seconds, nullptr};
    pid_t children[2] = {};
    // Two children of one name check that every match is ended, not only the first.
    for (pid_t& child : children) ASSERT_EQ(posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ), 0);

    LinuxPlatform platform;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Wait until both have turned into the sleeper (exec done).
    EXPECT_TRUE(platform.KillProcessByName(upper));
    for (pid_t child : children) {
        int status = 0;
        // Reaping each child shows it died of SIGTERM.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
    }
    // Both children were reaped above, so nothing of that name remains.
    EXPECT_FALSE(platform.KillProcessByName(name));  // none left
    EXPECT_FALSE(platform.KillProcessByName("no-such-program-here"));
}

// Two installations run a program of the same name; only the one whose
// program file is asked for is ended, also when it was replaced since it
// started and when it is named through a link to its folder.
TEST(KillProcessByPathTest, EndsOnlyTheProcessesOfThatProgramFile) {
    ScopedTestFolders folders;
    const auto mine = folders.programDir() / "mine";
    const auto other = folders.programDir() / "other";
    std::vector<pid_t> children;
    auto start = [&](const std::filesystem::path& program) {
        std::string path = program.string();
        char seconds[] = "300";
        char* argv[] = {path.data(), seconds, nullptr};
        pid_t child = 0;
        EXPECT_EQ(posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ), 0);
        children.push_back(child);
        return child;
    };
    // Both folders hold a program of the same name, so only the path match can tell them apart.
    for (const auto& folder : {mine, other}) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file("/bin/sleep", folder / "lingchuan");
    }
    const pid_t replaced = start(mine / "lingchuan");
    const pid_t elsewhere = start(other / "lingchuan");
    // Wait until both have turned into the sleeper (exec done), then replace
    // the program file under the first as an update would.
    for (const pid_t child : children) {
        // Polls up to 500 times at 10 ms each, five seconds in all, until /proc/<pid>/exe names
        // the spawned program, which means exec has run.
        for (int i = 0; i < 500; ++i) {
            std::error_code error;
            if (std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error).filename() ==
                "lingchuan")
                break;
            ::usleep(10000);
        }
    }
    // Copying and then renaming replaces the directory entry. The first child keeps the old file
    // while `current` runs the new one, and both must count as this program.
    std::filesystem::copy_file("/bin/sleep", mine / "lingchuan.new");
    std::filesystem::rename(mine / "lingchuan.new", mine / "lingchuan");
    const pid_t current = start(mine / "lingchuan");
    // The link and the `.` make the kill resolve links and normalise the path before comparing.
    std::filesystem::create_directory_symlink(mine, folders.programDir() / "link");

    LinuxPlatform platform;
    EXPECT_TRUE(platform.KillProcessByPath(folders.programDir() / "link" / "." / "lingchuan"));
    for (const pid_t child : {replaced, current}) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
    }
    int status = 0;
    // WNOHANG returns 0 while the child still runs.
    EXPECT_EQ(::waitpid(elsewhere, &status, WNOHANG), 0) << "another installation's desk runs on";
    EXPECT_FALSE(platform.KillProcessByPath(mine / "lingchuan"));  // none left
    EXPECT_FALSE(platform.KillProcessByPath(folders.programDir() / "missing" / "lingchuan"));
    ::kill(elsewhere, SIGTERM);
    ASSERT_EQ(::waitpid(elsewhere, &status, 0), elsewhere);
}

TEST(DesktopShortcutTest, CreatedOnceAndAgainForANewTitle) {
    ScopedTestFolders folders;
    const auto desktop = folders.userDir() / "Desktop";
    // An explicit folder keeps the test off the user's real desktop.
    LinuxPlatform platform(desktop);
    EXPECT_TRUE(platform.CreateDesktopShortcut("翎川期货自动交易软件"));
    EXPECT_FALSE(platform.CreateDesktopShortcut("翎川期货自动交易软件"));
    EXPECT_TRUE(platform.CreateDesktopShortcut("翎川期货"));
    // The count of three below shows that this title's file lands inside the desktop folder.
    EXPECT_TRUE(platform.CreateDesktopShortcut("../escape"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(desktop)) ++files;
    EXPECT_EQ(files, 3);
    const std::string text = ReadFileToString(desktop / "翎川期货自动交易软件.desktop");
    EXPECT_NE(text.find("Name=翎川期货自动交易软件\n"), std::string::npos);
    EXPECT_NE(text.find("Path=" + folders.programDir().string() + "\n"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(desktop / "翎川期货.desktop").permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);
}

TEST(DesktopShortcutTest, ExecLineQuotesThePath) {
    // In the file text, % becomes %%, $ becomes \\$, and one backslash becomes four. Quoting
    // escapes $ and the backslash with a backslash, then the string-value escape doubles every
    // backslash.
    const std::string text = DesktopEntryText("a\nb", "/opt/my apps/100%/$x\\lingchuan", "/opt/my apps");
    EXPECT_NE(text.find("Name=a\\nb\n"), std::string::npos);
    EXPECT_NE(text.find("Exec=\"/opt/my apps/100%%/\\\\$x\\\\\\\\lingchuan\"\n"), std::string::npos) << text;
}

TEST(WindowHelpersTest, WithoutADisplayNothingIsFoundAndCaptionFailureIsLogged) {
    ScopedTestFolders folders;
    const char* display = std::getenv("DISPLAY");
    // DISPLAY is saved and unset so the X11 helpers find no display, then restored before the log
    // check.
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    EXPECT_EQ(X11FindWindowByTitle("条件预警[运行中]"), 0u);
    EXPECT_FALSE(X11WindowCaption(42).has_value());
    EXPECT_EQ(GetWindowCaption(42), "");  // the default platform, no display
    if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
    // The id 42 appears as the 16 uppercase hexadecimal digits 000000000000002A.
    EXPECT_EQ(ReadLogLines(folders.logFile()).back().substr(8), ":Exception getCaption:hwnd=000000000000002A");
}

TEST(WindowHelpersTest, CaptionsAreCutTo127Characters) {
    std::string caption;
    // The string holds 129 three-byte characters and then 11 ASCII ones. Cutting to 127 characters
    // keeps 381 bytes and none of the x.
    for (int i = 0; i < 140; ++i) caption += i < 129 ? "窗" : "x";
    const std::string cut = CutToCharacters(caption, 127);
    EXPECT_EQ(cut.size(), 127u * 3);
    EXPECT_EQ(cut.find("x"), std::string::npos);  // a part in characters 130 to 140 is not there
    EXPECT_EQ(CutToCharacters("abc", 127), "abc");
}

TEST(WindowHelpersTest, KillProcessOfWindowUsesTheExecutableName) {
    ScopedTestFolders folders;
    ScopedFakePlatform fake;
    fake.platform.AddWindow({7, "其他窗口", "/usr/bin/other"});
    fake.platform.AddWindow({9, "通达信 条件预警[运行中]", "/opt/tdx/TdxW"});
    // Window 9 matches because its caption holds the part after other text.
    EXPECT_EQ(FindWindowByTitle("条件预警[运行中]"), 9u);
    EXPECT_EQ(FindWindowByTitle("nothing"), 0u);
    EXPECT_EQ(GetWindowCaption(7), "其他窗口");
    fake.platform.SetKillResult(true);
    EXPECT_TRUE(KillProcessOfWindow(9));
    EXPECT_FALSE(KillProcessOfWindow(0));  // no window: nothing ended
    // Only the executable's file name reaches KillProcessByName, and window 0 added nothing.
    EXPECT_EQ(fake.platform.killed(), std::vector<std::string>{"TdxW"});
    ShutdownComputer();
    EXPECT_EQ(fake.platform.shutdowns(), 1);
}

}  // namespace
}  // namespace lingchuan
