/*
 * Starts test programs directly through posix_spawn rather than a shell, so each argument reaches
 * the child exactly as given. StartProgram copies the argument and environment strings into
 * buffers it owns and builds the null-terminated pointer arrays that spawn needs. It then adds
 * file actions that send the child's output to /dev/null or its standard error to a file.
 * CurrentEnvironment gives callers the parent's own environment to extend.
 */
#include "updater/testing/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace lingchuan::testing {

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> environment;
    // environ ends with a null pointer, which stops the walk; each entry becomes its own
    // std::string.
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    return environment;
}

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, StartOptions options) {
    // argv[0] is the program as given, so program "unshare" with args {"--pid"} yields {"unshare",
    // "--pid", nullptr}.
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Copied because the caller's strings are const and spawn takes char*; the copies live until
    // the function returns, past the spawn call.
    std::vector<std::string> envStrings = environment;
    std::vector<char*> envp;
    for (std::string& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    } else if (!options.errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t child = 0;
    const int started = options.searchPath
                            ? posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data())
                            : posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn reports failure through its return value; any nonzero result becomes -1 and
    // child is not used.
    return started == 0 ? child : -1;
}

}  // namespace lingchuan::testing
