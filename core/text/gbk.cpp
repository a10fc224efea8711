#include "core/text/gbk.h"

#include <cerrno>
#include <iconv.h>

#include "core/text/errors.h"

namespace lingchuan {
namespace {

// One iconv descriptor per thread and direction: opening one costs far more
// than a conversion, and a descriptor must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; on an invalid or unconvertible sequence either
    // stops (nullopt) or, when `lossy`, writes `replacement` and skips a byte.
    std::optional<std::string> Convert(std::string_view in, bool lossy, std::string_view replacement) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(in.size() * 3 / 2 + 8);
        char buffer[1024];
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            if (!lossy) return std::nullopt;
            // EILSEQ or EINVAL (a truncated sequence at the end): skip one byte.
            out.append(replacement);
            ++src;
            --srcLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        return out;
    }

private:
    iconv_t cd_;
};

Converter& ToGbkConverter() {
    thread_local Converter converter("CP936", "UTF-8");
    return converter;
}

Converter& FromGbkConverter() {
    thread_local Converter converter("UTF-8", "CP936");
    return converter;
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<std::string> TryToGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    return ToGbkConverter().Convert(utf8, false, {});
}

std::optional<std::string> TryFromGbk(std::string_view gbk) {
    if (IsAscii(gbk)) return std::string(gbk);
    return FromGbkConverter().Convert(gbk, false, {});
}

std::string ToGbk(std::string_view utf8) {
    auto result = TryToGbk(utf8);
    if (!result) throw EncodingError("text cannot be written in GBK");
    return std::move(*result);
}

std::string FromGbk(std::string_view gbk) {
    auto result = TryFromGbk(gbk);
    if (!result) throw EncodingError("bytes are not valid GBK");
    return std::move(*result);
}

std::string FromGbkLossy(std::string_view gbk) {
    if (IsAscii(gbk)) return std::string(gbk);
    auto result = FromGbkConverter().Convert(gbk, true, "\xEF\xBF\xBD");
    return result ? std::move(*result) : std::string();
}

std::string ToGbkLossy(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    auto result = ToGbkConverter().Convert(utf8, true, "?");
    return result ? std::move(*result) : std::string();
}

}  // namespace lingchuan
