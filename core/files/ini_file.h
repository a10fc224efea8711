#pragma once
// Reading plain INI files ("update.ini", "install.ini"): GBK text with
// "[section]" headers and "key=value" lines. Sections and keys ignore ASCII
// case; values are trimmed and lose one pair of surrounding quotes; the first
// matching key of the first matching section wins; lines starting with ";"
// are comments.
#include <filesystem>
#include <string>
#include <string_view>

namespace lingchuan {

// The text without the blanks, tabs and carriage returns around it, as a
// line, a section name, a key or a value of an INI file is read.
std::string_view TrimIniBlanks(std::string_view text);

// The value (UTF-8) of the key, or "" when the file, the section or the key
// is missing. Never raises.
std::string ReadIniString(const std::filesystem::path& file, std::string_view section, std::string_view key);
// The same over the text of a file already read (GBK bytes).
std::string IniStringOf(std::string_view gbkText, std::string_view section, std::string_view key);

// "version" + "." + "buildVersion" of the section "update" of "update.ini" in
// the program folder.
std::string VersionString();

// The environment variable USERPROFILE (at most 255 characters), "" when unset.
std::string UserProfileDir();

}  // namespace lingchuan
