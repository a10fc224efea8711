#include "core/testing/test_folders.h"

#include "core/cipher_text.h"
#include "core/file_io.h"
#include "core/gbk.h"
#include "core/id_sequence.h"
#include "core/order_mode.h"
#include "core/install_keys.h"
#include "core/kiv_products.h"
#include "core/logger.h"
#include "core/my_watch.h"
#include "core/paths.h"
#include "core/stock_server.h"
#include "core/stocks.h"
#include "core/text_util.h"

namespace lingchuan::testing {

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
    ResetCoreSingletons();
    SetProgramDir(program_.path());
    SetUserDataDir(user_.path());
    SetRuntimeDir(runtime_.path());
}

ScopedTestFolders::~ScopedTestFolders() {
    ResetCoreSingletons();
    SetProgramDir({});
    SetUserDataDir({});
    SetRuntimeDir({});
}

std::vector<std::string> ReadLogLines(const std::filesystem::path& file) {
    const std::string key = GetInstallKeys().log;
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(ReadFileToString(file))) {
        try {
            lines.push_back(FromGbkLossy(DecryptHexStr(line, key)));
        } catch (const std::exception&) {
            lines.push_back("<bad line>");
        }
    }
    return lines;
}

}  // namespace lingchuan::testing
