#pragma once
// The disclaimer "免责声明": its text, supplied as "免责声明.txt" (GBK) in
// the program folder, and whether the trader has agreed to it. The desk asks
// at start-up, before it connects, until the trader agrees once; the answer
// is kept in "system.ini" under "statement-agreed" ("1"). A trader who does
// not agree gets no connection and no orders: the desk ends.
#include <string>

#include "core/dialogs/dialog_outcome.h"
#include "core/files/sys_config.h"

namespace lingchuan {

inline constexpr const char* kStatementFileName = "免责声明.txt";
inline constexpr const char* kStatementAgreedKey = "statement-agreed";

struct StatementText {
    std::string text;   // UTF-8; empty when the file cannot be read
    std::string error;  // why it cannot be read; "" when it was read
};

// The whole text of the program folder's "免责声明.txt". Bytes that are not
// GBK show as replacement characters; an unreadable file gives its error.
StatementText ReadStatementText();

// Whether the settings record the trader's agreement.
bool StatementAgreed(const TSysConfig& config);

// Records the agreement and saves "system.ini". The agreement counts for
// this run even when the file cannot be written; the outcome's message then
// says so.
DialogOutcome RecordStatementAgreed(TSysConfig& config);

}  // namespace lingchuan
