// Writes the supplied data files of the installation from their readable
// sources in data/src, and checks each result by reading it back the way the
// desk does:
//   make_data_file products <products.xml> <products.dat>   XML, GBK
//   make_data_file stocks   <stocks.txt>   <stocks.dat>     zlib stream of GBK lines
//   make_data_file stockhq  <stockhq.txt>  <stockhq.dat>    GBK lines, DES-enciphered under
//                                                           the default quote-server key
//   make_data_file text     <source.txt>   <target.txt>     GBK text with CR LF line ends
//                                                           (the disclaimer "免责声明.txt")
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_io.h"
#include "core/files/install_keys.h"
#include "core/tasks/kiv_products.h"
#include "core/tasks/stocks.h"
#include "core/text/cipher_text.h"
#include "core/text/compress.h"
#include "core/text/gbk.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

// The lines of a source list, without "#" comments and empty lines.
std::vector<std::string> SourceLines(const std::string& text) {
    // Splits at LF and strips one trailing CR, so LF and CR LF sources give the same lines; only a
    // line whose first byte is "#" is a comment, so an indented "#" line is kept.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Steps past the LF; after the last line, start reaches at least the size, which ends the
        // loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

bool IsBlankText(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string MakeProducts(const std::string& source) {
    const std::string declaration = "encoding=\"UTF-8\"";
    const size_t at = source.find(declaration);
    // The declaration must come before the first "?>"; it is then rewritten to name GBK, the
    // encoding the bytes are converted to.
    if (at == std::string::npos || at > source.find("?>")) Fail("the source must declare encoding=\"UTF-8\"");
    std::string text = source;
    text.replace(at, declaration.size(), "encoding=\"GBK\"");
    const std::string gbk = ToGbk(text);
    // The GBK bytes are parsed back into the product table, and an empty table stops the build.
    const TKivProducts check = TKivProducts::FromXml(gbk);
    if (check.Count() == 0) Fail("the product table is empty");
    std::printf("products.dat: %zu products\n", check.Count());
    return gbk;
}

std::string MakeStocks(const std::string& source) {
    std::string text;
    const std::vector<std::string> lines = SourceLines(source);
    for (const std::string& line : lines) {
        if (line.find('=') == std::string::npos) Fail("no \"=\" in line: " + line);
        // Each line is closed by CR LF before conversion to GBK and compression.
        text += line + "\r\n";
    }
    const std::string packed = CompressString(ToGbk(text));
    const TStocks check = TStocks::FromBytes(packed);
    // The parsed list has fewer entries than source lines when codes repeat, which is reported as
    // duplicates.
    if (check.size() != lines.size()) Fail("the contract list has duplicate codes");
    std::printf("stocks.dat: %zu contracts\n", check.size());
    return packed;
}

std::string MakeStockServers(const std::string& source) {
    const std::vector<std::string> lines = SourceLines(source);
    if (lines.empty()) Fail("the quote-server list is empty");
    std::string text;
    // Lines are joined by CR LF with none after the last, so SplitLines on the deciphered text
    // gives exactly one line per server.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    const std::string key = DefaultInstallKeys().quoteServer;
    // Enciphered under the quote-server key of the default install keys, then deciphered with the
    // same key to confirm the line count.
    const std::string enciphered = EncryptStr(ToGbk(text), key);
    if (SplitLines(DecryptStr(enciphered, key)).size() != lines.size()) Fail("the quote-server list does not read back");
    std::printf("stockhq.dat: %zu servers\n", lines.size());
    return enciphered;
}

std::string MakeText(const std::string& source) {
    std::string text;
    // Drops every CR and writes each LF as CR LF, so any LF or CR LF line end becomes CR LF and a
    // CR not followed by LF vanishes.
    for (char c : source) {
        if (c == '\r') continue;
        if (c == '\n') text += '\r';
        text += c;
    }
    if (IsBlankText(text)) Fail("the text is empty");
    const std::string gbk = ToGbk(text);
    // The text must read back unchanged from GBK, or nothing is written.
    if (FromGbk(gbk) != text) Fail("the text does not read back");
    return gbk;
}

int Run(int argc, char** argv) {
    // Wrong arguments give exit code 2; a builder that fails raises std::runtime_error, which main
    // reports with exit code 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s products|stocks|stockhq|text <source> <target>\n", argv[0]);
        return 2;
    }
    const std::string_view kind = argv[1];
    const std::string source = ReadFileToString(argv[2]);
    std::string bytes;
    if (kind == "products")
        bytes = MakeProducts(source);
    else if (kind == "stocks")
        bytes = MakeStocks(source);
    else if (kind == "stockhq")
        bytes = MakeStockServers(source);
    else if (kind == "text")
        bytes = MakeText(source);
    else
        Fail("unknown data file kind: " + std::string(kind));
    // The target is written only after its builder has checked the result.
    WriteTextFile(argv[3], bytes);
    return 0;
}

}  // namespace
}  // namespace lingchuan

int main(int argc, char** argv) {
    try {
        return lingchuan::Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
}
