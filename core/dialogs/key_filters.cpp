/*
 * Decides, for each filter kind, whether one typed key may enter an edit box, given the box's text
 * before the key and whether part of it is selected. KeyPasses dispatches on the filter, mostly to
 * three helpers: CountedDigits caps the character count, TimeKey keeps an h:mm shape, and
 * BoundedFloatKey caps the digits before and after a point. Every filter lets backspace through.
 * Length limits compare the text before the key, so a limit of 8 lets the eighth character in but
 * not a ninth.
 */
#include "core/dialogs/key_filters.h"

#include <cstddef>

namespace lingchuan {
namespace {

bool IsDigit(char32_t key) { return key >= U'0' && key <= U'9'; }

// Characters, not bytes.
std::size_t Length(std::string_view text) {
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so "ab" gives 2 and a
    // two-byte character followed by "a" also gives 2.
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// Only digits and backspace get past the first test. With selectionMatters, a selection lets any
// digit through; otherwise the limit applies to the whole current text even when part of it is
// selected. Example with limit 3: "12" takes '5', "123" does not.
bool CountedDigits(std::string_view text, char32_t key, bool hasSelection, std::size_t limit,
                   bool selectionMatters) {
    if (!IsDigit(key) && key != kBackspaceKey) return false;
    if (key == kBackspaceKey) return true;
    if (selectionMatters && hasSelection) return true;
    return Length(text) < limit;
}

// Without a colon, ':' passes, and a digit passes only while the text is shorter than two
// characters, so "1" takes '2' but "12" needs ':' first. With a colon, a second ':' is refused,
// and a digit passes while either side is shorter than two: "12:3" takes '4', "12:34" only
// backspace.
bool TimeKey(std::string_view text, char32_t key, bool hasSelection) {
    if (!IsDigit(key) && key != U':' && key != kBackspaceKey) return false;
    // Typing over a selection replaces it: only the character class counts.
    if (hasSelection && (IsDigit(key) || key == kBackspaceKey)) return true;
    if (key == kBackspaceKey) return true;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return key == U':' || Length(text) < 2;
    if (key == U':') return false;
    return Length(text.substr(0, colon)) < 2 || Length(text.substr(colon + 1)) < 2;
}

// A number typed as at most `digits` characters before the point and
// `decimals` after it. Typing over a selection replaces it: a digit passes.
bool BoundedFloatKey(std::string_view text, char32_t key, bool hasSelection, std::size_t digits,
                     std::size_t decimals) {
    // Example with digits 1 and decimals 3: "" takes a digit or '.', "5" takes only '.', "5.12"
    // takes one more digit, and "5.123" takes only backspace.
    if (!IsDigit(key) && key != U'.' && key != kBackspaceKey) return false;
    if (key == kBackspaceKey) return true;
    if (hasSelection && key != U'.') return true;
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return key == U'.' || Length(text) < digits;
    if (key == U'.') return false;
    return Length(text.substr(point + 1)) < decimals;
}

}  // namespace

bool KeyPasses(KeyFilter filter, std::string_view boxText, char32_t key, bool hasSelection) {
    switch (filter) {
        case KeyFilter::kNone:
            return true;
        case KeyFilter::kPrice:
            return IsDigit(key) || key == U'.' || key == kBackspaceKey;
        case KeyFilter::kDecimal:
            // A '.' is refused once the text already holds one; digits and backspace pass with no
            // length cap.
            if (key == U'.') return !Contains(boxText, '.');
            return IsDigit(key) || key == kBackspaceKey;
        case KeyFilter::kLots:
            return CountedDigits(boxText, key, hasSelection, 8, true);
        case KeyFilter::kLotsAlways:
            return CountedDigits(boxText, key, hasSelection, 8, false);
        case KeyFilter::kShort:
            return CountedDigits(boxText, key, hasSelection, 3, true);
        case KeyFilter::kShortAlways:
            return CountedDigits(boxText, key, hasSelection, 3, false);
        case KeyFilter::kTime:
            return TimeKey(boxText, key, hasSelection);
        case KeyFilter::kOneDigitFloat:
            return BoundedFloatKey(boxText, key, hasSelection, 1, 3);
        case KeyFilter::kOneDigitTwoDecimals:
            return BoundedFloatKey(boxText, key, hasSelection, 1, 2);
        case KeyFilter::kNineDigitsTwoDecimals:
            return BoundedFloatKey(boxText, key, hasSelection, 9, 2);
        case KeyFilter::kStockCode:
            return CountedDigits(boxText, key, hasSelection, 6, true);
    }
    // Reached only for a value outside the listed enumerators, which then passes like kNone.
    return true;
}

}  // namespace lingchuan
