#pragma once
// zlib streams (with the zlib header and checksum) over byte strings: the
// contract-name list "stocks.dat" is one, and the settings file class can
// store its text this way.
#include <string>
#include <string_view>

namespace lingchuan {

// The bytes compressed at the best level (9).
std::string CompressString(std::string_view bytes);

// The inflated bytes. On a stream that is damaged, cut short or no zlib
// stream at all, the result is what was inflated before the fault, and
// `error` (when given) receives "解压流时出现内部错误:" + LF + the reason;
// on success `error` is left empty.
std::string DecompressString(std::string_view bytes, std::string* error = nullptr);

}  // namespace lingchuan
