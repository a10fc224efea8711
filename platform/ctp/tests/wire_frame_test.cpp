// The frame codec: what it accepts and every way a stream is refused.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/ctp/wire_bodies.h"
#include "platform/ctp/wire_body_check.h"
#include "platform/ctp/wire_frame.h"

namespace lingchuan::ctp::wire {
namespace {

using Status = FrameDecoder::Status;

// Builds a full encoded login request frame. The body is zeroed first so padding bytes are always
// the same, then the id and BrokerID are set; the id tells frames apart after decoding.
std::string LoginRequestFrame(int requestId) {
    auto body = ZeroedBody<RequestBody<CThostFtdcReqUserLoginField>>();
    body.requestId = requestId;
    std::strcpy(body.field.BrokerID, "9999");
    return EncodeBody(MessageType::kReqUserLogin, body);
}

// Builds a header by hand with any size, type or marker bytes, so tests can produce headers that
// EncodeFrame never writes. The size is little-endian as on the wire, the default marker bytes are
// the valid ones, and the body is appended unchanged.
std::string WithHeader(std::uint32_t size, std::uint16_t type, std::string body = "", char m0 = 'L', char m1 = 'C') {
    std::string frame(8, '\0');
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    frame[4] = static_cast<char>(type & 0xFF);
    frame[5] = static_cast<char>(type >> 8);
    frame[6] = m0;
    frame[7] = m1;
    return frame + body;
}

// Feeding one byte at a time exercises partial headers and partial bodies. The inner loop drains
// every frame completed so far, including the heartbeat, whose frame ends with its last header
// byte.
TEST(FrameDecoder, DecodesFramesFedByteByByte) {
    const std::string stream = LoginRequestFrame(7) + EncodeFrame(MessageType::kHeartbeat, nullptr, 0) +
                               LoginRequestFrame(8);
    FrameDecoder decoder(Channel::kTrade, Side::kFront);
    std::vector<Frame> frames;
    Frame frame;
    for (char byte : stream) {
        decoder.Append(&byte, 1);
        while (decoder.Next(frame) == Status::kFrame) frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].type, MessageType::kHeartbeat);
    EXPECT_TRUE(frames[1].body.empty());
    RequestBody<CThostFtdcReqUserLoginField> login{};
    // A clean decode of the third frame, with id 8, shows that each earlier frame was consumed to
    // its exact length.
    ASSERT_TRUE(DecodeValid(frames[2], login));
    EXPECT_EQ(login.requestId, 8);
    EXPECT_STREQ(login.field.BrokerID, "9999");
}

// Each stream is wrong in one way only and is read by a decoder whose channel and side let every
// other check pass. Each is refused from its header alone: for example, "wrong size" declares
// loginSize - 1 bytes and sends no body, and the decoder still answers kError rather than
// kNeedMore.
TEST(FrameDecoder, RefusesMalformedStreams) {
    const auto loginType = static_cast<std::uint16_t>(MessageType::kReqUserLogin);
    const auto loginSize = FindMessageSpec(loginType)->bodySize;
    const struct {
        const char *name;
        std::string bytes;
        Channel channel;
        Side receiver;
    } cases[] = {
        {"wrong marker", WithHeader(0, 1, "", 'X', 'Y'), Channel::kTrade, Side::kFront},
        {"unknown type", WithHeader(0, 999), Channel::kTrade, Side::kFront},
        {"type of the other port", WithHeader(0, static_cast<std::uint16_t>(MessageType::kReqSubscribeMarketData)),
         Channel::kTrade, Side::kFront},
        {"type for the other side", WithHeader(0, static_cast<std::uint16_t>(MessageType::kRspUserLogin)),
         Channel::kTrade, Side::kFront},
        {"too long", WithHeader(kMaxBodySize + 1, loginType), Channel::kTrade, Side::kFront},
        {"huge length", WithHeader(0xFFFFFFFFu, loginType), Channel::kTrade, Side::kFront},
        {"wrong size", WithHeader(loginSize - 1, loginType), Channel::kTrade, Side::kFront},
        {"heartbeat with a body", WithHeader(4, 1, "abcd"), Channel::kMarketData, Side::kClient},
    };
    // A fresh decoder per case keeps one case's error from affecting the next.
    for (const auto &c : cases) {
        FrameDecoder decoder(c.channel, c.receiver);
        decoder.Append(c.bytes.data(), c.bytes.size());
        Frame frame;
        EXPECT_EQ(decoder.Next(frame), Status::kError) << c.name;
        EXPECT_FALSE(decoder.error().empty()) << c.name;
        // The error is final: good bytes after it are not read.
        const std::string good = EncodeFrame(MessageType::kHeartbeat, nullptr, 0);
        // Append returns at once while an error is set, so these bytes never reach the buffer.
        decoder.Append(good.data(), good.size());
        EXPECT_EQ(decoder.Next(frame), Status::kError) << c.name;
    }
}

TEST(FrameDecoder, WaitsForTheWholeBodyBeforeDelivering) {
    const std::string frame = LoginRequestFrame(1);
    // The decoder is built on Channel::kBoth, which passes the channel bit test.
    FrameDecoder decoder(Channel::kBoth, Side::kFront);
    decoder.Append(frame.data(), frame.size() - 1);
    Frame out;
    // The header is complete and valid but the body is one byte short, so Next waits and consumes
    // nothing.
    EXPECT_EQ(decoder.Next(out), Status::kNeedMore);
    decoder.Append(frame.data() + frame.size() - 1, 1);
    EXPECT_EQ(decoder.Next(out), Status::kFrame);
    // The only frame has been delivered and the buffer is empty, so the frame is not delivered
    // again.
    EXPECT_EQ(decoder.Next(out), Status::kNeedMore);
}

TEST(WireBodies, FlagBytesOtherThanZeroOrOneAreInvalid) {
    auto body = ZeroedBody<ResponseBody<CThostFtdcRspUserLoginField>>();
    body.isLast = 1;
    Frame frame{MessageType::kRspUserLogin, {}};
    auto encode = [&] {
        // Copies the raw struct into the body, as EncodeBody would, with no header, because
        // decoding reads only the body.
        frame.body.assign(reinterpret_cast<const char *>(&body), reinterpret_cast<const char *>(&body) + sizeof body);
    };
    encode();
    EXPECT_TRUE(DecodeValid(frame, body));
    // 2 is not a flag, so IsFlag rejects it.
    body.hasField = 2;
    encode();
    EXPECT_FALSE(DecodeValid(frame, body));
    // hasField is reset so that the nonzero reserved byte is the only fault.
    body.hasField = 0;
    body.reserved = 1;
    encode();
    EXPECT_FALSE(DecodeValid(frame, body));

    auto topics = ZeroedBody<TopicsBody>();
    // The test expects Valid's range check on resume values to reject 7.
    topics.privateResume = 7;
    frame.body.assign(reinterpret_cast<const char *>(&topics), reinterpret_cast<const char *>(&topics) + sizeof topics);
    EXPECT_FALSE(DecodeValid(frame, topics));
}

}  // namespace
}  // namespace lingchuan::ctp::wire

namespace lingchuan::ctp::wire {
namespace {

// The table's lengths and the bodies the receivers decode must agree for every type.
TEST(WireBodies, EveryTypeDecodesAZeroedBodyOfItsTableLength) {
    int types = 0;
    // All 65536 possible type numbers are scanned, because FindMessageSpec is the only way shown
    // to list the table. The counter is unsigned, so the loop ends at 0x10000 instead of wrapping
    // round as a 16-bit counter would.
    for (unsigned number = 0; number < 0x10000; ++number) {
        const MessageSpec *shape = FindMessageSpec(static_cast<std::uint16_t>(number));
        if (!shape) continue;
        ++types;
        // In a zero-filled body every flag and reserved byte is 0, which the envelope checks
        // accept.
        Frame frame{shape->type, std::vector<char>(shape->bodySize, '\0')};
        EXPECT_TRUE(CheckBody(frame)) << shape->name;
        // One extra byte must fail, which shows that the decoded structure's size equals the
        // table's length.
        frame.body.push_back('\0');
        EXPECT_FALSE(CheckBody(frame)) << shape->name;
    }
    // Pins the size of the table: adding or removing a type changes the count and fails here until
    // this number is updated.
    EXPECT_EQ(types, 37);
}

}  // namespace
}  // namespace lingchuan::ctp::wire
