/*
 * Edits one my-contract entry. Open stores the grid, the optional list and the old code and name,
 * fills the two boxes from them, and shows the dialog. OK passes the typed code and name with the
 * old code to ConfirmMyContract. A refusal keeps the dialog open with its box focused. Success
 * clears the form, closes, and only then shows any message. Every rejection also clears, so a
 * later addition starts with empty boxes.
 */
#include "desk/dialogs/stock_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dialogs/my_contract_entry.h"
#include "core/ports/prompter.h"
#include "desk/dialogs/dialog_widgets.h"
#include "desk/qt_ports.h"

namespace lingchuan {

TQelStockForm::TQelStockForm(QWidget* parent, Prompter* prompter) : OpeningFocusDialog(parent), prompter_(prompter) {
    if (!prompter_) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter_ = ownPrompter_.get();
    }
    setObjectName("TQelStockForm");
    setWindowTitle("我的合约");

    edit_code = new QLineEdit(this);
    edit_code->setObjectName("edit_code");
    edit_stname = new QLineEdit(this);
    edit_stname->setObjectName("edit_stname");
    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel("合约代码", this), 0, 0);
    grid->addWidget(edit_code, 0, 1);
    grid->addWidget(MakeLabel("合约名称", this), 1, 0);
    grid->addWidget(edit_stname, 1, 1);

    QPushButton* ok = MakeButton("btn_ok", "确定", this);
    QPushButton* cancel = MakeButton("btn_cancel", "取消", this);
    connect(ok, &QPushButton::clicked, this, [this] { btn_okClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Esc and the title bar all leave the dialog empty for the next showing.
    connect(this, &QDialog::rejected, this, [this] { ClearForm(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

TQelStockForm::~TQelStockForm() = default;

void TQelStockForm::Open(GridModel& grid, const std::string& oldCode, const std::string& oldName, TMyWatch* list) {
    FStockGrid = &grid;
    list_ = list;
    FOldCode = oldCode;
    FOldName = oldName;
    // Only non-empty old values are written. An addition relies on the boxes having been cleared
    // at the last close.
    OnShow();
    open();
}

// Every opening puts the keyboard in the code box.
QWidget* TQelStockForm::OpeningControl() const { return edit_code; }

void TQelStockForm::OnShow() {
    if (!FOldCode.empty()) edit_code->setText(QString::fromStdString(FOldCode));
    if (!FOldName.empty()) edit_stname->setText(QString::fromStdString(FOldName));
}

void TQelStockForm::btn_okClick() {
    // OK before any Open has no grid and does nothing.
    if (!FStockGrid) return;
    // With no list given, the program's my-contract list from GetMyWatch() is used.
    TMyWatch& list = list_ ? *list_ : GetMyWatch();
    const DialogOutcome outcome =
        ConfirmMyContract(list, *FStockGrid, FOldCode, edit_code->text().toStdString(), edit_stname->text().toStdString());
    if (ShowRefusal(this, *prompter_, outcome)) return;
    // Clearing before accept leaves the boxes and old values empty for the next Open.
    ClearForm();
    accept();
    // The success message is shown after the dialog has closed, not over it.
    if (!outcome.message.empty()) prompter_->ShowMessage(outcome.message, {});
}

void TQelStockForm::ClearForm() {
    edit_code->clear();
    edit_stname->clear();
    FOldCode.clear();
    FOldName.clear();
}

}  // namespace lingchuan
