#include "core/logger.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/cipher_text.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/gbk.h"
#include "core/install_keys.h"
#include "core/paths.h"
#include "core/time_text.h"

namespace lingchuan {
namespace {

std::mutex g_creationMutex;
std::unique_ptr<TLogger> g_logger;
std::string g_fileName = "qel.log";

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file) {
    throw FileError(what + " " + file.string() + ": " + std::strerror(errno));
}

// The GBK bytes of a message; characters GBK cannot hold become "?", so a
// line is never lost over one odd character.
std::string GbkForLog(std::string_view text) {
    if (auto gbk = TryToGbk(text)) return std::move(*gbk);
    return ToGbkLossy(text);
}

}  // namespace

TLogger::TLogger(std::filesystem::path file, std::string key) : fileName_(std::move(file)), key_(std::move(key)) {
    fd_ = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) Fail("cannot open the log", fileName_);
    try {
        // Not shared: a second writer would interleave with our lines.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) Fail("cannot lock the log", fileName_);
        struct stat info {};
        if (::fstat(fd_, &info) != 0) Fail("cannot read the size of the log", fileName_);
        size_ = info.st_size;
        if (size_ >= kLogRestartSize) {
            if (::ftruncate(fd_, 0) != 0) Fail("cannot restart the log", fileName_);
            size_ = 0;
        }
        Write("===================" + FormatNow("yyyy-mm-dd") + "===================");
    } catch (...) {
        ::close(fd_);
        throw;
    }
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
