// The update server's answer is outside input: it must give a result or a
// clean error, never a crash, and a newer build always comes with a version
// text and a package path free of line breaks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/files/version_answer.h"
#include "core/text/errors.h"
#include "updater/outside_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int installed = static_cast<int>(data[0]) - 8;
    const std::string text = lingchuan::DecodeOutsideText(
        std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        const lingchuan::VersionAnswer answer = lingchuan::ParseVersionAnswer(text, installed);
        if (answer.newer && (answer.build <= installed ||
                             answer.versionText.find_first_of("\r\n") != std::string::npos ||
                             answer.packagePath.find_first_of("\r\n") != std::string::npos))
            __builtin_trap();
    } catch (const lingchuan::Error&) {
        // A malformed answer: the check ends with its log line.
    }
    return 0;
}
