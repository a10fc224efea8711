/*
 * Builds the emergency-clearing window over its model: a rows area where the heading, column heads
 * and later the row controls are placed by absolute position, a float-difference line with the
 * "立即下单" check, a note, and OK and Cancel buttons wired to the model. No rows are made here. Each
 * synchronisation of FormWindow first calls Prepare, which gives widgets to every row the model
 * has built since the last call. Synced disables both buttons while the model is busy. Attach must
 * come last so that the first synchronisation finds every fixed widget.
 */
#include "desk/dialogs/emergency_dialog_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desk/dialogs/dialog_widgets.h"

namespace lingchuan {
namespace {

// The rows' columns as the form placed them: left edge and width.
struct Column {
    int left;
    int width;
};
constexpr Column kSelect{50, 50};
constexpr Column kCode{136, 140};
constexpr Column kName{264, 140};
constexpr Column kAmount{384, 140};
constexpr int kHeadTop = 47;  // the column heads stand where row 0 would
constexpr int kRowHeight = 20;

// Row 0 is the line of the column heads, so table rows start at 1: row 1 has its top at 47 + 20 =
// 67, and row 3 at 107.
int RowTop(int row) { return kHeadTop + kRowHeight * row; }

}  // namespace

EmergencyDialogWindow::EmergencyDialogWindow(EmergencyDialogModel& model, QWidget* parent)
    : FormWindow(model, parent), model_(model) {
    setObjectName(EmergencyDialogModel::kClassName);
    setWindowTitle(QString::fromUtf8(EmergencyDialogModel::kCaption));
    auto* root = new QVBoxLayout(this);

    rows_ = new QWidget(this);
    // 384 + 140 + 20 = 544 wide, reaching past the amount column. The height RowTop(1) = 67 holds
    // only the heading and the heads, and Prepare raises it as rows are added.
    rows_->setMinimumSize(kAmount.left + kAmount.width + 20, RowTop(1));
    auto* heading = BoldLabel(QStringLiteral("选择需要紧急卖出的合约："), rows_);
    heading->move(20, 15);
    const std::pair<Column, QString> heads[] = {{kSelect, QStringLiteral("选择")},
                                                {kCode, QStringLiteral("合约代码")},
                                                {kName, QStringLiteral("合约名称")},
                                                {kAmount, QStringLiteral("合约数量")}};
    for (const auto& [column, text] : heads) {
        auto* head = new QLabel(text, rows_);
        head->setGeometry(column.left, kHeadTop, column.width, kRowHeight);
    }
    root->addWidget(rows_);

    auto* floatLine = new QHBoxLayout();
    floatLine->addWidget(new QLabel(QStringLiteral("浮动价差"), this));
    floatLine->addWidget(AddEdit("edit_floatPrice", this));
    floatLine->addSpacing(20);
    floatLine->addWidget(new QLabel(QStringLiteral("立即下单"), this));
    floatLine->addWidget(AddCheck("cb_instant", {}, this));
    floatLine->addStretch(1);
    root->addLayout(floatLine);
    auto* note = new QLabel(QStringLiteral("注意：该功能用于快速清空所持合约，可以立即下单，也可以通过热键卖出。"), this);
    note->setWordWrap(true);
    root->addWidget(note);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    okButton_ = MakeButton("btn_ok", "确定", this);
    cancelButton_ = MakeButton("btn_cancel", "取消", this);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    root->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, [this] { model_.Ok(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { model_.Cancel(); });
    // The window becomes the model's view only now, and the first Sync runs, so rows the model
    // already holds get their widgets here.
    Attach();
}

bool EmergencyDialogWindow::OpenFor(const StrategyDialogContext& run) {
    // When the model refuses to open, the window is not shown and the call reports false.
    if (!model_.Open(run)) return false;
    open();
    return true;
}

void EmergencyDialogWindow::Prepare() {
    // The model builds its rows at the first showing: give each its widgets.
    while (rowsShown_ < model_.RowCount()) {
        // The count is incremented before use, so rows are numbered from 1 and rowsShown_ always
        // equals the number of rows that have widgets. For example, with two model rows and none
        // shown, rows 1 and 2 are made at tops 67 and 87.
        const int row = ++rowsShown_;
        const int top = RowTop(row);
        AddCheck(EmergencyDialogModel::SelectBox(row), {}, rows_)->setGeometry(kSelect.left, top, kSelect.width, kRowHeight);
        AddLabel(EmergencyDialogModel::CodeLabel(row), rows_)->setGeometry(kCode.left, top, kCode.width, kRowHeight);
        AddLabel(EmergencyDialogModel::NameLabel(row), rows_)->setGeometry(kName.left, top, kName.width, kRowHeight);
        // The amount edit is 18 high and starts 2 pixels above the row's top, unlike the 20-high
        // labels beside it.
        AddEdit(EmergencyDialogModel::AmountBox(row), rows_)->setGeometry(kAmount.left, top - 2, kAmount.width, 18);
        // Widgets made after their parent is visible stay hidden until show() is called, so each
        // new row's four controls are shown explicitly.
        for (const auto& made : {EmergencyDialogModel::SelectBox(row), EmergencyDialogModel::CodeLabel(row),
                                 EmergencyDialogModel::NameLabel(row), EmergencyDialogModel::AmountBox(row)})
            Control(made)->show();
        // The area's minimum height grows to the top of the next row, so the layout keeps room for
        // every row made so far.
        rows_->setMinimumHeight(RowTop(row + 1));
    }
}

void EmergencyDialogWindow::Synced() {
    const bool free = !model_.Busy();
    okButton_->setEnabled(free);
    cancelButton_->setEnabled(free);
}

// When the model is not open, this is the plain dialog rejection. When it is open and busy, Escape
// and the close box do nothing. Otherwise closing is left to the model's Cancel.
void EmergencyDialogWindow::reject() {
    if (!model_.IsOpen()) return QDialog::reject();
    if (!model_.Busy()) model_.Cancel();
}

}  // namespace lingchuan
