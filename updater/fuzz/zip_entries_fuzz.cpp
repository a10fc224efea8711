// An update package is read before anything of it is written: its directory,
// the names of its entries and their bytes must give a result or a clean
// error, no entry name may ever map to a path outside the work folder, and
// every entry is unpacked with mode 0644 or 0755.
#include <cstddef>
#include <cstdint>
#include <string>

#include "updater/package/zip_entry_name.h"
#include "updater/package/zip_package.h"

namespace {

constexpr std::size_t kMaxUnpacked = 1 << 20;

struct TooLarge {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto package =
            lingchuan::ZipPackage::OpenBuffer(std::string(reinterpret_cast<const char*>(data), size));
        std::size_t unpacked = 0;
        for (std::size_t i = 0; i < package.entries().size(); ++i) {
            const std::string& name = package.entries()[i].name;
            (void)lingchuan::EntryListLine(name);
            // Nothing is unpacked open to others, set-user-id or unreadable.
            const unsigned mode = package.entries()[i].mode;
            if (mode != 0644 && mode != 0755) __builtin_trap();
            if (const auto path = lingchuan::SafeEntryPath(name)) {
                if (path->is_absolute()) __builtin_trap();
                for (const auto& part : *path)
                    if (part == "..") __builtin_trap();
            }
            try {
                package.ReadEntry(i, [&](std::string_view bytes) {
                    unpacked += bytes.size();
                    if (unpacked > kMaxUnpacked) throw TooLarge{};
                });
            } catch (const lingchuan::ZipError&) {
                // A damaged entry: the unpacking reports "更新失败".
            } catch (const TooLarge&) {
                return 0;
            }
        }
    } catch (const lingchuan::ZipError&) {
        // Not an archive: the run ends with its log line.
    }
    return 0;
}
