#pragma once
// What the desk is told of the files that hold the trader's tasks and the
// notes of the orders going out: a write that failed, and the first write
// that succeeded again after it. The session shows both; a file that is
// failing is said once, not at every attempt.
#include <exception>
#include <filesystem>

namespace lingchuan {

class FileTroubleListener {
public:
    virtual ~FileTroubleListener() = default;
    // A write of `file` failed; `failure` says why (a FileError with the
    // system's error number where there is one).
    virtual void WriteFailed(const std::filesystem::path& file, const std::exception& failure) = 0;
    // As WriteFailed, for a write whose caller tells the trader itself what
    // the failure means (a new task that was not entered): no box of the
    // listener's own.
    virtual void WriteFailedToldByCaller(const std::filesystem::path& file, const std::exception& failure) = 0;
    // A write of `file` succeeded.
    virtual void WriteSucceeded(const std::filesystem::path& file) = 0;
};

}  // namespace lingchuan
