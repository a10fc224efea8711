#pragma once
#include <cstdint>

#include "platform/ctp/socket_util.h"

namespace lingchuan::simfront {

// A non-blocking listening socket on 127.0.0.1 only; port 0 picks a free port.
// Returns the socket and stores the bound port; SimFrontError when it cannot bind.
ctp::UniqueFd ListenLoopback(std::uint16_t port, std::uint16_t &boundPort);

}  // namespace lingchuan::simfront
