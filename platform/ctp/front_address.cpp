#include "platform/ctp/front_address.h"

#include <charconv>

namespace lingchuan::ctp {

std::optional<FrontAddress> ParseFrontAddress(std::string_view text) {
    constexpr std::string_view kScheme = "tcp://";
    if (text.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    text.remove_prefix(kScheme.size());
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);

    std::string_view host;
    std::string_view port;
    // A bracketed host must be followed directly by ':'. For example, "[::1]:80" gives host "::1"
    // and port "80".
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            return std::nullopt;
        }
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        // Without brackets, the last colon splits host from port; any further colon in the host
        // (an unbracketed IPv6 address) is refused.
        const auto colon = text.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host.find(':') != std::string_view::npos) return std::nullopt;
    }
    if (host.empty() || port.empty()) return std::nullopt;

    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars must consume the whole port, so "80x", "+80", "0" and "70000" are all rejected.
    if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
    return FrontAddress{std::string(host), static_cast<std::uint16_t>(value)};
}

}  // namespace lingchuan::ctp
