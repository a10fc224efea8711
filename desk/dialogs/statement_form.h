#pragma once
// "免责声明" (TQelStatementForm): the text of "免责声明.txt" with the buttons
// "同意" and "不同意". The dialog only records the answer and closes; what
// follows is the opener's (core/dialogs/statement.h).
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "desk/dialogs/opening_focus_dialog.h"

class QPlainTextEdit;

namespace lingchuan {

class Prompter;
class TSysConfig;

class TQelStatementForm final : public OpeningFocusDialog {
public:
    // Reads the text once, now. Messages go to `prompter` (not owned); null:
    // message boxes over the dialog.
    explicit TQelStatementForm(QWidget* parent = nullptr, Prompter* prompter = nullptr);
    ~TQelStatementForm() override;

    // Shows the dialog window-modal and returns at once; `answered` runs with
    // the answer when it closes (closing it without an answer keeps the
    // previous answer). A text that could not be read is reported first.
    void Open(std::function<void(const std::string& result)> answered);

    // "agree" or "disagree" from the last showing; "" before the first answer.
    const std::string& Result() const { return FResult; }

private:
    Prompter* prompter_;
    std::unique_ptr<Prompter> ownPrompter_;
    std::string FResult;
    std::string readError_;
    std::function<void(const std::string& result)> answered_;
    QPlainTextEdit* memo_statement = nullptr;
};

// The program start's question, before the main window exists (no timer
// and no monitoring pass can be waiting, so this one waits for the answer):
// shows the disclaimer until the trader has agreed once. True when agreed,
// now (recorded in `config` and "system.ini") or at an earlier start; false
// on "不同意" or when the dialog is closed without an answer, and the desk
// then ends without connecting.
bool ConfirmStatementAtStart(TSysConfig& config, Prompter* prompter = nullptr);

}  // namespace lingchuan
