#include "core/files/id_sequence.h"

#include <limits>

#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/text/errors.h"
#include "core/text/number_text.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

std::unique_ptr<TGID> g_gid;

}  // namespace

TGID::TGID() {
    const std::filesystem::path folder = UserDataDir();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw FileError("cannot create " + folder.string() + ": " + error.message());
    fileName = folder / "config.ini";
    props = std::make_unique<TQelProperties>(fileName, 0, kPrivateFile);
    WriteLog("Load config:" + fileName.string());
    const std::string stored = props->GetValue("sequence-seq");
    if (const auto count = ParseCount<std::int64_t>(stored)) {
        seq = *count;
    } else if (!stored.empty()) {
        WriteLog("config.ini: sequence-seq is no count, the sequence starts from the stores' ids");
    }
    messageId = props->GetValue("message-messageid");
}

std::int64_t TGID::NextSeq() {
    if (seq == std::numeric_limits<std::int64_t>::max()) throw Error("the task id sequence is used up");
    return ++seq;
}

void TGID::Save() {
    props->SetValue("sequence-seq", std::to_string(seq));
    props->SetValue("message-messageid", messageId);
    props->Save();
}

void TGID::RaiseTo(std::int64_t number) {
    if (number <= seq) return;
    WriteLog("config.ini: sequence-seq " + std::to_string(seq) + " raised to " + std::to_string(number) +
             ", the highest id of the day in the stores");
    const std::int64_t before = seq;
    seq = number;
    try {
        Save();
    } catch (...) {
        seq = before;
        throw;
    }
}

TGID& GetGID() {
    if (!g_gid) g_gid = std::make_unique<TGID>();
    return *g_gid;
}

std::string NewTaskId() {
    const std::string date = FormatNow("yyyymmdd");
    TGID& gid = GetGID();
    const std::int64_t n = gid.NextSeq();
    const std::string id = date + (n < 10 ? "00" : "0") + std::to_string(n);
    gid.Save();
    return id;
}

std::optional<std::int64_t> SequenceOfId(std::string_view id, std::string_view date) {
    if (date.empty() || !id.starts_with(date) || id.size() <= date.size() + 1) return std::nullopt;
    return ParseCount<std::int64_t>(id.substr(date.size()));
}

void ResetIdSequenceForTesting() { g_gid.reset(); }

}  // namespace lingchuan
