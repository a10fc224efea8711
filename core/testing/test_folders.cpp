/*
 * Helpers for tests that run the core against throwaway folders. ScopedTestFolders resets the
 * cached process-wide objects, then points the program, user-data and runtime paths at its three
 * TempDirs. On destruction it resets them again and clears those paths. FileModeOf and
 * ReadLogLines read back what the code under test wrote: a file's permission bits, and the
 * deciphered lines of a log.
 */
#include "core/testing/test_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/files/file_io.h"
#include "core/files/id_sequence.h"
#include "core/files/install_keys.h"
#include "core/files/logger.h"
#include "core/files/order_mode.h"
#include "core/files/paths.h"
#include "core/tasks/kiv_products.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/stock_server.h"
#include "core/tasks/stocks.h"
#include "core/text/cipher_text.h"
#include "core/text/gbk.h"
#include "core/text/text_util.h"

namespace lingchuan::testing {

// Each call drops one cached object, so its next use rebuilds it from the folders and settings
// then in force. The constructor and the destructor both call this, so no test inherits another
// test's state.
void ResetCoreSingletons() {
    ResetLoggerForTesting();
    ResetInstallKeysForTesting();
    SetStocksForTesting(nullptr);
    SetProductsForTesting(nullptr);
    ResetMyWatchForTesting();
    ResetStockServerForTesting();
    ResetIdSequenceForTesting();
    ResetConfigForTesting();
}

ScopedTestFolders::ScopedTestFolders() {
    // The reset comes before the new paths are set, so nothing cached by an earlier test keeps
    // working on files in the old folders.
    ResetCoreSingletons();
    SetProgramDir(program_.path());
    SetUserDataDir(user_.path());
    SetRuntimeDir(runtime_.path());
}

ScopedTestFolders::~ScopedTestFolders() {
    // The body runs before the TempDir members are destroyed, so the caches are dropped and the
    // paths cleared while the folders still exist; the folders are removed afterwards.
    ResetCoreSingletons();
    SetProgramDir({});
    SetUserDataDir({});
    SetRuntimeDir({});
}

unsigned FileModeOf(const std::filesystem::path& file) {
    struct stat info {};
    // EXPECT_EQ is non-fatal: for a missing file the failure is recorded and the function goes on,
    // returning the bits of the zeroed struct, which are 0.
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    return info.st_mode & 07777;
}

std::vector<std::string> ReadLogLines(const std::filesystem::path& file) {
    // The key is read once, so every line is deciphered with the log key in force at the time of
    // the call.
    const std::string key = GetInstallKeys().log;
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(ReadFileToString(file))) {
        try {
            lines.push_back(FromGbkLossy(DecryptHexStr(line, key)));
        } catch (const std::exception&) {
            // A line whose deciphering or decoding throws is kept as a placeholder, so the result
            // still has one entry per line of the file.
            lines.push_back("<bad line>");
        }
    }
    return lines;
}

}  // namespace lingchuan::testing
