#include "core/files/id_sequence.h"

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
    seq = TextToInt(props->GetValue("sequence-seq"));
    messageId = props->GetValue("message-messageid");
}

void TGID::Save() {
    props->SetValue("sequence-seq", std::to_string(seq));
    props->SetValue("message-messageid", messageId);
    props->Save();
}

TGID& GetGID() {
    if (!g_gid) g_gid = std::make_unique<TGID>();
    return *g_gid;
}

std::string NewTaskId() {
    const std::string date = FormatNow("yyyymmdd");
    TGID& gid = GetGID();
    const int n = gid.NextSeq();
    const std::string id = date + (n < 10 ? "00" : "0") + std::to_string(n);
    gid.Save();
    return id;
}

void ResetIdSequenceForTesting() { g_gid.reset(); }

}  // namespace lingchuan
