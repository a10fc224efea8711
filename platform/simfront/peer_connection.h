#pragma once
// One connection accepted by simfront: a trade or market-data session, or a
// control-channel client. Output is buffered and written as the socket takes it.
#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "ThostFtdcUserApiDataType.h"
#include "platform/ctp/socket_util.h"
#include "platform/ctp/wire_frame.h"
#include "platform/simfront/broker_ledger.h"

namespace lingchuan::simfront {

enum class PeerKind { kTrade, kMarketData, kControl };

struct Peer {
    Peer(PeerKind kind, ctp::UniqueFd socket);

    // Queues bytes and writes what the socket takes now. A peer that lets its
    // output grow past the limit is closed.
    void Write(const std::string &bytes);
    // Writes queued output; false when the socket failed.
    bool Flush();
    // Shuts the socket at once; the server removes the peer afterwards.
    void Close();

    const PeerKind kind;
    ctp::UniqueFd socket;
    std::optional<ctp::wire::FrameDecoder> decoder;  // trade and market data
    std::string lineBuffer;                          // control
    std::string output;
    bool closing = false;

    // Session state (trade and market data); forgotten with the connection.
    bool loggedIn = false;
    AccountKey account;
    SessionRef session;
    int privateResume = THOST_TERT_QUICK;
    int privateReceived = 0;
    std::set<std::string> subscriptions;
};

}  // namespace lingchuan::simfront
