#pragma once
// Reading and writing the fixed-width text fields of the CTP structures.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace lingchuan::simfront {

// The field's text up to its first NUL, never past its width (a field filled
// to its full width has no NUL).
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Copies text into the field, cut to N - 1 bytes, NUL-terminated and padded with NULs.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
    const std::size_t length = text.size() < N ? text.size() : N - 1;
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), length);
}

}  // namespace lingchuan::simfront
