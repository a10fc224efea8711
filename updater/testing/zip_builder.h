#pragma once
// Builds zip archives for the updater's tests with libzip.
#include <optional>
#include <string>
#include <vector>

namespace lingchuan::testing {

struct ZipSpec {
    ZipSpec(std::string name, std::string content = {}, std::optional<unsigned> unixMode = std::nullopt,
            bool store = false)
        : name(std::move(name)), content(std::move(content)), unixMode(unixMode), store(store) {}
    std::string name;                  // as written in the archive ("sub/a.dll", "sub/")
    std::string content;               // ignored for a folder
    std::optional<unsigned> unixMode;  // full st_mode (type and permission bits); DOS attributes when empty
    bool store = false;                // no compression (the bytes appear as they are)
};

// The version file every package carries at its top ("package.ini").
ZipSpec PackageIni(int build, const std::string& version);

// The bytes of an archive holding `entries` in order. Throws on failure.
std::string BuildZip(const std::vector<ZipSpec>& entries);

// `zip` with the first occurrence of `content` (a stored entry's bytes) changed
// in its last byte, so the entry's checksum fails while the directory reads.
std::string CorruptStoredEntry(std::string zip, const std::string& content);

}  // namespace lingchuan::testing
