#pragma once
// One update of a program folder at a time: the updater holds this lock for
// its whole run, and the desk takes it for a moment at its start to finish
// or undo an install that was cut off. It is an flock on the file
// "update.lock" in the program folder (made when missing, never removed), so
// it goes with the process that holds it, however that process ends.
#include <filesystem>
#include <optional>

#include "core/files/file_descriptor.h"

namespace lingchuan {

inline constexpr const char* kUpdateLockFile = "update.lock";

class UpdateLock {
public:
    // Takes the lock of `programDir` without waiting: nullopt while another
    // process holds it. Raises FileError when the lock file cannot be made
    // or opened, or is no regular file.
    static std::optional<UpdateLock> TryTake(const std::filesystem::path& programDir);

    // Moves; the lock goes with the last owner's end.

private:
    explicit UpdateLock(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_;
};

}  // namespace lingchuan
