/*
 * Splits simfront's text files into numbered lines of blank-separated fields and parses numeric
 * fields strictly with std::from_chars. Parse failures throw SimFrontError prefixed with a
 * "file:line" location built by Where. SplitTextLines returns views into its input, so the text
 * must outlive the result.
 */
#include "platform/simfront/text_lines.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/simfront/simfront_error.h"

namespace lingchuan::simfront {

std::vector<TextLine> SplitTextLines(std::string_view text) {
    std::vector<TextLine> lines;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A final line without a newline empties the text, ending the loop after it is processed.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Every physical line is counted, including blank and comment-only ones, so numbers in
        // messages match the file.
        ++number;
        // A "#" anywhere cuts the rest of the line, even inside a field.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        TextLine parsed{number, {}};
        std::size_t pos = 0;
        while (pos < line.size()) {
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
            const std::size_t start = pos;
            while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r') ++pos;
            if (pos > start) parsed.fields.push_back(line.substr(start, pos - start));
        }
        if (!parsed.fields.empty()) lines.push_back(std::move(parsed));
    }
    return lines;
}

std::string Where(const std::string &file, int line) { return file + ":" + std::to_string(line); }

double ParseDouble(std::string_view text, const std::string &where, const char *what) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be consumed, so "12abc" fails, as does a leading '+'. The isfinite
    // check rejects "inf" and "nan", which from_chars accepts.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        throw SimFrontError(where + ": " + what + " \"" + std::string(text) + "\" is not a number");
    }
    return value;
}

int ParseInt(std::string_view text, const std::string &where, const char *what) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Values outside int's range come back from from_chars as result_out_of_range and are reported
    // the same way.
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw SimFrontError(where + ": " + what + " \"" + std::string(text) + "\" is not a whole number");
    }
    return value;
}

std::string ReadWholeFile(const std::string &path) {
    // Binary mode keeps the bytes as they are; '\r' is left for SplitTextLines to treat as a
    // blank.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SimFrontError(path + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    // A read failure after opening is caught here; an empty file returns an empty string.
    if (in.bad()) throw SimFrontError(path + ": cannot be read");
    return content.str();
}

}  // namespace lingchuan::simfront
