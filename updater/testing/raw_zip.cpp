/*
 * Assembles zip archive bytes by hand, so tests can make archives that a library would refuse:
 * repeated names, header sizes that differ from the data, and huge runs of zeros. WriteRawZip
 * packs each entry with Pack and appends its local header and data to the archive. Meanwhile it
 * collects the matching central directory record separately, then appends that directory and the
 * end record that points at it. Every number is written little-endian through Put16 and Put32.
 */
#include "updater/testing/raw_zip.h"

#include <stdexcept>
#include <zlib.h>

namespace lingchuan::testing {
namespace {

// Zeros are deflated in pieces of this many bytes (1 MiB), and one compressed piece is reused as
// often as needed.
constexpr std::uint64_t kZeroChunk = 1u << 20;

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}
// Takes 64 bits and throws on anything above 32 bits, so a size that does not fit is never cut to
// its low half.
void Put32(std::string& out, std::uint64_t value) {
    if (value > 0xffffffffu) throw std::runtime_error("a raw test archive holds no size of 4 GiB or more");
    // Low half first: 0x12345678 goes out as the bytes 78 56 34 12.
    Put16(out, static_cast<std::uint32_t>(value & 0xffff));
    Put16(out, static_cast<std::uint32_t>(value >> 16));
}

// Raw deflate (no zlib header) of `bytes`; `finish` ends the stream, else it
// ends with a full flush: byte-aligned, referring to nothing before it, so
// that copies of it may follow one another.
std::string Deflate(const std::string& bytes, bool finish) {
    z_stream stream{};
    // Window bits of -15 select raw deflate with a 32 KiB window and no zlib header or trailer.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot deflate a test entry");
    // All input goes through one deflate call, so the buffer is sized to deflateBound plus a
    // margin up front.
    std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, finish ? Z_FINISH : Z_FULL_FLUSH);
    // With Z_FINISH only Z_STREAM_END means done; a flush counts as done only when it returned
    // Z_OK and consumed every input byte.
    const bool ok = finish ? rc == Z_STREAM_END : rc == Z_OK && stream.avail_in == 0;
    // total_out is the number of bytes produced, so the unused tail of the buffer is dropped.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (!ok) throw std::runtime_error("cannot deflate a test entry");
    return out;
}

struct Packed {
    std::string data;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};

Packed Pack(const RawZipEntry& entry) {
    Packed packed;
    // A plain entry: its content is deflated as one finished stream, and its CRC is taken over
    // that content.
    if (entry.zeros == 0) {
        packed.data = Deflate(entry.content, true);
        packed.crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()), static_cast<uInt>(entry.content.size())));
        packed.size = entry.content.size();
        return packed;
    }
    const std::string chunk(kZeroChunk, '\0');
    // A fully flushed chunk ends byte-aligned and refers to no earlier data, so the same
    // compressed bytes can be repeated; the chunk's CRC is computed once.
    const std::string deflatedChunk = Deflate(chunk, false);
    const uLong chunkCrc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
    uLong crc = 0;
    std::uint64_t left = entry.zeros;
    // Example: zeros of 2.5 MiB appends the chunk twice (2 MiB) and leaves 0.5 MiB in left.
    for (; left >= kZeroChunk; left -= kZeroChunk) {
        packed.data += deflatedChunk;
        // crc32_combine extends the running CRC by one chunk's CRC without rereading its bytes, so
        // at most one chunk of zeros is ever held.
        crc = crc32_combine(crc, chunkCrc, static_cast<z_off_t>(kZeroChunk));
    }
    const std::string rest(left, '\0');
    // The remainder, possibly empty, is deflated with Z_FINISH, so its last block closes the whole
    // stream.
    packed.data += Deflate(rest, true);
    crc = crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(rest.size())),
                        static_cast<z_off_t>(rest.size()));
    packed.crc = static_cast<std::uint32_t>(crc);
    packed.size = entry.zeros;
    return packed;
}

}  // namespace

std::string WriteRawZip(const std::vector<RawZipEntry>& entries) {
    std::string zip;
    std::string directory;
    for (const RawZipEntry& entry : entries) {
        const Packed packed = Pack(entry);
        // declaredSize, when set, replaces the true unpacked size in both headers, while the CRC
        // and the compressed size still describe the real data.
        const std::uint64_t declared = entry.declaredSize.value_or(packed.size);
        // Where this entry's local header starts; its central directory record stores it so
        // readers can find the header.
        const std::uint64_t offset = zip.size();
        // The local header.
        Put32(zip, 0x04034b50);
        Put16(zip, 20);  // version needed: deflate
        Put16(zip, 0);   // flags
        Put16(zip, 8);   // deflated
        Put16(zip, 0);   // time
        Put16(zip, 0x21);  // date: 1980-01-01
        Put32(zip, packed.crc);
        Put32(zip, packed.data.size());
        Put32(zip, declared);
        Put16(zip, static_cast<std::uint32_t>(entry.name.size()));
        Put16(zip, 0);  // no extra field
        zip += entry.name;
        zip += packed.data;
        // Its central directory record.
        Put32(directory, 0x02014b50);
        // The high byte marks the host system as Unix, so readers take the mode from the upper
        // half of the external attributes.
        Put16(directory, (3u << 8) | 20);  // made on Unix
        Put16(directory, 20);
        Put16(directory, 0);
        Put16(directory, 8);
        Put16(directory, 0);
        Put16(directory, 0x21);
        Put32(directory, packed.crc);
        Put32(directory, packed.data.size());
        Put32(directory, declared);
        Put16(directory, static_cast<std::uint32_t>(entry.name.size()));
        Put16(directory, 0);  // extra field
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        // The Unix mode fills the upper 16 bits: 0100644 shifted left by 16.
        Put32(directory, static_cast<std::uint64_t>(entry.unixMode) << 16);
        Put32(directory, offset);
        directory += entry.name;
    }
    // The directory begins right after the last entry's data; the end record gives its offset and
    // size.
    const std::uint64_t directoryOffset = zip.size();
    zip += directory;
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    // Entries on this disk and in total, equal because the archive is one disk.
    Put16(zip, static_cast<std::uint32_t>(entries.size()));
    Put16(zip, static_cast<std::uint32_t>(entries.size()));
    Put32(zip, directory.size());
    Put32(zip, directoryOffset);
    Put16(zip, 0);  // no comment
    return zip;
}

}  // namespace lingchuan::testing
