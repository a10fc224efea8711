/*
 * Hands out task ids from a process-wide TGID, created lazily by GetGID, which loads its counter
 * from "config.ini". NewTaskId takes the next number, formats it after the date and saves the
 * counter before returning the id. RaiseIdSequenceTo records a floor in g_floor before touching
 * the sequence, so the floor still applies if GetGID only succeeds on a later call.
 */
#include "core/files/id_sequence.h"

#include <algorithm>
#include <limits>

#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/text/errors.h"
#include "core/text/number_text.h"
#include "core/text/time_text.h"

namespace lingchuan {
namespace {

// Stays null until a TGID has been fully constructed; ResetIdSequenceForTesting clears it.
std::unique_ptr<TGID> g_gid;
// The lowest number the run's sequence may stand at (RaiseIdSequenceTo):
// kept apart from the sequence, so that it holds also when "config.ini"
// could not be opened when it was set.
std::int64_t g_floor = 0;

}  // namespace

TGID::TGID() {
    const std::filesystem::path folder = UserDataDir();
    std::error_code error;
    // The error_code overload turns a failure into a FileError carrying the system's message.
    std::filesystem::create_directories(folder, error);
    if (error) throw FileError("cannot create " + folder.string() + ": " + error.message());
    fileName = folder / "config.ini";
    props = std::make_unique<TQelProperties>(fileName, 0, kPrivateFile);
    WriteLog("Load config:" + fileName.string());
    const std::string stored = props->GetValue("sequence-seq");
    // An empty value leaves seq at 0 silently; any other value that is not a count is logged and
    // also leaves 0.
    if (const auto count = ParseCount<std::int64_t>(stored)) {
        seq = *count;
    } else if (!stored.empty()) {
        WriteLog("config.ini: sequence-seq is no count, the sequence starts from the stores' ids");
    }
    messageId = props->GetValue("message-messageid");
}

std::int64_t TGID::NextSeq() {
    // Guards the increment against signed overflow.
    if (seq == std::numeric_limits<std::int64_t>::max()) throw Error("the task id sequence is used up");
    return ++seq;
}

void TGID::Save() {
    props->SetValue("sequence-seq", std::to_string(seq));
    props->SetValue("message-messageid", messageId);
    props->Save();
}

void TGID::RaiseTo(std::int64_t number) {
    // The counter is never lowered.
    if (number <= seq) return;
    WriteLog("config.ini: sequence-seq " + std::to_string(seq) + " raised to " + std::to_string(number) +
             ", the highest id of the day in the stores");
    // The raise holds even when it cannot be saved: the save of the next id
    // writes it.
    seq = number;
    // seq is already raised when Save runs, so a throwing Save keeps the raise in memory.
    Save();
}

TGID& GetGID() {
    if (!g_gid) {
        // The TGID is built in a local first: a throwing constructor leaves g_gid null, and the
        // next call tries again.
        auto gid = std::make_unique<TGID>();
        if (gid->seq < g_floor) {
            WriteLog("config.ini: sequence-seq " + std::to_string(gid->seq) + " raised to " + std::to_string(g_floor) +
                     ", the highest id of the day in the stores");
            // Applies a floor recorded by a RaiseIdSequenceTo that ran while creation was failing.
            gid->seq = g_floor;
        }
        g_gid = std::move(gid);
    }
    return *g_gid;
}

void RaiseIdSequenceTo(std::int64_t number) {
    // The floor is recorded before GetGID, which may throw.
    g_floor = std::max(g_floor, number);
    GetGID().RaiseTo(number);
}

std::string NewTaskId() {
    const std::string date = FormatNow("yyyymmdd");
    TGID& gid = GetGID();
    const std::int64_t n = gid.NextSeq();
    // n = 7 gives "20261216007"; n = 123 gives "202612160123".
    const std::string id = date + (n < 10 ? "00" : "0") + std::to_string(n);
    // If Save throws, the number is consumed in memory but no id is returned.
    gid.Save();
    return id;
}

std::optional<std::int64_t> SequenceOfId(std::string_view id, std::string_view date) {
    // At least two characters must follow the date; for "20261216007" and the date "20261216",
    // "007" goes to ParseCount.
    if (date.empty() || !id.starts_with(date) || id.size() <= date.size() + 1) return std::nullopt;
    return ParseCount<std::int64_t>(id.substr(date.size()));
}

void ResetIdSequenceForTesting() {
    // The floor is cleared as well, so a later test starts from the stored counter.
    g_gid.reset();
    g_floor = 0;
}

}  // namespace lingchuan
