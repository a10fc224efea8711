/*
 * Lets a test rerun itself as the first process of a fresh PID namespace made by unshare, and lets
 * the rerun copy know that it is inside. RerunInPrivatePidNamespace probes which unshare command
 * line works by running it with true. It then runs this test binary again, filtered to the current
 * test, with a marker variable added. InPrivatePidNamespace checks that marker together with being
 * PID 1.
 */
#include "updater/testing/private_pid_namespace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "updater/testing/child_process.h"

namespace lingchuan::testing {
namespace {

constexpr const char* kMarker = "LINGCHUAN_PRIVATE_PID_NAMESPACE";

// Runs `args` (the program looked up in PATH) with `environment`; the exit
// code, or -1 when it could not start or ended by a signal.
int Run(const std::vector<std::string>& args, const std::vector<std::string>& environment, bool quiet) {
    // args.front() is the program and the rest are its arguments; the PATH lookup lets "unshare"
    // be named bare.
    const pid_t child = StartProgram(args.front(), std::vector<std::string>(args.begin() + 1, args.end()), environment,
                                     {.searchPath = true, .quiet = quiet, .errorFile = {}});
    if (child < 0) return -1;
    int status = 0;
    // A wait interrupted by a signal is retried; any other waitpid error gives -1.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool InPrivatePidNamespace() {
    const char* marker = std::getenv(kMarker);
    // PID 1 is required as well, so a process that only inherited the marker, such as one started
    // by the rerun test, does not count.
    return marker != nullptr && std::string(marker) == "1" && ::getpid() == 1;
}

void RerunInPrivatePidNamespace() {
    const std::vector<std::string> plain = {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"};
    std::vector<std::string> asUser = plain;
    // The flag goes right after the program name, giving "unshare --map-root-user --pid ...".
    asUser.insert(asUser.begin() + 1, "--map-root-user");
    const std::vector<std::string> environment = CurrentEnvironment();

    std::vector<std::string> unshare;
    // The plain form is tried first, and the first form that runs true with exit code 0 is kept;
    // probes run quietly, so a refusal prints nothing.
    for (const auto& candidate : {plain, asUser}) {
        std::vector<std::string> probe = candidate;
        probe.push_back("true");
        if (Run(probe, environment, true) == 0) {
            unshare = candidate;
            break;
        }
    }
    if (unshare.empty()) {
        // GTEST_SKIP returns from this function, so nothing below runs without a working command.
        GTEST_SKIP() << "skipped: this test ends processes and runs only in a private PID namespace, "
                        "but `unshare --pid --fork --mount-proc` is not permitted here";
    }

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> args = unshare;
    // The running binary, found through /proc, so the rerun is this same test program whatever
    // path started it.
    args.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    args.push_back(std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name());
    std::vector<std::string> inside = environment;
    inside.push_back(std::string(kMarker) + "=1");
    // The rerun's gtest output goes to this process's terminal; only its exit code is checked
    // here.
    EXPECT_EQ(Run(args, inside, false), 0) << "the test failed in its private PID namespace (see above)";
}

}  // namespace lingchuan::testing
