/*
 * Builds the process-wide quote-server list. The constructor reads the enciphered file once,
 * deciphers it with the installation's quote-server key, splits it into lines, converts each line
 * from GBK and shuffles the result. GetStockServer creates that single instance lazily under a
 * mutex, and ResetStockServerForTesting drops it so that the next call reads the file again.
 */
#include "core/tasks/stock_server.h"

#include <memory>
#include <mutex>

#include "core/files/file_io.h"
#include "core/files/install_keys.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/text/cipher_text.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"
#include "core/text/hashed_list.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

std::mutex g_mutex;
std::unique_ptr<TStockServer> g_stockServer;

}  // namespace

TStockServer::TStockServer(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
    std::error_code missing;
    // A missing file, or one whose existence cannot be checked (exists then returns false and
    // fills the error code), leaves servers_ as nullopt and logs nothing.
    if (!std::filesystem::exists(fileName_, missing)) return;
    std::string bytes;
    try {
        bytes = ReadFileToString(fileName_, kDataFileLimit);
    } catch (const FileError& error) {
        WriteLog("StockServer:" + std::string(error.what()));
        // A read failure is logged, and servers_ stays nullopt just as for a missing file.
        return;
    }
    std::vector<std::string> servers;
    for (const std::string& line : SplitLines(DecryptStr(bytes, GetInstallKeys().quoteServer)))
        servers.push_back(FromGbkLossy(line));
    ShuffleStrings(servers);
    WriteLog("IP count:" + std::to_string(servers.size()));
    servers_ = std::move(servers);
}

const TStockServer& GetStockServer() {
    std::lock_guard lock(g_mutex);
    if (!g_stockServer) g_stockServer = std::make_unique<TStockServer>(ProgramDir() / "stockhq.dat");
    return *g_stockServer;
}

void ResetStockServerForTesting() {
    std::lock_guard lock(g_mutex);
    g_stockServer.reset();
}

}  // namespace lingchuan
