/*
 * Sets one key of a GBK INI text and writes the file back. SetIniString first rejects names and
 * values the format cannot hold, then splits the text into raw lines. It decodes each line only to
 * compare it, and finds the first matching key of the first matching section, ignoring case and
 * blanks. It then replaces that line, inserts a new one after the section's last non-blank line,
 * or appends a new section at the end. WriteIniString reads the old file when it exists, so that
 * untouched lines are kept, and writes the result through WriteTextFile.
 */
#include "updater/ini_writer.h"

#include <string>
#include <system_error>
#include <vector>

#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"
#include "core/text/hashed_list.h"

namespace lingchuan {
namespace {

bool HasLineBreakOrNul(std::string_view text) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would end the set before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void CheckNames(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view s = TrimIniBlanks(section);
    const std::string_view k = TrimIniBlanks(key);
    // Emptiness is judged on the trimmed name, but "]" and line breaks on the whole text, since
    // either would break the header line.
    if (s.empty() || HasLineBreakOrNul(section) || section.find(']') != std::string_view::npos)
        throw SettingsError("an INI section name cannot hold this text");
    // A "=" would split the key, and a leading "[", ";" or "#" would make the line read back as a
    // header or a comment.
    if (k.empty() || HasLineBreakOrNul(key) || key.find('=') != std::string_view::npos || k.front() == '[' ||
        k.front() == ';' || k.front() == '#')
        throw SettingsError("an INI key name cannot hold this text");
    if (HasLineBreakOrNul(value)) throw SettingsError("an INI value cannot hold a line break");
}

// The lines of the file without their "\n" (a "\r" stays on its line, so
// lines we do not touch are written back as they were).
std::vector<std::string> SplitRawLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Example: "a\nb\n" gives {"a","b"}. Whether a final break existed is tracked by the caller,
    // and an empty text gives no lines.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// True for a header line "[name]", with its folded name.
bool SectionOf(std::string_view line, std::string& name) {
    if (line.empty() || line.front() != '[') return false;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return false;
    // Text after the first "]" is ignored: "[ Update ] x" gives the folded name of "Update".
    name = FoldCase(TrimIniBlanks(line.substr(1, close - 1)));
    return true;
}

}  // namespace

std::string SetIniString(const std::string& text, std::string_view section, std::string_view key,
                         std::string_view value) {
    CheckNames(section, key, value);
    // A single "\r\n" anywhere makes new lines use "\r\n". A new file uses "\r\n".
    const std::string eol = text.empty() || text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string wantedSection = FoldCase(TrimIniBlanks(section));
    const std::string wantedKey = FoldCase(TrimIniBlanks(key));
    // The key is trimmed but the value is kept as given.
    const std::string newLine = ToGbkLossy(std::string(TrimIniBlanks(key)) + "=" + std::string(value));

    std::vector<std::string> lines = SplitRawLines(text);
    bool hadFinalBreak = text.empty() || text.back() == '\n';
    int sectionLine = -1;   // the header of the first matching section
    int lastInSection = -1;  // its last non-blank line
    bool replaced = false;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size() && !replaced; ++i) {
        const std::string decoded = FromGbkLossy(lines[i]);
        const std::string_view line = TrimIniBlanks(decoded);
        std::string name;
        if (SectionOf(line, name)) {
            // Later headers of the same section are never entered, because sectionLine is already
            // set.
            if (inSection) break;  // the first matching section has ended
            inSection = sectionLine < 0 && name == wantedSection;
            if (inSection) sectionLine = lastInSection = static_cast<int>(i);
            continue;
        }
        // Blank lines do not move lastInSection, so an added key lands before the blank lines that
        // separate sections.
        if (!inSection || line.empty()) continue;
        lastInSection = static_cast<int>(i);
        if (line.front() == ';' || line.front() == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (FoldCase(TrimIniBlanks(line.substr(0, eq))) == wantedKey) {
            // The replaced line keeps its own "\r", whatever the file's style.
            const bool cr = !lines[i].empty() && lines[i].back() == '\r';
            lines[i] = newLine + (cr ? "\r" : "");
            replaced = true;
        }
    }
    const std::string cr = eol == "\r\n" ? "\r" : "";
    if (!replaced) {
        // hadFinalBreak is true for an empty text, so back() is only called when there are lines.
        if (!hadFinalBreak) lines.back() += cr;  // the old last line gets its line end
        if (sectionLine >= 0) {
            // For a section with no entries, this is directly after its header.
            lines.insert(lines.begin() + lastInSection + 1, newLine + cr);
        } else {
            lines.push_back(ToGbkLossy("[" + std::string(TrimIniBlanks(section)) + "]") + cr);
            lines.push_back(newLine + cr);
        }
        hadFinalBreak = true;
    }

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || hadFinalBreak) out += '\n';
    }
    return out;
}

void WriteIniString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    std::string_view value) {
    std::string text;
    std::error_code error;
    // A failed existence check leaves text empty, and the file is then written as new.
    if (std::filesystem::exists(file, error)) text = ReadFileToString(file);
    WriteTextFile(file, SetIniString(text, section, key, value));
}

}  // namespace lingchuan
