#pragma once
// Points the program folder and the user folder at fresh temporary folders
// for the scope, and resets the process-wide objects that remember files or
// keys (logger, installation keys, id sequence, order-mode flag), so each
// test starts as a fresh run. The runtime folder moves to a temporary folder too.
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/temp_dir.h"

namespace lingchuan::testing {

class ScopedTestFolders {
public:
    ScopedTestFolders();
    ~ScopedTestFolders();
    ScopedTestFolders(const ScopedTestFolders&) = delete;
    ScopedTestFolders& operator=(const ScopedTestFolders&) = delete;

    const std::filesystem::path& programDir() const { return program_.path(); }
    const std::filesystem::path& userDir() const { return user_.path(); }
    const std::filesystem::path& runtimeDir() const { return runtime_.path(); }
    std::filesystem::path logFile() const { return program_.path() / "qel.log"; }

private:
    TempDir program_;
    TempDir user_;
    TempDir runtime_;
};

// Resets every process-wide object that caches a file, a folder or a key.
void ResetCoreSingletons();

// The permission bits of a file (07777), as stat gives them; a file that is
// not there fails the test that asks.
unsigned FileModeOf(const std::filesystem::path& file);

// The lines of a log file, each deciphered with the log key in force and
// decoded from GBK. A line that is not hex text comes back as "<bad line>".
std::vector<std::string> ReadLogLines(const std::filesystem::path& file);

}  // namespace lingchuan::testing
