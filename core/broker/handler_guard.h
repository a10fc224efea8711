#pragma once
// The gateway handlers run on the CTP API's thread: nothing they throw may
// reach it. RunHandler runs a handler's body and logs a failure as
// "<name> Exception! <reason>" instead.
#include <exception>

namespace lingchuan {

void LogHandlerFailure(const char* name, const char* reason) noexcept;

template <class Body>
void RunHandler(const char* name, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        LogHandlerFailure(name, error.what());
    } catch (...) {
        LogHandlerFailure(name, "unknown error");
    }
}

}  // namespace lingchuan
