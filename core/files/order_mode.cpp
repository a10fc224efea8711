/*
 * Holds one lazily created TConfig whose transMode is read from the private encoded qel.ini in the
 * program folder when it is constructed and written back by Save; ResetConfigForTesting drops it.
 */
#include "core/files/order_mode.h"

#include "core/files/paths.h"

namespace lingchuan {
namespace {

std::unique_ptr<TConfig> g_config;

}  // namespace

TConfig::TConfig() : fileName("qel.ini") {
    props = std::make_unique<TQelProperties>(ProgramDir() / fileName, 0, kPrivateFile);
    transMode = props->GetValue("transMode");
}

void TConfig::Save() {
    props->SetValue("transMode", transMode);
    props->Save();
}

TConfig& GetConfig() {
    if (!g_config) g_config = std::make_unique<TConfig>();
    return *g_config;
}

void ResetConfigForTesting() { g_config.reset(); }

}  // namespace lingchuan
