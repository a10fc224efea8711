#include "core/text/gbk.h"

#include <algorithm>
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
    // The output goes straight into the result, grown when it runs short: a
    // long text (a whole store file) is converted in a few calls.
    std::optional<std::string> Convert(std::string_view in, bool lossy, std::string_view replacement) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // GBK takes at most as many bytes as UTF-8, UTF-8 at most half as many again.
        std::string out(in.size() * 3 / 2 + 16, '\0');
        size_t used = 0;
        const auto room = [&](size_t wanted) {
            if (out.size() - used < wanted) out.resize(std::max(out.size() * 2, used + wanted));
        };
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = static_cast<size_t>(dst - out.data());
            if (rc != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) {
                room(out.size());
                continue;
            }
            if (!lossy) return std::nullopt;
            // EILSEQ or EINVAL (a truncated sequence at the end): skip one byte.
            room(replacement.size());
            out.replace(used, replacement.size(), replacement);
            used += replacement.size();
            ++src;
            --srcLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        for (;;) {
            room(16);
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            const size_t rc = iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
            used = static_cast<size_t>(dst - out.data());
            if (rc != static_cast<size_t>(-1) || errno != E2BIG) break;
            room(out.size());
        }
        out.resize(used);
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
