#pragma once
// The key rule of the trading defaults' percentage boxes (the trailing
// differences, rebounds and fallbacks): one digit before the point and at
// most two after it, typed without selections (5, 0.5, 2.25). The other
// boxes' rules are in key_filters.h.
#include <string_view>

namespace lingchuan {

// Digits, "." and backspace only. With a selection a digit or backspace
// replaces it. Otherwise a second "." is dropped; with a "." in the text,
// nothing but backspace once two characters follow it; without one, nothing
// but backspace and "." once the text is not empty.
bool PercentageKeyPasses(std::string_view boxText, char32_t key, bool hasSelection);

}  // namespace lingchuan
