/*
 * Keeps one process-wide ApiOptions behind a mutex. Readers get a copy, so an API object keeps the
 * values it read even if SetApiOptions runs later.
 */
#include "platform/ctp/api_options.h"

#include <mutex>

namespace lingchuan::ctp {
namespace {

std::mutex &OptionsMutex() {
    static std::mutex mutex;
    return mutex;
}

ApiOptions &Options() {
    static ApiOptions options;
    return options;
}

}  // namespace

ApiOptions GetApiOptions() {
    std::lock_guard lock(OptionsMutex());
    return Options();
}

void SetApiOptions(const ApiOptions &options) {
    std::lock_guard lock(OptionsMutex());
    Options() = options;
}

// Reads the current options before setting the new ones, so the destructor puts back exactly what
// was in force.
ScopedApiOptions::ScopedApiOptions(const ApiOptions &options) : previous_(GetApiOptions()) { SetApiOptions(options); }

ScopedApiOptions::~ScopedApiOptions() { SetApiOptions(previous_); }

}  // namespace lingchuan::ctp
