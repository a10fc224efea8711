/*
 * Splits texts at a single byte or at CR LF, searches forward and backward with 1-based positions,
 * and finds and escapes control characters, all over byte views. SplitString copies the views of
 * SplitStringViews, so both give the same pieces.
 */
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

// Every byte of a UTF-8 multibyte character is 0x80 or above, so none counts as a control
// character.
bool IsControlCharacter(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

std::vector<std::string_view> SplitStringViews(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != separator) continue;
        // Each separator closes the piece since the previous one, so adjacent separators give an
        // empty piece.
        pieces.push_back(text.substr(begin, i - begin));
        begin = i + 1;
    }
    // The rest is added only when non-empty: "a;" gives just "a", and "" gives nothing.
    if (begin < text.size()) pieces.push_back(text.substr(begin));
    return pieces;
}

std::vector<std::string> SplitString(std::string_view text, char separator) {
    const std::vector<std::string_view> views = SplitStringViews(text, separator);
    return {views.begin(), views.end()};
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (;;) {
        // Searching for the two-byte pair leaves a lone LF or CR inside its line.
        const auto crlf = text.find("\r\n", begin);
        if (crlf == std::string_view::npos) break;
        lines.emplace_back(text.substr(begin, crlf - begin));
        begin = crlf + 2;
    }
    if (begin < text.size()) lines.emplace_back(text.substr(begin));
    return lines;
}

int PosFrom(std::string_view text, std::string_view part, int start) {
    if (part.empty() || text.size() < part.size()) return -1;
    // A start below 1 is read as the first position.
    if (start < 1) start = 1;
    const auto from = static_cast<std::size_t>(start - 1);
    // Checks the fit before searching: from index 5 a 2-byte part needs 7 bytes, more than
    // "abcabc" has.
    if (from + part.size() > text.size()) return -1;
    const auto found = text.find(part, from);
    return found == std::string_view::npos ? -1 : static_cast<int>(found) + 1;
}

int LastPos(std::string_view text, std::string_view part, int offset) {
    if (part.empty() || text.size() < part.size()) return -1;
    if (offset < 0) offset = 0;
    // last is the greatest 0-based index at which the match may start, size - offset - part size;
    // signed, so a large offset gives a negative value instead of wrapping.
    const long long last = static_cast<long long>(text.size()) - offset - static_cast<long long>(part.size());
    if (last < 0) return -1;
    const auto found = text.rfind(part, static_cast<std::size_t>(last));
    return found == std::string_view::npos ? -1 : static_cast<int>(found) + 1;
}

bool HasControlCharacter(std::string_view text) {
    for (unsigned char c : text)
        if (IsControlCharacter(c)) return true;
    return false;
}

std::string EscapeControlCharacters(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (unsigned char c : text) {
        if (!IsControlCharacter(c)) {
            escaped += static_cast<char>(c);
            continue;
        }
        escaped += "\\x";
        // High nibble, then low nibble: ESC (0x1b) gives "1" and "b".
        escaped += kHex[c >> 4];
        escaped += kHex[c & 0x0f];
    }
    return escaped;
}

}  // namespace lingchuan
