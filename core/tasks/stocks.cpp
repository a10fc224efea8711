/*
 * Loads the contract-name table. The constructor creates an empty file when none exists; otherwise
 * it reads the file within kDataFileLimit and hands the bytes to Load. Load inflates the bytes and
 * adds each CR LF line that decodes as GBK. GetStocks builds one shared table lazily under a
 * mutex, and SetStocksForTesting swaps that table out.
 */
#include "core/tasks/stocks.h"

#include <mutex>

#include "core/files/file_io.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/text/compress.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

std::mutex g_mutex;
std::unique_ptr<TStocks> g_stocks;

}  // namespace

TStocks::TStocks(std::filesystem::path fileName) {
    const std::string source = fileName.filename().string();
    std::error_code missing;
    if (!std::filesystem::exists(fileName, missing)) {
        WriteLog(source + " not found, contract names stay empty");
        try {
            // Once the empty file exists, later starts read zero bytes, which Load skips at its
            // first check.
            CreateEmptyFile(fileName);
        } catch (const FileError& error) {
            WriteLog(error.what());
        }
        return;
    }
    std::string bytes;
    try {
        bytes = ReadFileToString(fileName, kDataFileLimit);
    } catch (const FileError& error) {
        WriteLog(error.what());
        return;
    }
    Load(bytes, source);
}

TStocks TStocks::FromBytes(std::string_view compressed) {
    TStocks stocks;
    stocks.Load(compressed, "stocks.dat");
    return stocks;
}

void TStocks::Load(std::string_view compressed, const std::string& source) {
    if (compressed.empty()) return;
    // Even when the stream is damaged, the text that came back is still cut into lines below, so
    // whatever inflated before the damage is kept.
    const std::string text = DecompressString(compressed, &inflateError_, kInflatedDataLimit);
    if (!inflateError_.empty()) WriteLog(source + ": " + inflateError_);
    // GBK never uses CR or LF inside a character, so the lines can be cut
    // before they are decoded, and one bad line costs only itself.
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // A final piece without CR LF still counts as a line, but a trailing CR LF adds no empty
        // line: "a=1\r\nb=2" gives two lines, while "a=1\r\n" gives one.
        start = last ? text.size() : end + 2;
        // Skipped lines are counted too, so the number in the log is the line's position in the
        // inflated text.
        ++lineNumber;
        auto decoded = TryFromGbk(line);
        if (!decoded) {
            WriteLog(source + ": line " + std::to_string(lineNumber) + " is not valid GBK, skipped");
            continue;
        }
        items_.Add(std::move(*decoded));
    }
}

std::string TStocks::GetName(std::string_view code) const {
    return ValueOf(items_, code);
}

const TStocks& GetStocks() {
    std::lock_guard lock(g_mutex);
    if (!g_stocks) g_stocks = std::make_unique<TStocks>(ProgramDir() / "stocks.dat");
    return *g_stocks;
}

std::string StockName(std::string_view code) {
    return GetStocks().GetName(code);
}

void SetStocksForTesting(std::unique_ptr<TStocks> stocks) {
    std::lock_guard lock(g_mutex);
    // Passing nullptr leaves g_stocks empty, so the next GetStocks call builds the table from the
    // file again.
    g_stocks = std::move(stocks);
}

}  // namespace lingchuan
