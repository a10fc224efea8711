#pragma once
// Writing one value of a plain INI file ("update.ini"), read back by
// ReadIniString (core/ini_file.h) under the same rules: sections and keys
// ignore ASCII case, the first matching key of the first matching section is
// the one replaced. The file is GBK text; other lines are kept byte for byte.
#include <filesystem>
#include <string>
#include <string_view>

namespace lingchuan {

// The INI text `text` with `key` of `section` set to `value`, the section
// added when it is missing. Raises SettingsError as WriteIniString does.
std::string SetIniString(const std::string& text, std::string_view section, std::string_view key,
                         std::string_view value);
// Sets `key` of `section` to `value`, creating the file and the section when
// they are missing, and replaces the file atomically. Raises SettingsError
// for a name or value the format cannot hold (a line break, a "]" in the
// section, a "=" in the key) and FileError when the file cannot be read or
// written.
void WriteIniString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    std::string_view value);

}  // namespace lingchuan
