/*
 * Builds test archives with libzip in a temporary folder and returns their bytes. Helpers make the
 * package version entry and damage a stored entry. Each ZipSpec becomes a folder or file entry
 * with Unix or DOS attributes, optional storing without compression and one fixed time, so equal
 * specs give equal bytes.
 */
#include "updater/testing/zip_builder.h"

#include <stdexcept>
#include <zip.h>

#include "core/files/file_io.h"
#include "core/testing/temp_dir.h"

namespace lingchuan::testing {

ZipSpec PackageIni(int build, const std::string& version) {
    const std::string text =
        "[package]\r\nbuildVersion=" + std::to_string(build) + "\r\nversion=" + version + "\r\n";
    // Mode 0100644 is a regular file with permissions 0644; lines end in CR LF.
    return ZipSpec("package.ini", text, 0100644);
}

namespace {

constexpr time_t kEntryTime = 1767225600;  // 2026-01-01 00:00 UTC

}  // namespace

std::string BuildZip(const std::vector<ZipSpec>& entries) {
    TempDir dir;
    const auto file = dir / "built.zip";
    int code = 0;
    // ZIP_TRUNCATE empties any file already at that path; libzip writes the archive at zip_close.
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw std::runtime_error("cannot create a test archive");
    for (const ZipSpec& entry : entries) {
        zip_int64_t index = -1;
        // A trailing slash alone makes an entry a folder; an empty name is a file.
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        if (folder) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The final 0 tells libzip not to free the buffer; it is read at zip_close, while
            // entries is still alive.
            zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
            if (!source) throw std::runtime_error("cannot add a test entry");
            // ZIP_FL_OVERWRITE makes a repeated name replace the earlier entry instead of failing,
            // so a built archive never holds one name twice.
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
            // A failed add leaves the source owned by the caller, so it is freed here.
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) throw std::runtime_error(std::string("cannot add ") + entry.name + ": " + zip_strerror(archive));
        const auto at = static_cast<zip_uint64_t>(index);
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, *entry.unixMode << 16);
        else
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_DOS, folder ? 0x10 : 0x20);
        if (entry.store) zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
        // One time for every entry: the same entries make the same bytes,
        // whenever they are built (a signature made over one build must
        // match another).
        if (zip_file_set_mtime(archive, at, kEntryTime, 0) != 0)
            throw std::runtime_error(std::string("cannot date ") + entry.name + ": " + zip_strerror(archive));
    }
    if (zip_close(archive) != 0) {
        // A failed close leaves the archive open, and zip_discard releases it.
        zip_discard(archive);
        throw std::runtime_error("cannot write a test archive");
    }
    return ReadFileToString(file);
}

std::string CorruptStoredEntry(std::string zip, const std::string& content) {
    const auto at = zip.find(content);
    // An empty content would index before the match, so it is rejected like a missing one.
    if (at == std::string::npos || content.empty()) throw std::runtime_error("entry bytes not found");
    // XOR with 0x55 always changes the byte and keeps the length, so every offset and the
    // directory still hold.
    zip[at + content.size() - 1] ^= 0x55;
    return zip;
}

}  // namespace lingchuan::testing
