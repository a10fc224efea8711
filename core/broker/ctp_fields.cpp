#include "core/broker/ctp_fields.h"

#include <charconv>

#include "core/text/gbk.h"

namespace lingchuan {

std::string FieldTextOf(std::string_view gbk) {
    // Most fields are plain ASCII; those need no conversion.
    for (const char c : gbk) {
        if (static_cast<unsigned char>(c) >= 0x80) return FromGbkLossy(gbk);
    }
    return std::string(gbk);
}

void FillField(char* field, std::size_t width, std::string_view utf8) {
    if (width == 0) return;
    std::memset(field, 0, width);
    const std::string gbk = ToGbkLossy(utf8);
    // Cut at a character boundary: a GBK lead byte (0x81-0xFE) starts a
    // two-byte character, any other byte is a character of its own.
    std::size_t length = 0;
    while (length < gbk.size()) {
        const auto byte = static_cast<unsigned char>(gbk[length]);
        const std::size_t size = (byte >= 0x81 && byte <= 0xFE && length + 1 < gbk.size()) ? 2 : 1;
        if (length + size > width - 1) break;
        length += size;
    }
    std::memcpy(field, gbk.data(), length);
}

std::string FormatGeneral(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string CharText(char c) { return c == '\0' ? std::string() : std::string(1, c); }

bool IsErrorAnswer(const CThostFtdcRspInfoField* info) { return info != nullptr && info->ErrorID != 0; }

std::string ErrorMsgOf(const CThostFtdcRspInfoField* info) {
    return info == nullptr ? std::string() : FieldText(info->ErrorMsg);
}

}  // namespace lingchuan
