#pragma once
// The log: "qel.log" in the program folder. Every line is the local time
// "hh:mm:ss", ":" and the message, as GBK bytes DES-enciphered with the log
// key (install_keys.h) and written as hex text, then CR LF. Each run opens
// with a header line "===================yyyy-mm-dd===================". A
// file that has reached 1 MiB when the logger is created, or that passes
// 64 MiB while the program runs, is renamed to "<name>.1" (replacing the one
// before) and a new file begins: the log of the last run survives a start,
// and the log never fills the disk that the task stores need.
//
// Lines come from the main thread and from the gateway threads: WriteLog is
// thread-safe, writes each line whole and at once, and never throws.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace lingchuan {

class TLogger {
public:
    // Opens `file` for appending (or starts a new one when it holds
    // `startBound` bytes or more), holding an exclusive lock on it, and
    // writes the header line. A file that would pass `runBound` with a line
    // starts a new one first. Raises FileError when the file cannot be opened
    // or locked.
    TLogger(std::filesystem::path file, std::string key);
    TLogger(std::filesystem::path file, std::string key, std::int64_t startBound, std::int64_t runBound);
    ~TLogger();
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    // Writes one line. Raises FileError when the write fails; a failed write
    // leaves no part of its line in the file.
    void Write(std::string_view message);

    const std::filesystem::path& fileName() const { return fileName_; }
    bool enabled() const { return enabled_.load(); }
    void setEnabled(bool enabled) { enabled_.store(enabled); }

private:
    // Opens and locks the file (fd_), and keeps its size in size_.
    void Open();
    // Renames the file to "<name>.1" and opens a new one; when that cannot
    // be done, empties the file. False when neither can.
    bool StartNewFile();

    std::filesystem::path fileName_;
    std::string key_;
    std::atomic<bool> enabled_{true};
    std::mutex mutex_;  // one whole line at a time
    std::int64_t startBound_;
    std::int64_t runBound_;
    int fd_ = -1;
    std::int64_t size_ = 0;
};

// Files of this size or more start a new file when the logger is created.
inline constexpr std::int64_t kLogRestartSize = 1048576;
// A file never grows past this while the program runs.
inline constexpr std::int64_t kLogRunBound = 64ll << 20;
// "<name>.1": the log before the current one.
std::filesystem::path PreviousLogFile(const std::filesystem::path& file);

// The process-wide logger, created on the first call. Raises FileError when
// the file cannot be opened; nothing is kept then and the next call retries.
TLogger& GetLogger();

// GetLogger().Write(message), swallowing every failure: a log that cannot be
// opened or written drops the line and is tried again at the next call.
void WriteLog(std::string_view message) noexcept;

// The name of the log file in the program folder ("qel.log"; the updater
// sets "update.log" before its first line).
void SetLogFileName(std::string name);

// Tests: closes and forgets the process-wide logger, so the next WriteLog
// creates a new one in the program folder and with the log key in force then.
// No other thread may be logging at the time.
void ResetLoggerForTesting();

}  // namespace lingchuan
