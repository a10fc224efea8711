#pragma once
// Frames on the wire between our CTP API and the front (simfront).
//
// A frame is an 8-byte header followed by a body:
//   bytes 0..3  body length, unsigned, little-endian
//   bytes 4..5  message type, unsigned, little-endian
//   bytes 6..7  the marker 0x4C 0x43 ("LC")
// Every message type has one fixed body length, so a frame is checked before
// its body is read: a wrong marker, an unknown type (or one the receiving side
// does not take), a body longer than kMaxBodySize or a length other than the
// type's is an error that ends the connection.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ctp/wire_message_type.h"

namespace lingchuan::ctp::wire {

inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::uint32_t kMaxBodySize = 4096;
inline constexpr std::uint8_t kMarker0 = 0x4C;
inline constexpr std::uint8_t kMarker1 = 0x43;

struct Frame {
    MessageType type = MessageType::kHeartbeat;
    std::vector<char> body;
};

// Header and body as one buffer, ready to be written.
std::string EncodeFrame(MessageType type, const void *body, std::size_t size);

// Cuts a byte stream into checked frames. Errors are final: after one, Next
// keeps answering kError.
class FrameDecoder {
public:
    enum class Status { kFrame, kNeedMore, kError };

    // Takes only the types that travel on `channel` towards `receiver`.
    FrameDecoder(Channel channel, Side receiver);

    void Append(const char *data, std::size_t size);
    Status Next(Frame &frame);
    // Why the stream was refused (empty while there is no error).
    const std::string &error() const { return error_; }

private:
    Status Fail(std::string reason);

    Channel channel_;
    Side receiver_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;  // first unread byte of buffer_
    std::string error_;
};

}  // namespace lingchuan::ctp::wire
