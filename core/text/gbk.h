#pragma once
// The one conversion pair between the program's UTF-8 text and the GBK bytes
// (code page 936) of every file and of the texts inside the CTP structures.
// Decode first, split second.
#include <optional>
#include <string>
#include <string_view>

namespace lingchuan {

// UTF-8 -> GBK. Raises EncodingError when the text is not valid UTF-8 or
// holds a character that GBK cannot represent.
std::string ToGbk(std::string_view utf8);
// GBK -> UTF-8. Raises EncodingError on bytes that are not valid GBK.
std::string FromGbk(std::string_view gbk);

// The same without raising: nullopt on bad input.
std::optional<std::string> TryToGbk(std::string_view utf8);
std::optional<std::string> TryFromGbk(std::string_view gbk);

// GBK -> UTF-8 for texts that must never stop the caller (a broker's message,
// a log line): every byte sequence that is not valid GBK becomes U+FFFD.
std::string FromGbkLossy(std::string_view gbk);
// UTF-8 -> GBK for texts that must never stop the caller (a log line): every
// byte that cannot be written in GBK becomes "?".
std::string ToGbkLossy(std::string_view utf8);

}  // namespace lingchuan
