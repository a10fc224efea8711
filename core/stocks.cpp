/*
 * Maps contract codes to their names from the compressed stocks.dat of the program folder. The
 * constructor reads the file, or creates it empty when it is missing. FromBytes loads given bytes.
 * Load decompresses the bytes and keeps every line of the form code=name, decoded from GBK, under
 * a lowercased code. GetStocks builds one shared instance under a mutex on first use;
 * SetStocksForTesting replaces that instance.
 */
#include "core/stocks.h"

#include <mutex>

#include "core/compress.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/gbk.h"
#include "core/paths.h"

namespace lingchuan {
namespace {

// Only ASCII A–Z change; GBK bytes are negative or above 'Z' and stay as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

void Log(const std::string& message) {
    (void)message;  // TODO(log)
}

std::mutex g_mutex;
std::unique_ptr<TStocks> g_stocks;

}  // namespace

TStocks::TStocks(std::filesystem::path fileName) {
    const std::string source = fileName.filename().string();
    std::error_code missing;
    // Creating the empty file does not fill the map; the names stay empty for this run.
    if (!std::filesystem::exists(fileName, missing)) {
        Log(source + " not found, contract names stay empty");
        try {
            CreateEmptyFile(fileName);
        } catch (const FileError& error) {
            Log(error.what());
        }
        return;
    }
    std::string bytes;
    try {
        bytes = ReadFileToString(fileName);
    } catch (const FileError& error) {
        Log(error.what());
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
    // Empty input leaves the map empty without calling the decompressor.
    if (compressed.empty()) return;
    std::string error;
    const std::string text = DecompressString(compressed, &error);
    // A decompression error is logged, but whatever text came back is still parsed.
    if (!error.empty()) Log(source + ": " + error);
    // GBK never uses CR or LF inside a character, so the lines can be cut
    // before they are decoded, and one bad line costs only itself.
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        // Lines break only at CRLF, so a lone LF stays inside the line.
        size_t end = text.find("\r\n", start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = last ? text.size() : end + 2;
        ++lineNumber;
        const size_t equals = line.find('=');
        // Lines without '=' are dropped before decoding and are not logged.
        if (equals == std::string_view::npos) continue;
        auto decoded = TryFromGbk(line);
        if (!decoded) {
            Log(source + ": line " + std::to_string(lineNumber) + " is not valid GBK, skipped");
            continue;
        }
        // The first '=' splits the line, so a name may contain '='; a repeated code keeps the last
        // line's name.
        const size_t at = decoded->find('=');
        names_[Lower(decoded->substr(0, at))] = decoded->substr(at + 1);
    }
}

// The lookup lowercases the code the same way as Load, so "AG1212" finds "ag1212". An unknown code
// gives an empty string.
std::string TStocks::GetName(std::string_view code) const {
    const auto it = names_.find(Lower(code));
    return it == names_.end() ? std::string() : it->second;
}

const TStocks& GetStocks() {
    std::lock_guard lock(g_mutex);
    // The file is read once, on the first call; later calls return the same instance.
    if (!g_stocks) g_stocks = std::make_unique<TStocks>(ProgramDir() / "stocks.dat");
    return *g_stocks;
}

std::string StockName(std::string_view code) {
    return GetStocks().GetName(code);
}

void SetStocksForTesting(std::unique_ptr<TStocks> stocks) {
    std::lock_guard lock(g_mutex);
    // Replacing the instance destroys the old one, so references that GetStocks returned earlier
    // must not be used after this call.
    g_stocks = std::move(stocks);
}

}  // namespace lingchuan
