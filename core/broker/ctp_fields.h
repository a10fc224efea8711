#pragma once
// Reading and filling the fields of the CTP structures. Their texts are GBK
// bytes in fixed-width char arrays, NUL-terminated unless they fill the whole
// width; inside the program text is UTF-8, so every read and write here
// converts, and never fails over a stray byte (a broker's message must reach
// the log whatever it holds).
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "ThostFtdcUserApiStruct.h"

namespace lingchuan {

// The bytes of a text field up to its first NUL within its width.
template <std::size_t N>
std::string_view FieldBytes(const char (&field)[N]) {
    return std::string_view(field, ::strnlen(field, N));
}

// A text field as UTF-8; bytes that are not GBK become U+FFFD.
std::string FieldTextOf(std::string_view gbk);
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return FieldTextOf(FieldBytes(field));
}

// Writes the UTF-8 text into a field of `width` bytes as GBK, cut to
// width - 1 bytes without splitting a character, the rest NUL-filled.
// Characters GBK has no place for become "?".
void FillField(char* field, std::size_t width, std::string_view utf8);
template <std::size_t N>
void SetField(char (&field)[N], std::string_view utf8) {
    FillField(field, N, utf8);
}

// A floating-point field in the general format with up to 15 significant
// digits ("3456.19995117188", "0", "1.79769313486232e+308").
std::string FormatGeneral(double value);
// A one-character field as that character; a NUL (unset) as nothing.
std::string CharText(char c);

// An answer is an error answer when its response info carries an error id
// other than 0; no response info counts as no error.
bool IsErrorAnswer(const CThostFtdcRspInfoField* info);
// The response info's error message; "" without a response info.
std::string ErrorMsgOf(const CThostFtdcRspInfoField* info);

}  // namespace lingchuan
