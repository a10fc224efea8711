/*
 * Reads values out of plain INI text by scanning it line by line after decoding GBK to UTF-8.
 * ReadIniString reads the file under the settings size limit and turns any failure into "".
 * VersionString builds on it; UserProfileDir reads the environment.
 */
#include "core/files/ini_file.h"

#include <cstdlib>

#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/text/gbk.h"
#include "core/text/hashed_list.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

std::string_view Unquote(std::string_view value) {
    // The opening and closing quote must be the same character: "'a'" becomes "a", but "\"a'" and
    // a lone quote stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::string_view TrimIniBlanks(std::string_view text) {
    // Trimming '\r' lets files with CRLF line ends parse like LF files.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string IniStringOf(std::string_view gbkText, std::string_view section, std::string_view key) {
    // Lossy decoding means bytes that are not valid GBK do not stop the parse.
    const std::string text = FromGbkLossy(gbkText);
    const std::string wantedSection = FoldCase(TrimIniBlanks(section));
    const std::string wantedKey = FoldCase(TrimIniBlanks(key));
    bool inSection = false;
    for (const std::string& rawLine : SplitString(text, '\n')) {
        const std::string_view line = TrimIniBlanks(rawLine);
        // Lines starting with '#' are skipped as comments, just like those starting with ';'.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A header with no ']' is ignored and leaves inSection as it was.
            if (close == std::string_view::npos) continue;
            // Each header resets inSection; "[ Update ]" matches "update". A later section of the
            // same name is searched again.
            inSection = FoldCase(TrimIniBlanks(line.substr(1, close - 1))) == wantedSection;
            continue;
        }
        if (!inSection) continue;
        const auto eq = line.find('=');
        // The split is at the first '=', so "a=b=c" gives the key "a" and the value "b=c".
        if (eq == std::string_view::npos) continue;
        if (FoldCase(TrimIniBlanks(line.substr(0, eq))) == wantedKey) return std::string(Unquote(TrimIniBlanks(line.substr(eq + 1))));
    }
    return std::string();
}

std::string ReadIniString(const std::filesystem::path& file, std::string_view section, std::string_view key) {
    try {
        return IniStringOf(ReadFileToString(file, kSettingsFileLimit), section, key);
    } catch (...) {
        return std::string();
    }
}

std::string VersionString() {
    const auto file = ProgramDir() / "update.ini";
    // If both keys are missing, the result is ".".
    return ReadIniString(file, "update", "version") + "." + ReadIniString(file, "update", "buildVersion");
}

std::string UserProfileDir() {
    const char* value = std::getenv("USERPROFILE");
    if (!value) return std::string();
    std::string profile(value);
    // The value is cut to 255 bytes.
    if (profile.size() > 255) profile.resize(255);
    return profile;
}

}  // namespace lingchuan

