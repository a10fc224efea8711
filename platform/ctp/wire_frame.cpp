/*
 * Writes and reads frames made of an 8-byte header and a body. EncodeFrame lays out the length and
 * type in little-endian order, adds the two marker bytes and copies the body behind them.
 * FrameDecoder gathers appended bytes in buffer_, with start_ marking the first unread byte. Next
 * checks the header at start_ and, once the whole body is present, copies the body out and moves
 * start_ past it. Every refusal goes through Fail, which records the reason and empties the
 * buffer; after that, Append drops its input and Next keeps returning kError.
 */
#include "platform/ctp/wire_frame.h"

#include <utility>

namespace lingchuan::ctp::wire {
namespace {

void PutLe32(char *out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutLe16(char *out, std::uint16_t value) {
    out[0] = static_cast<char>(value & 0xFF);
    out[1] = static_cast<char>(value >> 8);
}

std::uint32_t GetLe32(const char *in) {
    std::uint32_t value = 0;
    // Each byte is cast to unsigned char before the shift; otherwise a byte such as 0xFF held in a
    // signed char would widen to -1 and set every higher bit.
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}

std::uint16_t GetLe16(const char *in) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(in[0]) |
                                      (static_cast<unsigned char>(in[1]) << 8));
}

// Channel and Side values are treated as bit sets: a spec matches when it shares at least one bit
// with the decoder's value.
bool Covers(Channel set, Channel one) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(one)) != 0;
}

bool Covers(Side set, Side one) { return (static_cast<unsigned>(set) & static_cast<unsigned>(one)) != 0; }

}  // namespace

std::string EncodeFrame(MessageType type, const void *body, std::size_t size) {
    std::string frame(kHeaderSize + size, '\0');
    PutLe32(frame.data(), static_cast<std::uint32_t>(size));
    PutLe16(frame.data() + 4, static_cast<std::uint16_t>(type));
    frame[6] = static_cast<char>(kMarker0);
    frame[7] = static_cast<char>(kMarker1);
    // The copy is skipped for a size of 0, so a heartbeat may pass a null body pointer.
    if (size > 0) frame.replace(kHeaderSize, size, static_cast<const char *>(body), size);
    return frame;
}

FrameDecoder::FrameDecoder(Channel channel, Side receiver) : channel_(channel), receiver_(receiver) {}

void FrameDecoder::Append(const char *data, std::size_t size) {
    if (!error_.empty() || size == 0) return;
    // Drop what was consumed before growing, so the buffer stays the size of one frame or so.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

FrameDecoder::Status FrameDecoder::Fail(std::string reason) {
    error_ = std::move(reason);
    buffer_.clear();
    start_ = 0;
    return Status::kError;
}

FrameDecoder::Status FrameDecoder::Next(Frame &frame) {
    // An error is final: bytes appended later are ignored, and the stream is never read again.
    if (!error_.empty()) return Status::kError;
    const std::size_t available = buffer_.size() - start_;
    if (available < kHeaderSize) return Status::kNeedMore;

    const char *header = buffer_.data() + start_;
    // The marker is checked first, so a stream that is out of step is refused before its length or
    // type is trusted.
    if (static_cast<std::uint8_t>(header[6]) != kMarker0 || static_cast<std::uint8_t>(header[7]) != kMarker1) {
        return Fail("frame marker missing");
    }
    const std::uint32_t bodySize = GetLe32(header);
    const std::uint16_t type = GetLe16(header + 4);
    const MessageSpec *shape = FindMessageSpec(type);
    // An unknown type and a known type not taken on this channel or side give the same message.
    if (shape == nullptr || !Covers(shape->channel, channel_) || !Covers(shape->receiver, receiver_)) {
        return Fail("unknown message type " + std::to_string(type));
    }
    // This check comes before the length comparison, so a declared length of 0xFFFFFFFF is
    // reported as too long. It also keeps kHeaderSize + bodySize small in the check below.
    if (bodySize > kMaxBodySize) return Fail("frame of " + std::to_string(bodySize) + " bytes is too long");
    if (bodySize != shape->bodySize) {
        return Fail(std::string(shape->name) + " of " + std::to_string(bodySize) + " bytes, expected " +
                    std::to_string(shape->bodySize));
    }
    // The decoder waits for the body only after every header check has passed, so a bad header is
    // refused without waiting for bytes that may never arrive.
    if (available < kHeaderSize + bodySize) return Status::kNeedMore;

    const char *body = header + kHeaderSize;
    frame.type = shape->type;
    frame.body.assign(body, body + bodySize);
    // When the buffer has been read to its end, it is reset, so the next Append starts at offset 0
    // and needs no erase.
    start_ += kHeaderSize + bodySize;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return Status::kFrame;
}

}  // namespace lingchuan::ctp::wire
