/*
 * Wraps a libzip archive opened from a file or from memory and reads its whole directory once into
 * ZipEntry values. Each entry gets its decoded name, declared size, a kind taken from its Unix
 * mode or DOS attribute, and one of two fixed modes. ReadEntry then streams an entry's
 * decompressed bytes to a callback in 64 KiB pieces. For a memory archive the package owns the
 * bytes, because libzip's source reads them while the archive is open.
 */
#include "updater/package/zip_package.h"

#include <sys/stat.h>
#include <zip.h>

#include "updater/package/zip_entry_name.h"

namespace lingchuan {
namespace {

// The directory bit of the DOS attributes, kept in the low byte of the external attributes.
constexpr std::uint32_t kDosDirectory = 0x10;

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

bool EndsWithSlash(std::string_view name) {
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

}  // namespace

void ZipPackage::Closer::operator()(zip_t* archive) const {
    // The archive is read-only, so discarding it writes nothing back.
    if (archive) zip_discard(archive);
}

ZipPackage::ZipPackage(std::unique_ptr<std::string> buffer, std::unique_ptr<zip_t, Closer> archive)
    : buffer_(std::move(buffer)), archive_(std::move(archive)) {}
ZipPackage::ZipPackage(ZipPackage&&) noexcept = default;
ZipPackage& ZipPackage::operator=(ZipPackage&&) noexcept = default;
ZipPackage::~ZipPackage() = default;

ZipPackage ZipPackage::OpenFile(const std::filesystem::path& file) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    // libzip refuses a name held twice only after it has found the archive
    // consistent: opened again without that refusal, the unpacking names
    // the entry instead of libzip's "File already exists".
    if (!archive && code == ZIP_ER_EXISTS) archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
    // code holds the error of the last zip_open, so after a retry the message describes the retry.
    if (!archive) throw ZipError("cannot open the archive " + file.string() + ": " + ErrorText(code));
    ZipPackage package(nullptr, std::unique_ptr<zip_t, Closer>(archive));
    package.ReadDirectory();
    return package;
}

ZipPackage ZipPackage::OpenBuffer(std::string bytes) {
    auto buffer = std::make_unique<std::string>(std::move(bytes));
    zip_error_t error;
    zip_error_init(&error);
    // The last argument is 0, so libzip does not free the bytes; buffer_ keeps them alive.
    zip_source_t* source = zip_source_buffer_create(buffer->data(), buffer->size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw ZipError("cannot read the archive from memory");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive && zip_error_code_zip(&error) == ZIP_ER_EXISTS) {
        // As in OpenFile. The source is the caller's again after a failed open.
        zip_error_fini(&error);
        zip_error_init(&error);
        archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    }
    if (!archive) {
        // A successful open hands the source to the archive, so it is freed by hand only on
        // failure.
        zip_source_free(source);
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ZipError("cannot open the archive: " + text);
    }
    zip_error_fini(&error);
    ZipPackage package(std::move(buffer), std::unique_ptr<zip_t, Closer>(archive));
    package.ReadDirectory();
    return package;
}

void ZipPackage::ReadDirectory() {
    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    if (count < 0) throw ZipError("cannot read the archive's directory");
    entries_.reserve(static_cast<std::size_t>(count));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        // ZIP_FL_ENC_RAW gives the stored bytes, so DecodeEntryName, not libzip, chooses between
        // UTF-8 and GBK.
        const char* raw = zip_get_name(archive_.get(), i, ZIP_FL_ENC_RAW);
        if (!raw) throw ZipError("cannot read the name of entry " + std::to_string(i));
        ZipEntry entry;
        entry.name = DecodeEntryName(raw);
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry whose size libzip cannot state is refused, since the unpack budget relies on
        // the declared size.
        if (zip_stat_index(archive_.get(), i, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
            throw ZipError("cannot read the size of entry " + std::to_string(i));
        entry.size = stat.size;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive_.get(), i, 0, &system, &attributes) != 0)
            throw ZipError("cannot read the attributes of entry " + std::to_string(i));
        bool folder = EndsWithSlash(entry.name);
        bool executable = false;
        // Unix archives keep st_mode in the upper 16 bits. When those bits are zero, or the system
        // is not Unix, the DOS bit decides.
        if (system == ZIP_OPSYS_UNIX && (attributes >> 16) != 0) {
            const unsigned unixMode = attributes >> 16;
            const unsigned type = unixMode & S_IFMT;
            if (type == S_IFDIR) folder = true;
            else if (type != 0 && type != S_IFREG) entry.kind = ZipEntry::Kind::Other;
            // Any x bit makes a file executable, so 0700 and 0001 both count.
            executable = (unixMode & 0111) != 0;
        } else {
            folder = folder || (attributes & kDosDirectory) != 0;
        }
        // Whatever else the archive says (set-user-id, open to others, read
        // only): a program file 0755, any other file 0644, a folder 0755.
        entry.mode = executable ? 0755 : 0644;
        // Other wins over a trailing slash, so a link named "x/" is still refused.
        if (entry.kind != ZipEntry::Kind::Other && folder) {
            entry.kind = ZipEntry::Kind::Folder;
            entry.mode = 0755;
        }
        entries_.push_back(std::move(entry));
    }
}

void ZipPackage::ReadEntry(std::size_t index, const std::function<void(std::string_view)>& sink) const {
    zip_file_t* file = zip_fopen_index(archive_.get(), index, 0);
    if (!file) throw ZipError("cannot unpack entry " + std::to_string(index) + ": " + zip_strerror(archive_.get()));
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            const std::string text = zip_file_strerror(file);
            zip_fclose(file);
            throw ZipError("cannot unpack entry " + std::to_string(index) + ": " + text);
        }
        // zip_fread returns 0 at the end of the entry's data.
        if (n == 0) break;
        // The file is closed before a sink's exception, such as the budget's ZipError, leaves the
        // method.
        try {
            sink(std::string_view(buffer, static_cast<std::size_t>(n)));
        } catch (...) {
            zip_fclose(file);
            throw;
        }
    }
    // A failure at close fails the entry even after all of its pieces reached the sink.
    if (zip_fclose(file) != 0) throw ZipError("cannot unpack entry " + std::to_string(index));
}

}  // namespace lingchuan
