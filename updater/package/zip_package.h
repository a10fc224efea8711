#pragma once
// A zip archive read with libzip: its directory and the bytes of each entry.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/errors.h"

typedef struct zip zip_t;

namespace lingchuan {

// The archive cannot be read or an entry is damaged.
class ZipError : public Error {
public:
    using Error::Error;
};

struct ZipEntry {
    enum class Kind { File, Folder, Other };  // Other: a link, a device, a pipe
    std::string name;        // as written in the archive, decoded (DecodeEntryName)
    Kind kind = Kind::File;
    std::uint64_t size = 0;  // the unpacked size the archive declares (it may lie)
    // The mode of the unpacked file or folder: 0755 for a folder and for a
    // file the archive marks executable (any x bit of its Unix mode), else 0644.
    unsigned mode = 0644;
};

class ZipPackage {
public:
    // Reads the archive's directory. Raises ZipError when the file is missing
    // or is no (consistent) zip archive. Two entries of one name are read
    // as they are: whoever unpacks the archive refuses them by name.
    static ZipPackage OpenFile(const std::filesystem::path& file);
    static ZipPackage OpenBuffer(std::string bytes);

    ZipPackage(ZipPackage&&) noexcept;
    ZipPackage& operator=(ZipPackage&&) noexcept;
    ~ZipPackage();

    // Every entry, in archive order.
    const std::vector<ZipEntry>& entries() const { return entries_; }

    // Hands the unpacked bytes of entry `index` to `sink` piece by piece.
    // Raises ZipError when the entry cannot be unpacked or its checksum fails.
    void ReadEntry(std::size_t index, const std::function<void(std::string_view)>& sink) const;

private:
    struct Closer {
        void operator()(zip_t* archive) const;
    };
    ZipPackage(std::unique_ptr<std::string> buffer, std::unique_ptr<zip_t, Closer> archive);
    void ReadDirectory();

    std::unique_ptr<std::string> buffer_;  // the bytes of an archive opened from memory
    std::unique_ptr<zip_t, Closer> archive_;
    std::vector<ZipEntry> entries_;
};

}  // namespace lingchuan
