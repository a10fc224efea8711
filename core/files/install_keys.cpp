/*
 * Provides the installation's cipher keys, read once from "install.ini" under a mutex and then
 * cached for the run. Each key found in the "keys" section is encoded back to GBK bytes; an absent
 * or empty key keeps its default.
 */
#include "core/files/install_keys.h"

#include <mutex>
#include <optional>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "core/files/paths.h"
#include "core/text/gbk.h"

namespace lingchuan {
namespace {

std::mutex g_mutex;
// Empty until the first GetInstallKeys call fills it under g_mutex; ResetInstallKeysForTesting
// empties it again.
std::optional<InstallKeys> g_keys;

std::string KeyOrDefault(const std::string& fileText, const char* name, const std::string& fallback) {
    const std::string value = IniStringOf(fileText, "keys", name);
    // "log=" with no value keeps the default, just as a missing line does.
    if (value.empty()) return fallback;
    // IniStringOf decoded the file's GBK; encoding again gives its bytes back.
    auto bytes = TryToGbk(value);
    // If the value cannot be encoded back to GBK, its UTF-8 form is used.
    return bytes ? *bytes : value;
}

}  // namespace

InstallKeys DefaultInstallKeys() {
    return InstallKeys{"LoxWend", "DUN Orchidwell", "MyWatch", "GLYMERtoffin"};
}

InstallKeys GetInstallKeys() {
    std::lock_guard lock(g_mutex);
    if (!g_keys) {
        InstallKeys keys = DefaultInstallKeys();
        std::string text;
        try {
            text = ReadFileToString(ProgramDir() / "install.ini", kSettingsFileLimit);
        } catch (const std::exception&) {
            // No file (or none we may read): every key takes its default.
        }
        // With no file, text is empty, so IniStringOf finds nothing and every key falls back.
        keys.log = KeyOrDefault(text, "log", keys.log);
        keys.settings = KeyOrDefault(text, "settings", keys.settings);
        keys.myContract = KeyOrDefault(text, "mycontract", keys.myContract);
        keys.quoteServer = KeyOrDefault(text, "quoteserver", keys.quoteServer);
        // The result is cached even when the file is missing; a file added later is not read until
        // a reset.
        g_keys = keys;
    }
    return *g_keys;
}

void ResetInstallKeysForTesting() {
    std::lock_guard lock(g_mutex);
    g_keys.reset();
}

}  // namespace lingchuan
