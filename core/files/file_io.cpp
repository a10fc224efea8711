/*
 * Whole-file input and output over POSIX descriptors. Reads accept only regular files and are
 * capped in size. Writes go to a temporary file beside the target, which is flushed, renamed over
 * the target, and then the folder is flushed too. RemoveStaleTempFiles recognises and deletes the
 * temporary files that a write left behind, and MakePrivateIfOurs tightens file modes. The only
 * shared state is the test fault hook: it is set under g_faultMutex and read by WriteTextFile
 * halfway through each write.
 */
#include "core/files/file_io.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_descriptor.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

// A temporary file is "<name>" + kTempSuffix + six letters or digits (mkstemp).
constexpr const char* kTempSuffix = ".tmp-";
// This equals the count of X's that mkstemp replaces, and RemoveStaleTempFiles uses the same count
// to recognise leftover names.
constexpr std::size_t kTempRandomPart = 6;

// Guards g_fault; WriteTextFile copies the hook under this lock and calls the copy without holding
// it.
std::mutex g_faultMutex;
std::function<void(const std::filesystem::path&)> g_fault;

}  // namespace

std::string SystemErrorText(int code) {
    char buffer[256];
    // The GNU form: the text, in `buffer` or a static one.
    return ::strerror_r(code, buffer, sizeof buffer);
}

std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
    // errno is captured before any string is built, because allocation during that work may change
    // it.
    const int code = errno;
    return what + " " + path.string() + ": " + SystemErrorText(code);
}

FileError ErrnoError(const std::string& what, const std::filesystem::path& path) {
    // Captured here as well, since ErrnoText's string work could reset errno before the FileError
    // is built.
    const int code = errno;
    return FileError(ErrnoText(what, path), code);
}

void WriteAll(int fd, const char* data, size_t size, const std::filesystem::path& path) {
    // Handles short writes: if 10000 bytes are asked and write returns 4096, the next call writes
    // the remaining 5904 from the advanced pointer.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ErrnoError("cannot write", path);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

FileDescriptor OpenRegularFileToRead(const std::filesystem::path& path, std::uintmax_t& size) {
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) throw ErrnoError("cannot open", path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throw ErrnoError("cannot read", path);
    if (!S_ISREG(info.st_mode)) throw FileError("cannot read " + path.string() + ": not a regular file");
    // This size only serves the early limit check and the reservation; the read loop below does
    // not trust it.
    size = static_cast<std::uintmax_t>(info.st_size);
    return fd;
}

std::string ReadFileToString(const std::filesystem::path& path, std::size_t maxBytes) {
    std::uintmax_t size = 0;
    const FileDescriptor fd = OpenRegularFileToRead(path, size);
    const auto tooLarge = [&] {
        return FileError("cannot read " + path.string() + ": larger than " + std::to_string(maxBytes) + " bytes",
                         EFBIG);
    };
    // A file already over the limit is refused before any byte is read.
    if (size > maxBytes) throw tooLarge();
    std::string content;
    content.reserve(static_cast<size_t>(size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ErrnoError("cannot read", path);
        }
        if (n == 0) break;
        // The comparison is written as maxBytes minus content.size(), which cannot underflow
        // because content never exceeds maxBytes, so it stays correct even when maxBytes is the
        // size_t maximum. With maxBytes 100, content 90 and n 20, 20 > 10 refuses the file.
        if (static_cast<size_t>(n) > maxBytes - content.size()) throw tooLarge();  // it grew meanwhile
        content.append(buffer, static_cast<size_t>(n));
    }
    return content;
}

void WriteTextFile(const std::filesystem::path& path, std::string_view bytes, unsigned newFileMode) {
    WriteTextFile(path, bytes, FileMode{newFileMode, true});
}

void WriteTextFile(const std::filesystem::path& path, std::string_view bytes, FileMode fileMode) {
    mode_t mode = static_cast<mode_t>(fileMode.bits);
    struct stat existing {};
    // An existing file keeps its permission bits (& 07777 drops the file-type bits); when stat
    // fails, for example because there is no file yet, fileMode.bits is used. kPrivateFile skips
    // this check.
    if (fileMode.keepExisting && ::stat(path.c_str(), &existing) == 0) mode = existing.st_mode & 07777;

    std::filesystem::path temp = path;
    // For example "config.ini.tmp-XXXXXX"; mkstemp replaces the X's in place inside pattern.
    temp += kTempSuffix + std::string(kTempRandomPart, 'X');
    std::string pattern = temp.string();
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) throw ErrnoError("cannot create a temporary file for", path);
    // temp takes the real name so that the unlink in the catch removes the right file.
    temp = pattern;
    try {
        // The mode is set before any byte is written.
        if (::fchmod(fd.get(), mode) != 0) throw ErrnoError("cannot set the mode of", temp);
        // The bytes are split in two so that the fault hook runs with half the content on disk; 11
        // bytes are written as 5, then 6.
        const size_t half = bytes.size() / 2;
        WriteAll(fd.get(), bytes.data(), half, temp);
        {
            std::function<void(const std::filesystem::path&)> fault;
            {
                std::lock_guard lock(g_faultMutex);
                fault = g_fault;
            }
            if (fault) fault(path);
        }
        WriteAll(fd.get(), bytes.data() + half, bytes.size() - half, temp);
        if (::fsync(fd.get()) != 0) throw ErrnoError("cannot flush", temp);
        // release() hands the descriptor over so that FileDescriptor does not close it a second
        // time; close can report a write error that surfaced late.
        if (::close(fd.release()) != 0) throw ErrnoError("cannot close", temp);
        // Renaming within the same folder replaces the target in one step: readers see either the
        // old content or the new.
        if (::rename(temp.c_str(), path.c_str()) != 0) throw ErrnoError("cannot replace", path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // Make the rename itself durable.
    std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent, which means the current folder.
    if (folder.empty()) folder = ".";
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failure to open or flush the folder is ignored, because the file has already been
    // replaced.
    if (dir.get() >= 0) ::fsync(dir.get());
}

int RemoveStaleTempFiles(const std::filesystem::path& path) noexcept {
    const std::string prefix = path.filename().string() + kTempSuffix;
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    // An iteration error ends the scan quietly, as the noexcept contract requires.
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The name must be exactly the prefix plus six characters, for example
        // "config.ini.tmp-a1B2c3".
        if (name.size() != prefix.size() + kTempRandomPart || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool ours = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i) {
            const char c = name[i];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) ours = false;
        }
        struct stat info {};
        // lstat does not follow links, so a link with such a name fails the S_ISREG check and is
        // kept.
        if (!ours || ::lstat(it->path().c_str(), &info) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

void MakePrivateIfOurs(const std::filesystem::path& path) noexcept {
    struct stat info {};
    // Unlike the scan above, stat follows a link to its target.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return;
    // Any mode other than exactly 0600 is replaced: 0644 becomes 0600, and so does 0400.
    if ((info.st_mode & 07777) != 0600) (void)::chmod(path.c_str(), 0600);
}

void CreateEmptyFile(const std::filesystem::path& path) {
    // The process umask reduces 0644; O_TRUNC empties an existing file; the descriptor closes when
    // fd leaves scope.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) throw ErrnoError("cannot create", path);
}

void SetWriteFaultForTesting(std::function<void(const std::filesystem::path&)> fault) {
    std::lock_guard lock(g_faultMutex);
    // Passing an empty function leaves g_fault empty, and WriteTextFile then skips the call.
    g_fault = std::move(fault);
}

}  // namespace lingchuan
