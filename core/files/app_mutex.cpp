/*
 * Opens, creating it if needed, the "QelMutex" file in the runtime folder and keeps its descriptor
 * in one process-wide slot guarded by a mutex, so every call returns the same handle until
 * CloseAppMutex clears the slot.
 */
#include "core/files/app_mutex.h"

#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "core/files/paths.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

std::mutex g_mutex;
int g_handle = 0;

}  // namespace

int GetAppMutex() {
    std::lock_guard lock(g_mutex);
    if (g_handle > 0) return g_handle;
    std::filesystem::path file;
    try {
        file = RuntimeDir() / "QelMutex";
    } catch (const Error&) {
        return 0;
    }
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Descriptor 0 is duplicated to the lowest free number from 1 up, so 0 keeps meaning none.
    if (fd == 0) {  // keep 0 meaning "none"
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        fd = moved;
    }
    g_handle = fd > 0 ? fd : 0;
    return g_handle;
}

void CloseAppMutex() {
    std::lock_guard lock(g_mutex);
    if (g_handle > 0) ::close(g_handle);
    g_handle = 0;
}

}  // namespace lingchuan
