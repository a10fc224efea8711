#include <gtest/gtest.h>

#include "platform/ctp/front_address.h"

namespace lingchuan::ctp {
namespace {

TEST(FrontAddress, ParsesTcpAddressesOnly) {
    const struct {
        const char *text;
        bool valid;
        const char *host;
        std::uint16_t port;
    } cases[] = {
        {"tcp://127.0.0.1:41205", true, "127.0.0.1", 41205},
        {"tcp://front.example.com:10010/", true, "front.example.com", 10010},
        {"tcp://[::1]:7000", true, "::1", 7000},
        {"tcp://127.0.0.1", false, "", 0},
        {"tcp://127.0.0.1:0", false, "", 0},
        {"tcp://127.0.0.1:65536", false, "", 0},
        {"tcp://127.0.0.1:12ab", false, "", 0},
        {"tcp://:1234", false, "", 0},
        {"udp://127.0.0.1:1234", false, "", 0},
        {"127.0.0.1:1234", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto &c : cases) {
        const auto parsed = ParseFrontAddress(c.text);
        // ASSERT stops at the first mismatch, which guards the dereferences below against an empty
        // result.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->host, c.host) << c.text;
        EXPECT_EQ(parsed->port, c.port) << c.text;
    }
}

}  // namespace
}  // namespace lingchuan::ctp
