#include "core/tasks/input_checks.h"

#include <optional>

#include "core/text/gbk.h"
#include "core/text/number_text.h"
#include "core/text/price_text.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

FieldCheck Fail(std::string_view fieldName, std::string_view suffix) {
    return {false, std::string(fieldName) + std::string(suffix)};
}

// Characters, not bytes: a UTF-8 continuation byte starts no character.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

float StrictFloat(std::string_view text) { return static_cast<float>(StrictTextToFloat(text)); }

// A day's limit as the price box shows it: none for an unknown limit ("-.-"
// or blank) and for a limit of 0, whatever its text ("0.0", "0.00", "0").
std::optional<float> LimitOf(std::string_view text) {
    if (text == "-.-" || IsBlank(text)) return std::nullopt;
    const float limit = StrictFloat(text);
    if (IsZero(limit)) return std::nullopt;
    return limit;
}

// Digits with at most one point among them, after an optional "+".
bool IsPlainDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

}  // namespace

FieldCheck CheckSelected(std::string_view value, std::string_view fieldName) {
    if (value.empty()) return Fail(fieldName, "必须选择！");
    return {};
}

FieldCheck CheckRequired(std::string_view text, bool enabled, std::string_view fieldName) {
    if (enabled && IsBlank(text)) return Fail(fieldName, "必须填写！");
    return {};
}

FieldCheck CheckLots(std::string_view text, bool enabled, std::string_view fieldName) {
    return CheckRequired(text, enabled, fieldName);
}

FieldCheck CheckPriceText(std::string_view text, std::string_view fieldName) {
    // The number the text converts to counts, not the blanks around it
    // (a paste brings them): " -5" is as negative as "-5".
    const size_t first = text.find_first_not_of(" \t\r\n");
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    text = text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
    // No price is below 0: a pasted "-5" fails as out of range.
    if (!text.empty() && text.front() == '-') return Fail(fieldName, "范围必须在0-100000之间！");
    // Plain decimal text only: an exponent ("1e38"), "inf" or a second point
    // is no price the trader typed, whatever the conversion would make of it.
    if (!text.empty() && !IsPlainDecimal(text)) return {false, QuotedText(text) + "不是有效的数字"};
    const size_t point = text.find('.');
    if (point == std::string_view::npos) {
        if (CharacterCount(text) > 5) return Fail(fieldName, "范围必须在0-100000之间！");
        return {};
    }
    if (CharacterCount(text.substr(point + 1)) > 3) return Fail(fieldName, "小数点位数不能超过三位！");
    if (CharacterCount(text.substr(0, point)) > 5) return Fail(fieldName, "范围必须在0-100000之间！");
    return {};
}

bool PriceInWindow(std::string_view price, std::string_view lowerLimit, std::string_view upperLimit) {
    const std::string now = FormatNow("hh:mm");
    if (now < "09:30" || now > "15:00") return true;
    const std::optional<float> lower = LimitOf(lowerLimit);
    if (!lower) return true;
    const float value = StrictFloat(price);
    const std::optional<float> upper = LimitOf(upperLimit);
    return CompareFloat(value, *lower) >= 0 && (!upper || CompareFloat(value, *upper) <= 0);
}

FieldCheck CheckStoreSafeText(std::string_view text, std::string_view fieldName) {
    if (text.find_first_of(",;:|=\r\n") != std::string_view::npos)
        return Fail(fieldName, "不能包含“,”“;”“:”“|”“=”或换行！");
    if (!TryToGbk(text)) return Fail(fieldName, "含有无法保存的字符！");
    return {};
}

}  // namespace lingchuan
