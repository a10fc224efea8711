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

#include "core/files/file_io.h"
#include "core/text/hashed_list.h"

namespace lingchuan {

// What the last load found of a settings file that did not decode.
struct SettingsDamage {
    std::optional<std::filesystem::path> copy;  // where its bytes were kept; none: they could not be
    bool entriesKept = false;                   // cut short: the entries of its whole blocks were read
};

class TQelProperties {
public:
    // Loads `file`; a missing file is created empty. Every write of the file
    // gives it `mode` (kPrivateFile for the files that hold secrets). `key`
    // defaults to the installation's settings key.
    TQelProperties(std::filesystem::path file, int compressed = 0, FileMode mode = {});
    TQelProperties(std::filesystem::path file, int compressed, FileMode mode, std::string key);

    // (Re)reads the file; a private file (kPrivateFile) of this user that
    // others may read is made private first. A file that does not decode to
    // settings text (a wrong key, a damaged file, control characters, no
    // single name "=" value) is logged, kept aside as
    // "<name>.bad-<yyyymmddhhmmss>", and gives no entries, so
    // the next Save cannot destroy the only copy. An enciphered file whose
    // length is no whole number of cipher blocks (cut short) keeps the
    // entries of its whole blocks and is logged and kept aside the same way.
    // Raises FileError when the file cannot be read (a file that is not
    // regular, or of more than kSettingsFileLimit bytes) or created.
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
    // The damage the last Load found and kept aside; none for a sound file.
    const std::optional<SettingsDamage>& damage() const { return damage_; }
    const HashedStringList& items() const { return items_; }

private:
    // Logs "Bad settings file:" + the path, copies the bytes aside and
    // notes the damage.
    void KeepAside(const std::string& bytes, bool entriesKept);

    std::filesystem::path fileName_;
    HashedStringList items_;
    int compressed_ = 0;
    FileMode mode_;
    std::string key_;
    std::optional<SettingsDamage> damage_;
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
