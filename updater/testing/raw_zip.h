#pragma once
// Zip archives that the updater's tests write byte by byte, for what libzip
// will not write: one name held twice, headers whose sizes lie, and an entry
// of many zero bytes (a GiB in about a MiB of archive, made in a moment and
// never held unpacked).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lingchuan::testing {

struct RawZipEntry {
    RawZipEntry(std::string name, std::string content = {}, std::uint64_t zeros = 0, unsigned unixMode = 0100644,
                std::optional<std::uint64_t> declaredSize = std::nullopt)
        : name(std::move(name)),
          content(std::move(content)),
          zeros(zeros),
          unixMode(unixMode),
          declaredSize(declaredSize) {}
    std::string name;         // as written in the archive
    std::string content;      // deflated into the archive
    std::uint64_t zeros = 0;  // instead of `content`: this many zero bytes
    unsigned unixMode = 0100644;
    // The unpacked size the headers give, when not the true one.
    std::optional<std::uint64_t> declaredSize;
};

// The bytes of an archive holding `entries` in order (deflated, Unix modes,
// no zip64: every size below 4 GiB). Throws on failure.
std::string WriteRawZip(const std::vector<RawZipEntry>& entries);

}  // namespace lingchuan::testing
