#pragma once
// zlib streams (with the zlib header and checksum) over byte strings: the
// contract-name list "stocks.dat" is one, and the settings file class can
// store its text this way.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "core/text/errors.h"

namespace lingchuan {

// A zlib stream could not be made. what() is "压缩流时出现内部错误:", a line
// feed and the reason: the text of the error box.
class CompressError : public Error {
public:
    using Error::Error;
};

// zlib's best compression level, the one the files are written with.
inline constexpr int kBestCompression = 9;

// The bytes compressed at `level` (0 to 9). Raises CompressError when zlib
// refuses (a level outside 0 to 9, no memory).
std::string CompressString(std::string_view bytes, int level = kBestCompression);

// The inflated bytes. On a stream that is damaged, cut short or no zlib
// stream at all, or that would inflate to more than `maxBytes`, the result is
// what was inflated before the fault (at most `maxBytes`), and `error` (when
// given) receives "解压流时出现内部错误:" + LF + the reason; on success
// `error` is left empty.
std::string DecompressString(std::string_view bytes, std::string* error = nullptr,
                             std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace lingchuan
