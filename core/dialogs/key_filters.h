#pragma once
// The key filters of the strategy dialogs' edit boxes. A filter sees one
// typed character with the box's text as it is before the key and whether
// part of that text is selected, and says whether the key may pass. The
// filters act on typed keys only: pasted text is not filtered, and the
// conversions at OK catch what gets through.
#include <string_view>

namespace lingchuan {

inline constexpr char32_t kBackspaceKey = 8;

enum class KeyFilter {
    kNone,
    kPrice,           // digits, "." and backspace
    kDecimal,         // kPrice, and a second "." is dropped
    kLots,            // digits and backspace; with no selection at most 8 characters
    kLotsAlways,      // kLots whether text is selected or not
    kShort,           // digits and backspace; with no selection at most 3 characters
    kShortAlways,     // kShort whether text is selected or not
    kTime,            // an "h:mm" time: digits, one ":" and at most two digits a side
    kOneDigitFloat,   // one digit, ".", at most three decimals (the quick sale's float box)
    kOneDigitTwoDecimals,   // one digit, ".", at most two decimals
    kNineDigitsTwoDecimals, // up to nine digits, ".", at most two decimals (condition values)
    kStockCode,       // digits and backspace; with no selection at most 6 characters
};

bool KeyPasses(KeyFilter filter, std::string_view boxText, char32_t key, bool hasSelection);

}  // namespace lingchuan
