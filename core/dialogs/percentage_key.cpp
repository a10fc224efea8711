/*
 * Implements PercentageKeyPasses with its own digit test and UTF-8 character count. A digit or
 * backspace over a selection passes. Otherwise the point decides: without one, a key passes only
 * into empty text or as the point; after one, at most two characters. Example: "2.2" takes '5',
 * but "2.25" takes only backspace.
 */
#include "core/dialogs/percentage_key.h"

#include "core/dialogs/key_filters.h"

namespace lingchuan {
namespace {

bool IsDigit(char32_t key) { return key >= U'0' && key <= U'9'; }

// Characters, not bytes (a paste may have brought in anything).
size_t Length(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

bool PercentageKeyPasses(std::string_view boxText, char32_t key, bool hasSelection) {
    if (!IsDigit(key) && key != U'.' && key != kBackspaceKey) return false;
    if (key == kBackspaceKey) return true;
    if (hasSelection && IsDigit(key)) return true;
    const size_t point = boxText.find('.');
    if (point == std::string_view::npos) return key == U'.' || boxText.empty();
    if (key == U'.') return false;
    return Length(boxText.substr(point + 1)) < 2;
}

}  // namespace lingchuan
