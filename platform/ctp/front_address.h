#pragma once
// A front address as the API takes it: "tcp://host:port" (an IPv6 host in brackets).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lingchuan::ctp {

struct FrontAddress {
    std::string host;
    std::uint16_t port = 0;
};

// Null when the text is not of that form or the port is not 1..65535.
std::optional<FrontAddress> ParseFrontAddress(std::string_view text);

}  // namespace lingchuan::ctp
