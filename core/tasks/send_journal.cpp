#include "core/tasks/send_journal.h"

#include <algorithm>
#include <system_error>

#include "core/files/file_io.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/text/errors.h"

namespace lingchuan {

SendJournal::SendJournal() : SendJournal(UserDataDir() / kSendJournalFileName) {}

SendJournal::SendJournal(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}

std::vector<std::string> SendJournal::ReadNoted() const {
    std::vector<std::string> ids;
    std::error_code error;
    if (!std::filesystem::exists(fileName_, error)) return ids;
    std::string text;
    try {
        text = ReadFileToString(fileName_, kSettingsFileLimit);
    } catch (const FileError& failure) {
        WriteLog("Journal " + fileName_.filename().string() + " cannot be read: " + failure.what());
        return ids;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) ids.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

void SendJournal::Note(std::string_view taskId) {
    if (std::find(noted_.begin(), noted_.end(), taskId) == noted_.end()) noted_.emplace_back(taskId);
    try {
        Write();
    } catch (...) {
        noted_.erase(std::remove(noted_.begin(), noted_.end(), taskId), noted_.end());
        throw;
    }
}

void SendJournal::Clear(std::string_view taskId) {
    const auto found = std::find(noted_.begin(), noted_.end(), taskId);
    if (found == noted_.end()) return;
    noted_.erase(found);
    Write();
}

void SendJournal::ClearAll() {
    noted_.clear();
    Write();
}

void SendJournal::Write() {
    if (noted_.empty()) {
        std::error_code error;
        std::filesystem::remove(fileName_, error);
        if (error) throw FileError("cannot remove " + fileName_.string() + ": " + error.message());
        return;
    }
    std::string text;
    for (const std::string& id : noted_) text += id + "\r\n";
    WriteTextFile(fileName_, text, 0600);
}

}  // namespace lingchuan
