#pragma once
// Numbers from and to text, independent of the process locale: the decimal
// point is always ".", whatever the desktop's language says.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace lingchuan {

// The conversion message the trader sees names the failing text in Chinese
// quotes: "“1.2.3”不是有效的数字", "“2x”不是有效的整数".
//
// 0 for an empty or blank text, else the number the text spells (blanks
// around it allowed). Raises ConversionError for anything else, infinities
// and NaN included.
double TextToFloat(std::string_view text);
// The strict form: the empty or blank text raises too.
double StrictTextToFloat(std::string_view text);
// What StrictTextToFloat reads; none where it raises.
std::optional<double> TryTextToFloat(std::string_view text);
// 0 for the empty text, else the 32-bit integer the text spells (blanks
// around it allowed). Raises ConversionError for anything else.
int TextToInt(std::string_view text);
// The strict form: the empty text raises too.
int StrictTextToInt(std::string_view text);

// The count a text of decimal digits alone spells (no sign, no blanks), as
// the program writes counts into its own files; none for any other text or
// a count beyond T.
template <class T>
std::optional<T> ParseCount(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The text in the Chinese quotes of the conversion messages: "“1.2.3”".
std::string QuotedText(std::string_view text);

// True for a non-blank text that TextToFloat accepts.
bool IsFloat(std::string_view text);
// True for a text that StrictTextToInt accepts (the empty text is no integer).
bool IsInteger(std::string_view text);
// True when the text is empty or holds only blanks and control characters.
bool IsBlank(std::string_view text);

// `value` with exactly `decimals` digits after the ".", rounded as printf does.
std::string FormatFixed(double value, int decimals);

}  // namespace lingchuan
