#pragma once
// An encoded settings file ("system.ini", "config.ini", "qel.ini"): entries
// name "=" value joined with ";" (no line breaks, no escaping), the whole GBK
// text DES-enciphered with the settings key (install_keys.h) and stored as
// raw bytes; or zlib-compressed instead when `compressed` is not 0 (no file of
// the program uses that).
//
// Names compare without regard to ASCII case; of two entries with one name
// the last one counts. A name holding ";" or "=", or a value holding ";", is
// refused (SettingsError): it would break the file or smuggle in a key; so
// is a character that GBK cannot hold.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/hashed_list.h"

namespace lingchuan {

class TQelProperties {
public:
    // Loads `file`; a missing file is created empty (with `newFileMode`).
    // `key` defaults to the installation's settings key.
    TQelProperties(std::filesystem::path file, int compressed = 0, unsigned newFileMode = 0644);
    TQelProperties(std::filesystem::path file, int compressed, unsigned newFileMode, std::string key);

    // (Re)reads the file. A file that does not decode to settings text (a
    // wrong key, a damaged file) is logged, kept aside as "<name>.bad", and
    // gives no entries, so the next Save cannot destroy the only copy.
    // Raises FileError when the file cannot be read or created.
    void Load();

    // The value of the entry with that name; "" when there is none.
    std::string GetValue(std::string_view name) const;
    // An existing name gets a non-empty value, or loses its entry for an
    // empty one; a missing name is appended, with an empty value too.
    void SetValue(std::string_view name, std::string_view value);
    bool HasName(std::string_view name) const;
    // Raises SettingsError when the file cannot hold that name or value.
    static void CheckSetting(std::string_view name, std::string_view value);

    // Writes every entry (atomically, see WriteTextFile) and logs
    // "Save to " + the path; with no entries the file is left as it is.
    // Raises FileError; the old file then stays.
    void Save();

    const std::filesystem::path& fileName() const { return fileName_; }
    const HashedStringList& items() const { return items_; }

private:
    std::filesystem::path fileName_;
    HashedStringList items_;
    int compressed_ = 0;
    unsigned newFileMode_ = 0644;
    std::string key_;
};

// The entries of a settings text (split at ";", every piece kept as it is).
void ParseSettingsText(std::string_view text, HashedStringList& items);
// The settings text of the entries: name "=" value of each, joined with ";".
std::string JoinSettingsText(const HashedStringList& items);
// The stored form of a settings text: GBK, then enciphered or compressed.
std::string EncodeSettingsText(std::string_view text, int compressed, std::string_view key);

// The settings text of a file's bytes: deciphered with `key` (or inflated
// when `compressed`) and decoded from GBK. nullopt when the bytes do not
// decode to settings text. Shared with the fuzz target.
std::optional<std::string> DecodeSettingsText(std::string_view bytes, int compressed, std::string_view key);

}  // namespace lingchuan
