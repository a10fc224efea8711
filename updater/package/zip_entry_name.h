#pragma once
// Names of the entries of an update package: decoding, the memo line, and
// the check that keeps every entry inside the folder it is unpacked into.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lingchuan {

// The raw name bytes as UTF-8: kept when they are valid UTF-8 (ASCII
// included), else read as GBK, the code page of Chinese Windows zip tools.
std::string DecodeEntryName(std::string_view raw);

// The memo line of an entry: its file name, a TAB, and its folder inside the
// archive (empty for an entry at the top; "\" counts as "/"). Control
// characters are shown escaped ("\x1b").
std::string EntryListLine(std::string_view name);

// "the archive's entry \"<name>\"", control characters escaped: how a reason
// names an entry.
std::string EntryText(std::string_view name);

// The path below the destination folder that an entry name stands for, or
// nullopt when the name would leave that folder (an absolute name, a ".."
// part) or names nothing. "\" counts as "/"; empty and "." parts are dropped.
std::optional<std::filesystem::path> SafeEntryPath(std::string_view name);

// The paths below the destination folder that the entry names stand for, in
// order. Raises ZipError, whose text names the entry, when a name holds a
// control character (at any depth), would leave the folder (SafeEntryPath),
// or stands for the same path as an earlier name ("readme.txt" and
// "./readme.txt", "a//b" and "a/b", one name held twice): such an archive is
// refused whole, before anything of it is unpacked.
std::vector<std::filesystem::path> EntryPaths(const std::vector<std::string>& names);

}  // namespace lingchuan
