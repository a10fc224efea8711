/*
 * Converts text between UTF-8 and GBK with iconv, turning each byte it cannot convert into "?" and
 * returning the input unchanged when iconv cannot open the conversion.
 */
#include "platform/simfront/gbk_text.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace lingchuan::simfront {
namespace {

std::string Convert(std::string_view input, const char *to, const char *from) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
    std::string output;
    // When the buffer fills, iconv fails with E2BIG; the converted part is appended and the loop
    // resumes where it stopped.
    std::vector<char> buffer(input.size() * 2 + 16);
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char *out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t rc = ::iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer.data(), buffer.size() - outLeft);
        if (rc == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            // An invalid or unconvertible sequence: mark it and go on after one byte.
            output.push_back('?');
            // Skipping a single byte means a three-byte character that cannot be converted may
            // come out as up to three question marks.
            ++in;
            --inLeft;
        }
    }
    ::iconv_close(cd);
    return output;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) { return Convert(utf8, "GBK", "UTF-8"); }

std::string GbkToUtf8(std::string_view gbk) { return Convert(gbk, "UTF-8", "GBK"); }

}  // namespace lingchuan::simfront
