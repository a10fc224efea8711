#pragma once
// "期货连接设置" (TKivConnectGonfigForm): broker code, investor code,
// password and front address of the market-data and the trade login. The
// logic is core/dialogs/connect_form_fields.h; this is its window. The
// password boxes echo nothing readable.
#include <memory>

#include "core/dialogs/connect_form_fields.h"
#include "desk/dialogs/opening_focus_dialog.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace lingchuan {

class Prompter;

class TKivConnectGonfigForm final : public OpeningFocusDialog {
public:
    // Messages go to `prompter` (not owned); null: message boxes over the dialog.
    explicit TKivConnectGonfigForm(QWidget* parent = nullptr, Prompter* prompter = nullptr);
    ~TKivConnectGonfigForm() override;

    // Shows the dialog window-modal for `config` (FConfig, not owned) and
    // returns at once; OK saves "system.ini", Cancel changes nothing. The tab
    // selected last stays selected.
    void Open(TSysConfig& config);

    ConnectFormFields Fields() const;
    void SetFields(const ConnectFormFields& fields);

private:
    QWidget* BuildTab(const char* suffix, QLineEdit** broker, QLineEdit** investor, QLineEdit** password,
                      QPlainTextEdit** frontAddress);
    void FormShow();
    void btn_okClick();

    Prompter* prompter_;
    std::unique_ptr<Prompter> ownPrompter_;
    TSysConfig* FConfig = nullptr;

    QTabWidget* tabs_ = nullptr;
    QLineEdit* edit_broker = nullptr;
    QLineEdit* edit_investor = nullptr;
    QLineEdit* edit_password = nullptr;
    QPlainTextEdit* memo_frontaddress = nullptr;
    QLineEdit* edit_broker1 = nullptr;
    QLineEdit* edit_investor1 = nullptr;
    QLineEdit* edit_password1 = nullptr;
    QPlainTextEdit* memo_frontaddress1 = nullptr;
};

}  // namespace lingchuan
