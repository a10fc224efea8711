#pragma once
// "系统设置" (TTransForm): what happens when the trading session ends, the
// prompts and checks of the strategy dialogs, and the defaults they put into
// their empty fields. The logic is core/dialogs/trans_form_fields.h; this is
// its window.
#include <memory>

#include "core/dialogs/trans_form_fields.h"
#include "desk/dialogs/opening_focus_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace lingchuan {

class Prompter;

class TTransForm final : public OpeningFocusDialog {
public:
    // Messages go to `prompter` (not owned); null: message boxes over the dialog.
    explicit TTransForm(QWidget* parent = nullptr, Prompter* prompter = nullptr);
    ~TTransForm() override;

    // Shows the dialog window-modal for `config` (FConfig, not owned) and
    // returns at once; OK saves "system.ini", Cancel changes nothing.
    void Open(TSysConfig& config);

    // The controls, as the OK button reads them, and setting them.
    TransFormFields Fields() const;
    void SetFields(const TransFormFields& fields);

private:
    void BuildBasicTab(QWidget* page);
    void BuildTradeTab(QWidget* page);
    QLineEdit* AddEdit(const char* name);
    void doShow();
    void btn_okClick();

    Prompter* prompter_;
    std::unique_ptr<Prompter> ownPrompter_;
    TSysConfig* FConfig = nullptr;

    QTabWidget* tabs_ = nullptr;
    QButtonGroup* exitGroup_ = nullptr;
    QRadioButton* rb_closeTrans = nullptr;
    QRadioButton* rb_closeComputer = nullptr;
    QRadioButton* rb_noClose = nullptr;
    QCheckBox* cb_audio = nullptr;
    QCheckBox* cb_optimize = nullptr;
    QCheckBox* cb_minToTray = nullptr;
    QCheckBox* cb_quickAccess = nullptr;
    QLineEdit* edit_floatPrice = nullptr;
    QRadioButton* rb_submitPrompt1 = nullptr;
    QRadioButton* rb_submitPrompt2 = nullptr;
    QCheckBox* cb_checkPrice = nullptr;
    QCheckBox* cb_checkTime = nullptr;
    QLineEdit* edit_trackPrice0 = nullptr;
    QLineEdit* edit_popback = nullptr;
    QLineEdit* edit_trackPrice = nullptr;
    QLineEdit* edit_fallback = nullptr;
    QLineEdit* edit_crossTime1 = nullptr;
    QLineEdit* edit_crossTime = nullptr;
    QLineEdit* edit_popback1 = nullptr;
    QLineEdit* edit_fallback1 = nullptr;
};

}  // namespace lingchuan
