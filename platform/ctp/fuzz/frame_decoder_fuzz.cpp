// Feeds arbitrary bytes to the frame decoder of each port and side, in pieces
// whose sizes the input chooses, and checks every frame it lets through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ctp/wire_body_check.h"
#include "platform/ctp/wire_frame.h"

using namespace lingchuan::ctp::wire;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t chunk = static_cast<std::uint8_t>(data[0] % 64 + 1);
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const std::size_t length = size - 1;
    const struct {
        Channel channel;
        Side side;
    } ends[] = {{Channel::kTrade, Side::kFront},
                {Channel::kTrade, Side::kClient},
                {Channel::kMarketData, Side::kFront},
                {Channel::kMarketData, Side::kClient}};
    for (const auto &end : ends) {
        FrameDecoder decoder(end.channel, end.side);
        Frame frame;
        for (std::size_t offset = 0; offset < length; offset += chunk) {
            const std::size_t piece = length - offset < chunk ? length - offset : chunk;
            decoder.Append(bytes + offset, piece);
            for (;;) {
                const auto status = decoder.Next(frame);
                if (status != FrameDecoder::Status::kFrame) break;
                const MessageSpec *shape = FindMessageSpec(static_cast<std::uint16_t>(frame.type));
                // The decoder only passes known types at their exact length.
                if (shape == nullptr || frame.body.size() != shape->bodySize) std::abort();
                CheckBody(frame);
            }
        }
    }
    return 0;
}
