#include "core/files/logger.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/files/install_keys.h"
#include "core/files/paths.h"
#include "core/text/cipher_text.h"
#include "core/text/clock.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

std::mutex g_creationMutex;
std::unique_ptr<TLogger> g_logger;
std::string g_fileName = "qel.log";

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file) { throw ErrnoError(what, file); }

// The GBK bytes of a message; characters GBK cannot hold become "?", so a
// line is never lost over one odd character.
std::string GbkForLog(std::string_view text) {
    if (auto gbk = TryToGbk(text)) return std::move(*gbk);
    return ToGbkLossy(text);
}

// The size of the file without a last line that has no line end: a line cut
// by a power loss was never whole, and the next line must not be glued to it.
std::int64_t WholeLinesSize(int fd, std::int64_t size, const std::filesystem::path& file) {
    char buffer[4096];
    std::int64_t end = size;
    while (end > 0) {
        const std::int64_t start = end > static_cast<std::int64_t>(sizeof buffer) ? end - sizeof buffer : 0;
        const auto length = static_cast<std::size_t>(end - start);
        const ssize_t n = ::pread(fd, buffer, length, start);
        if (n < 0 && errno == EINTR) continue;
        if (n != static_cast<ssize_t>(length)) Fail("cannot read the log", file);
        for (std::size_t i = length; i > 0; --i)
            if (buffer[i - 1] == '\n') return start + static_cast<std::int64_t>(i);
        end = start;
    }
    return 0;
}

}  // namespace

std::filesystem::path PreviousLogFile(const std::filesystem::path& file) {
    std::filesystem::path previous = file;
    previous += ".1";
    return previous;
}

TLogger::TLogger(std::filesystem::path file, std::string key)
    : TLogger(std::move(file), std::move(key), kLogRestartSize, kLogRunBound) {}

TLogger::TLogger(std::filesystem::path file, std::string key, std::int64_t startBound, std::int64_t runBound)
    : fileName_(std::move(file)), key_(std::move(key)), startBound_(startBound), runBound_(runBound) {
    Open();
    try {
        if (size_ >= startBound_) {
            if (!StartNewFile()) Fail("cannot restart the log", fileName_);
        } else if (const std::int64_t whole = WholeLinesSize(fd_, size_, fileName_); whole != size_) {
            if (::ftruncate(fd_, whole) != 0) Fail("cannot cut the torn last line of the log", fileName_);
            size_ = whole;
        }
        Write("===================" + FormatNow("yyyy-mm-dd") + "===================");
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

void TLogger::Open() {
    const int fd = ::open(fileName_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) Fail("cannot open the log", fileName_);
    try {
        // Not shared: a second writer would interleave with our lines.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) Fail("cannot lock the log", fileName_);
        struct stat info {};
        if (::fstat(fd, &info) != 0) Fail("cannot read the size of the log", fileName_);
        if (!S_ISREG(info.st_mode)) throw FileError("the log " + fileName_.string() + " is not a regular file");
        // Private whatever mode an older file had; a file of another user
        // keeps its mode (we cannot change it and still log).
        if ((info.st_mode & 07777) != 0600) (void)::fchmod(fd, 0600);
        fd_ = fd;
        size_ = info.st_size;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

bool TLogger::StartNewFile() {
    const int old = fd_;
    if (::rename(fileName_.c_str(), PreviousLogFile(fileName_).c_str()) == 0) {
        try {
            Open();
            ::close(old);
            return true;
        } catch (const FileError&) {
            fd_ = old;  // the renamed file: the bound is kept below
        }
    }
    // No new file to be had: the bound still holds, at the cost of the lines so far.
    if (::ftruncate(fd_, 0) != 0) return false;
    size_ = 0;
    return true;
}

TLogger::~TLogger() {
    if (fd_ >= 0) ::close(fd_);
}

void TLogger::Write(std::string_view message) {
    if (!enabled_.load()) return;
    std::lock_guard lock(mutex_);
    std::string plain = FormatNow("hh:mm:ss");
    plain += ':';
    plain += GbkForLog(message);
    while (!plain.empty() && plain.back() == '\0') plain.pop_back();  // the cipher refuses a trailing NUL
    std::string line = EncryptStrToHex(plain, key_);
    line += "\r\n";
    if (size_ > 0 && size_ + static_cast<std::int64_t>(line.size()) > runBound_) StartNewFile();

    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            // Take back a torn line, so the file holds whole lines only.
            if (::ftruncate(fd_, size_) != 0) {
                // Nothing more we can do; the write error below says why.
            }
            errno = error;
            Fail("cannot write the log", fileName_);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    size_ += static_cast<std::int64_t>(line.size());
}

TLogger& GetLogger() {
    std::lock_guard lock(g_creationMutex);
    if (!g_logger) g_logger = std::make_unique<TLogger>(ProgramDir() / g_fileName, GetInstallKeys().log);
    return *g_logger;
}

void WriteLog(std::string_view message) noexcept {
    try {
        GetLogger().Write(message);
    } catch (...) {
        // Dropped: the next call tries again.
    }
}

void SetLogFileName(std::string name) {
    std::lock_guard lock(g_creationMutex);
    g_fileName = std::move(name);
}

void ResetLoggerForTesting() {
    std::lock_guard lock(g_creationMutex);
    g_logger.reset();
    g_fileName = "qel.log";
}

}  // namespace lingchuan
