#include "core/broker/handler_guard.h"

#include <string>

#include "core/files/logger.h"

namespace lingchuan {

void LogHandlerFailure(const char* name, const char* reason) noexcept {
    try {
        WriteLog(std::string(name) + " Exception! " + reason);
    } catch (...) {
        // Out of memory on the API thread: nothing more to do.
    }
}

}  // namespace lingchuan
