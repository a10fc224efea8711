#include "core/files/qel_properties.h"

#include "core/files/damaged_file_backup.h"
#include "core/files/file_io.h"
#include "core/files/install_keys.h"
#include "core/files/logger.h"
#include "core/text/cipher_text.h"
#include "core/text/compress.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

// Settings text is printable (a front address typed in a memo may hold line
// breaks): any other control byte means the file did not decode.
bool LooksLikeSettingsText(std::string_view text) {
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f) return false;
    return true;
}

// Some piece is name "=" value: text that deciphered under another key
// rarely has one.
bool HasAnEntry(std::string_view text) {
    for (const std::string& piece : SplitString(text, ';'))
        if (piece.find('=') != std::string::npos) return true;
    return false;
}

}  // namespace

std::optional<std::string> DecodeSettingsText(std::string_view bytes, int compressed, std::string_view key) {
    std::string error;
    const std::string plain = compressed == 0 ? DecryptStr(bytes, key) : DecompressString(bytes, &error);
    if (!error.empty()) return std::nullopt;  // a damaged stream
    if (!LooksLikeSettingsText(plain)) return std::nullopt;
    if (!plain.empty() && !HasAnEntry(plain)) return std::nullopt;
    return TryFromGbk(plain);
}

void ParseSettingsText(std::string_view text, HashedStringList& items) {
    for (std::string& piece : SplitString(text, ';')) items.Add(std::move(piece));
}

std::string JoinSettingsText(const HashedStringList& items) {
    std::string text;
    for (std::size_t i = 0; i < items.Count(); ++i) {
        if (i > 0) text += ';';
        const std::string name = items.Name(i);
        text += name;
        text += '=';
        text += ValueOf(items, name);
    }
    return text;
}

std::string EncodeSettingsText(std::string_view text, int compressed, std::string_view key) {
    const std::string gbk = ToGbk(text);
    return compressed == 0 ? EncryptStr(gbk, key) : CompressString(gbk);
}

TQelProperties::TQelProperties(std::filesystem::path file, int compressed, FileMode mode)
    : TQelProperties(std::move(file), compressed, mode, GetInstallKeys().settings) {}

TQelProperties::TQelProperties(std::filesystem::path file, int compressed, FileMode mode, std::string key)
    : fileName_(std::move(file)), compressed_(compressed), mode_(mode), key_(std::move(key)) {
    Load();
}

void TQelProperties::Load() {
    items_.Clear();
    damage_.reset();
    RemoveStaleTempFiles(fileName_);  // left by a save that a kill cut short
    std::error_code error;
    if (!std::filesystem::exists(fileName_, error)) {
        WriteTextFile(fileName_, "", mode_);
        return;
    }
    // A file of secrets that an installer or an older version left open to
    // others is closed at once, not at the next save.
    if (!mode_.keepExisting && mode_.bits == 0600) MakePrivateIfOurs(fileName_);
    const std::string bytes = ReadFileToString(fileName_, kSettingsFileLimit);
    if (bytes.empty()) return;
    const auto text = DecodeSettingsText(bytes, compressed_, key_);
    if (!text) {
        KeepAside(bytes, false);
        return;
    }
    ParseSettingsText(*text, items_);
    // Cut short: the entries of the whole blocks are kept, but the next save
    // would make the loss permanent.
    if (compressed_ == 0 && bytes.size() % kCipherBlock != 0) KeepAside(bytes, true);
}

void TQelProperties::KeepAside(const std::string& bytes, bool entriesKept) {
    damage_ = SettingsDamage{std::nullopt, entriesKept};
    // A copy of its own for every damage: a later one never replaces it.
    const std::filesystem::path aside = DamagedFileBackupPath(fileName_);
    try {
        WriteTextFile(aside, bytes, kPrivateFile);
        WriteLog("Settings file copied to " + aside.filename().string());
        damage_->copy = aside;
    } catch (const std::exception&) {
        WriteLog("Cannot keep a copy of " + fileName_.string());
    }
    WriteLog("Bad settings file:" + fileName_.string());
}

std::string TQelProperties::GetValue(std::string_view name) const { return ValueOf(items_, name); }

bool TQelProperties::HasName(std::string_view name) const { return ListHasName(items_, name); }

void TQelProperties::CheckSetting(std::string_view name, std::string_view value) {
    constexpr std::string_view kNameStops(";=\0", 3);
    constexpr std::string_view kValueStops(";\0", 2);
    if (name.find_first_of(kNameStops) != std::string_view::npos)
        throw SettingsError("a setting name cannot hold \";\" or \"=\": " + std::string(name));
    if (value.find_first_of(kValueStops) != std::string_view::npos)
        throw SettingsError("the value of the setting " + std::string(name) + " cannot hold \";\"");
    if (!TryToGbk(name) || !TryToGbk(value))
        throw SettingsError("the setting " + std::string(name) + " holds a character that cannot be stored");
}

void TQelProperties::SetValue(std::string_view name, std::string_view value) {
    CheckSetting(name, value);
    const int index = items_.IndexOfName(name);
    if (index < 0) {
        items_.Add(std::string(name) + "=" + std::string(value));
    } else if (value.empty()) {
        items_.Delete(static_cast<std::size_t>(index));
    } else {
        items_.SetText(static_cast<std::size_t>(index), items_.Name(static_cast<std::size_t>(index)) + "=" +
                                                            std::string(value));
    }
}

void TQelProperties::Save() {
    const std::string text = JoinSettingsText(items_);
    if (text.empty()) return;
    WriteLog("Save to " + fileName_.string());
    WriteTextFile(fileName_, EncodeSettingsText(text, compressed_, key_), mode_);
}

}  // namespace lingchuan
