#pragma once
// The contract-name table of the supplied file "stocks.dat": a zlib stream
// whose inflated content is GBK text of lines code "=" name, each ended by
// CR LF. Codes are compared without regard to case; when a code occurs twice,
// the later line wins.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/hashed_list.h"

namespace lingchuan {

class TStocks {
public:
    // Reads the file. A missing file is created empty; a damaged one keeps
    // the lines that could be read, and so does one that would inflate to
    // more than kInflatedDataLimit. Problems are logged, never raised, so the
    // desk always starts.
    explicit TStocks(std::filesystem::path fileName);
    // A table from the bytes of such a file (no file involved).
    static TStocks FromBytes(std::string_view compressed);

    // The name of the code, "" when unknown.
    std::string GetName(std::string_view code) const;
    size_t size() const { return items_.Count(); }
    // The entries code "=" name (UTF-8), in file order.
    const HashedStringList& items() const { return items_; }
    // The decompression error box ("解压流时出现内部错误:", LF, the reason)
    // when the stream was damaged; "" when it inflated whole.
    const std::string& inflateError() const { return inflateError_; }

private:
    TStocks() = default;
    void Load(std::string_view compressed, const std::string& source);

    HashedStringList items_;
    std::string inflateError_;
};

// The process-wide table of "stocks.dat" in the program folder, read once.
const TStocks& GetStocks();
// GetStocks().GetName(code).
std::string StockName(std::string_view code);

// Installs a table in place of the file's (tests); nullptr drops it so that
// the next GetStocks reads the file again.
void SetStocksForTesting(std::unique_ptr<TStocks> stocks);

}  // namespace lingchuan
