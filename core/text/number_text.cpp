/*
 * Parses numbers with std::from_chars, which ignores the locale, after trimming spaces and tabs
 * and one leading "+". The lenient forms turn empty (or, for floats, blank) text into 0 and then
 * call the strict forms. The strict forms raise ConversionError with the text in QuotedText's
 * quotes. Formatting goes through std::to_chars in fixed notation.
 */
#include "core/text/number_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/text/errors.h"

namespace lingchuan {
namespace {

// Trims only spaces and tabs, while IsBlank counts every byte up to ' '. So "\n" reads as 0 in
// TextToFloat, but "\n5" raises.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// from_chars takes no "+" sign; a "-" it handles itself.
std::string_view DropPlus(std::string_view text) {
    // "+5" becomes "5". "+-5", "++5" and a lone "+" keep their sign, so from_chars rejects them.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

std::optional<double> ParseFloat(std::string_view text) {
    text = DropPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    double value = 0;
    // The general format takes fixed and scientific forms. It also reads "inf" and "nan", which
    // the isfinite test then refuses.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::general);
    // The end test rejects trailing text: "1.2" is read from "1.2.3", but the rest is left over.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text) {
    text = DropPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    int value = 0;
    // Values outside int give result_out_of_range, so they come back as none.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The platform's conversion message, in Chinese: it names the failing text.
[[noreturn]] void NotANumber(std::string_view text, const char* what) {
    throw ConversionError(QuotedText(text) + "不是有效的" + what);
}

}  // namespace

double TextToFloat(std::string_view text) {
    if (IsBlank(text)) return 0;
    return StrictTextToFloat(text);
}

double StrictTextToFloat(std::string_view text) {
    const auto value = ParseFloat(text);
    if (!value) NotANumber(text, "数字");
    return *value;
}

std::optional<double> TryTextToFloat(std::string_view text) { return ParseFloat(text); }

int TextToInt(std::string_view text) {
    // Only the empty text is 0 here. "  " is trimmed to empty in ParseInt and raises.
    if (text.empty()) return 0;
    return StrictTextToInt(text);
}

int StrictTextToInt(std::string_view text) {
    const auto value = ParseInt(text);
    if (!value) NotANumber(text, "整数");
    return *value;
}

std::string QuotedText(std::string_view text) { return "“" + std::string(text) + "”"; }

bool IsFloat(std::string_view text) { return !IsBlank(text) && ParseFloat(text).has_value(); }

bool IsInteger(std::string_view text) { return ParseInt(text).has_value(); }

bool IsBlank(std::string_view text) {
    for (unsigned char c : text)
        if (c > ' ') return false;
    return true;
}

std::string FormatFixed(double value, int decimals) {
    // When the digits still do not fit (a very large `decimals`), to_chars reports an error and
    // the result is "".
    char buffer[400];  // the largest double has 309 integer digits
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return std::string();
    return std::string(buffer, end);
}

}  // namespace lingchuan
