/*
 * Reads the disclaimer file, and reads or records the agreement flag in the system settings. Read
 * and save failures of type Error are caught, logged and turned into a message instead of
 * propagating. A config with no props counts as not agreed, and recording the agreement then does
 * nothing.
 */
#include "core/dialogs/statement.h"

#include "core/files/file_io.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/text/errors.h"
#include "core/text/gbk.h"

namespace lingchuan {

StatementText ReadStatementText() {
    const std::filesystem::path file = ProgramDir() / kStatementFileName;
    try {
        const std::string bytes = ReadFileToString(file, kDataFileLimit);
        return {FromGbkLossy(bytes), {}};
    } catch (const Error& error) {
        WriteLog(std::string("Exception:statement ") + error.what());
        return {{}, std::string("免责声明读取失败：") + error.what()};
    }
}

bool StatementAgreed(const TSysConfig& config) {
    return config.props && config.props->GetValue(kStatementAgreedKey) == "1";
}

DialogOutcome RecordStatementAgreed(TSysConfig& config) {
    if (!config.props) return DialogOutcome::Done();
    // The value is set before the save, so it stays in memory even when the save throws.
    config.props->SetValue(kStatementAgreedKey, "1");
    try {
        SaveSysConfig(config);
    } catch (const Error& error) {
        WriteLog(std::string("Exception:save statement agreement ") + error.what());
        DialogOutcome outcome = DialogOutcome::Done();
        outcome.message = std::string("系统设置保存失败：") + error.what();
        return outcome;
    }
    return DialogOutcome::Done();
}

}  // namespace lingchuan
