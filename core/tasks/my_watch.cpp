#include "core/tasks/my_watch.h"

#include <memory>
#include <mutex>

#include "core/files/damaged_file_backup.h"
#include "core/files/file_io.h"
#include "core/files/install_keys.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/text/cipher_text.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

std::mutex g_mutex;
std::unique_ptr<TMyWatch> g_myWatch;

}  // namespace

std::string MyWatchCode(std::string_view entry) {
    const size_t bar = entry.find('|');
    return bar == std::string_view::npos ? std::string() : std::string(entry.substr(0, bar));
}

std::string MyWatchName(std::string_view entry) {
    const size_t bar = entry.find('|');
    return std::string(bar == std::string_view::npos ? entry : entry.substr(bar + 1));
}

TMyWatch::TMyWatch(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
    RemoveStaleTempFiles(fileName_);  // left by a save that a kill cut short
    std::error_code missing;
    if (!std::filesystem::exists(fileName_, missing)) {
        try {
            CreateEmptyFile(fileName_);
        } catch (const FileError& error) {
            WriteLog("MyWatch:" + std::string(error.what()));
        }
        return;
    }
    MakePrivateIfOurs(fileName_);
    std::string bytes;
    try {
        bytes = ReadFileToString(fileName_, kDataFileLimit);
    } catch (const FileError& error) {
        // Never overwrite what could not be read: the first save must copy it.
        WriteLog("MyWatch:" + std::string(error.what()));
        backupPending_ = true;
        return;
    }
    WriteLog("MyWatch:Create");
    if (bytes.empty()) return;
    // Damage keeps what decodes, but the first save copies the file first.
    const auto damaged = [this](const std::string& why) {
        WriteLog("MyWatch:" + why);
        backupPending_ = true;
    };
    if (bytes.size() % kCipherBlock != 0) damaged("cut short, not whole cipher blocks");
    std::string text = DecryptStr(bytes, GetInstallKeys().myContract);
    // Every entry is written with its CR LF: a text without one at the end
    // was cut short at a block boundary (a lone CR is half a line end).
    if (!text.empty() && !text.ends_with("\r\n")) {
        damaged("cut short, the last entry has no line end");
        if (text.back() == '\r') text.pop_back();
    }
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = "line " + std::to_string(i + 1) + " skipped: ";
        if (lines[i].empty()) continue;  // holds nothing: never written back
        // Damaged, or enciphered under another key.
        if (HasControlCharacter(lines[i])) {
            damaged(line + "control characters");
        } else if (auto entry = TryFromGbk(lines[i])) {
            // A fragment of an entry cut short holds no code: it could be
            // neither shown nor deleted.
            if (MyWatchCode(*entry).empty()) {
                damaged(line + "no contract code");
            } else {
                items_.push_back(std::move(*entry));
            }
        } else {
            damaged(line + "not valid GBK");
        }
    }
}

std::vector<std::string> TMyWatch::View() const {
    std::vector<std::string> view;
    view.reserve(items_.size());
    for (const std::string& entry : items_) view.push_back(MyWatchName(entry) + "|" + MyWatchCode(entry));
    return view;
}

int TMyWatch::IndexOfCode(std::string_view code) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (MyWatchCode(items_[i]) == code) return static_cast<int>(i);
    return -1;
}

void TMyWatch::Add(std::string_view code, std::string_view name) {
    if (IndexOfCode(code) >= 0) return;
    items_.insert(items_.begin(), std::string(code) + "|" + std::string(name));
    Save();
}

void TMyWatch::AddOrUpdate(std::string_view code, std::string_view name) {
    const int index = IndexOfCode(code);
    std::string entry = std::string(code) + "|" + std::string(name);
    if (index < 0)
        items_.insert(items_.begin(), std::move(entry));
    else
        items_[static_cast<size_t>(index)] = std::move(entry);
    Save();
}

void TMyWatch::Delete(std::string_view code) {
    const int index = IndexOfCode(code);
    if (index >= 0) items_.erase(items_.begin() + index);
    Save();
}

void TMyWatch::Save() {
    std::string text;
    for (const std::string& entry : items_) {
        if (entry.empty()) continue;
        auto gbk = TryToGbk(entry);
        text += gbk ? *gbk : ToGbkLossy(entry);
        text += "\r\n";
    }
    const std::string bytes = EncryptStr(text, GetInstallKeys().myContract);
    if (backupPending_) {
        std::error_code missing;
        if (std::filesystem::exists(fileName_, missing)) {
            const auto backup = BackUpDamagedFile(fileName_);
            WriteLog("MyWatch:copied to " + backup.filename().string() + " before it is rewritten");
        }
        backupPending_ = false;
    }
    WriteTextFile(fileName_, bytes, kPrivateFile);
}

TMyWatch& GetMyWatch() {
    std::lock_guard lock(g_mutex);
    if (!g_myWatch) g_myWatch = std::make_unique<TMyWatch>(ProgramDir() / "mywatch.dat");
    return *g_myWatch;
}

void ResetMyWatchForTesting() {
    std::lock_guard lock(g_mutex);
    g_myWatch.reset();
}

}  // namespace lingchuan
