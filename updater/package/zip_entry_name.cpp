/*
 * Turns raw entry names into display text and into paths below the destination folder. Slashed
 * makes "\" count as "/" for the memo line and for the path check. SafeEntryPath rebuilds a name
 * part by part. EntryPaths applies it to a whole archive and also refuses control characters and
 * two names for one path.
 */
#include "updater/package/zip_entry_name.h"

#include <map>

#include "core/text/text_util.h"
#include "updater/outside_text.h"
#include "updater/package/zip_package.h"

namespace lingchuan {
namespace {

std::string Slashed(std::string_view name) {
    std::string text(name);
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

}  // namespace

std::string DecodeEntryName(std::string_view raw) { return DecodeOutsideText(raw); }

std::string EntryListLine(std::string_view name) {
    const std::string text = EscapeControlCharacters(Slashed(name));
    const auto slash = text.rfind('/');
    // An entry at the top gets an empty folder after the TAB. "readme.txt" gives "readme.txt\t",
    // and "docs/a.txt" gives "a.txt\tdocs".
    if (slash == std::string::npos) return text + "\t";
    return text.substr(slash + 1) + "\t" + text.substr(0, slash);
}

std::string EntryText(std::string_view name) {
    return "the archive's entry \"" + EscapeControlCharacters(name) + "\"";
}

std::optional<std::filesystem::path> SafeEntryPath(std::string_view name) {
    const std::string text = Slashed(name);
    // A leading slash, including a leading "\", marks an absolute name. An embedded NUL is refused
    // as well.
    if (text.empty() || text.front() == '/' || text.find('\0') != std::string::npos) return std::nullopt;
    std::filesystem::path path;
    std::size_t start = 0;
    // The condition uses <= so the part after the last slash is handled too. "a//./b/" yields the
    // parts a, "", ".", b and "", and gives the path "a/b".
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") path /= part;
        start = end + 1;
    }
    // A name made only of empty and "." parts, such as "./", names nothing.
    if (path.empty()) return std::nullopt;
    return path;
}

std::vector<std::filesystem::path> EntryPaths(const std::vector<std::string>& names) {
    std::vector<std::filesystem::path> paths;
    paths.reserve(names.size());
    // The map is keyed by the normalized path, so two spellings of one path collide. The stored
    // pointer lets the message quote the earlier name.
    std::map<std::filesystem::path, const std::string*> seen;
    for (const std::string& name : names) {
        if (HasControlCharacter(name)) throw ZipError(EntryText(name) + " holds a control character");
        std::optional<std::filesystem::path> path = SafeEntryPath(name);
        if (!path) throw ZipError(EntryText(name) + " would land outside the work folder");
        const auto [earlier, added] = seen.emplace(*path, &name);
        if (!added)
            throw ZipError(EntryText(name) + " names the same file as the archive's entry \"" +
                           EscapeControlCharacters(*earlier->second) + "\"");
        paths.push_back(std::move(*path));
    }
    return paths;
}

}  // namespace lingchuan
