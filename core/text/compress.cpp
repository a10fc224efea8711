/*
 * zlib compression and decompression of whole byte strings through a fixed stack buffer.
 * CompressString feeds its input in chunks and collects output until the stream ends.
 * DecompressString hands zlib all the input at once and caps the output at maxBytes. It reports
 * faults through an optional string instead of throwing. ZlibReason gives the text that follows
 * the fixed prefix in either fault message.
 */
#include "core/text/compress.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace lingchuan {
namespace {

// Pieces of the stream are moved in chunks of this size, as the files have
// always been read.
constexpr size_t kChunk = 16534;
// The build stops if this level differs from zlib's own best-compression constant.
static_assert(kBestCompression == Z_BEST_COMPRESSION);

std::string ZlibReason(int rc, const z_stream& stream) {
    // zlib's own message is used whenever it set one.
    if (stream.msg) return stream.msg;
    switch (rc) {
        case Z_BUF_ERROR: return "unexpected end of stream";
        case Z_MEM_ERROR: return "out of memory";
        case Z_DATA_ERROR: return "invalid data";
        case Z_STREAM_ERROR: return "invalid stream parameters";
        default: return "zlib error " + std::to_string(rc);
    }
}

constexpr const char* kCompressFault = "压缩流时出现内部错误:\n";
constexpr const char* kDecompressFault = "解压流时出现内部错误:\n";

}  // namespace

std::string CompressString(std::string_view bytes, int level) {
    z_stream stream{};
    const int init = deflateInit(&stream, level);
    if (init != Z_OK) throw CompressError(kCompressFault + ZlibReason(init, stream));
    std::string out;
    char buffer[kChunk];
    size_t offset = 0;
    int rc = Z_OK;
    do {
        // Empty input still passes once through the loop, with a piece of 0 and Z_FINISH, which
        // gives a complete empty stream.
        const size_t piece = std::min(bytes.size() - offset, kChunk);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
        stream.avail_in = static_cast<uInt>(piece);
        offset += piece;
        // Z_FINISH goes only with the last chunk; earlier chunks let deflate hold output back.
        const int flush = offset == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            rc = deflate(&stream, flush);
            if (rc == Z_STREAM_ERROR) {
                const std::string reason = ZlibReason(rc, stream);
                deflateEnd(&stream);
                throw CompressError(kCompressFault + reason);
            }
            // Output is drained until deflate leaves room in the buffer, which means it has used
            // all the input of this chunk.
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (rc != Z_STREAM_END);
    deflateEnd(&stream);
    return out;
}

std::string DecompressString(std::string_view bytes, std::string* error, std::size_t maxBytes) {
    if (error) error->clear();
    std::string out;
    z_stream stream{};
    std::string reason;
    // avail_in is an unsigned int, so input of more than UINT_MAX bytes is refused up front with
    // the out-of-memory reason.
    int rc = bytes.size() > UINT_MAX ? Z_MEM_ERROR : inflateInit(&stream);
    if (rc == Z_OK) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        char buffer[kChunk];
        for (;;) {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            rc = inflate(&stream, Z_NO_FLUSH);
            const size_t produced = sizeof buffer - stream.avail_out;
            // Written as a subtraction, so it cannot overflow when maxBytes is the largest size_t.
            if (produced > maxBytes - out.size()) {
                // A stream that would outgrow any real file (a zlib bomb):
                // keep what fits and stop.
                out.append(buffer, maxBytes - out.size());
                reason = "more than " + std::to_string(maxBytes) + " bytes";
                break;
            }
            out.append(buffer, produced);
            // Z_STREAM_END is the normal end; any other code here is a fault, whose reason is
            // filled in after the loop.
            if (rc != Z_OK) break;  // the end, or a fault (Z_BUF_ERROR: nothing more to read)
            // All the input is used, yet the buffer was not filled: inflate is waiting for bytes
            // that will never come, so the stream was cut short.
            if (stream.avail_in == 0 && stream.avail_out != 0) {
                rc = Z_BUF_ERROR;  // all input used and the stream has not ended
                break;
            }
        }
        // Hitting the cap keeps its own reason; any other stop without Z_STREAM_END is a fault.
        if (reason.empty() && rc != Z_STREAM_END) reason = ZlibReason(rc, stream);
        inflateEnd(&stream);
    } else {
        reason = ZlibReason(rc, stream);
    }
    // The partial output is returned even when there is an error.
    if (!reason.empty() && error) *error = kDecompressFault + reason;
    return out;
}

}  // namespace lingchuan
