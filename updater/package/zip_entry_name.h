#pragma once
// Names of the entries of an update package: decoding, the memo line, and
// the check that keeps every entry inside the folder it is unpacked into.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lingchuan {

// The raw name bytes as UTF-8: kept when they are valid UTF-8 (ASCII
// included), else read as GBK, the code page of Chinese Windows zip tools.
std::string DecodeEntryName(std::string_view raw);

// The memo line of an entry: its file name, a TAB, and its folder inside the
// archive (empty for an entry at the top; "\" counts as "/").
std::string EntryListLine(std::string_view name);

// The path below the destination folder that an entry name stands for, or
// nullopt when the name would leave that folder (an absolute name, a ".."
// part) or names nothing. "\" counts as "/"; empty and "." parts are dropped.
std::optional<std::filesystem::path> SafeEntryPath(std::string_view name);

}  // namespace lingchuan
