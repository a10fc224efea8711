/*
 * Builds the Qt windows of the condition dialogs and their condition picker as FormWindow
 * subclasses, each laying out named controls, sending OK and Cancel to its model and calling
 * Attach after every control exists. The condition dialog owns one picker window as its child and
 * opens it only when the model's SelectConditions leaves the picker model open. Leaving, entering
 * or picking the contract combo all reach the model as LeaveContract. While the model is busy, OK,
 * Cancel and reject do nothing; reject goes through the model while it is open.
 */
#include "desk/dialogs/condition_dialog_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desk/dialogs/dialog_widgets.h"

namespace lingchuan {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ConditionPickerWindow::ConditionPickerWindow(ConditionPickerModel& model, QWidget* parent)
    : FormWindow(model, parent), model_(model) {
    setObjectName(ConditionPickerModel::kClassName);
    setWindowTitle(QString::fromUtf8(ConditionPickerModel::kCaption));
    auto* root = new QVBoxLayout(this);
    root->addWidget(BoldLabel(QStringLiteral("选择条件"), this));
    auto* grid = new QGridLayout();
    const QString heads[] = {QStringLiteral("交易条件"), QStringLiteral("比较条件"), QStringLiteral("条件取值"),
                             QStringLiteral("选择")};
    // Grid row 0 holds the column headings in columns 1 to 4; column 0 is left for the row names.
    for (int column = 0; column < 4; ++column) grid->addWidget(new QLabel(heads[column], this), 0, column + 1);
    const QString rowNames[] = {QStringLiteral("条件一："), QStringLiteral("条件二："), QStringLiteral("条件三："),
                                QStringLiteral("条件四："), QStringLiteral("条件五：")};
    // Rows run from 1, and rowNames is read at row - 1, so kRows must not exceed the five names
    // given.
    for (int row = 1; row <= ConditionPickerModel::kRows; ++row) {
        grid->addWidget(new QLabel(rowNames[row - 1], this), row, 0);
        // The model supplies each row's object names, so the model finds its controls by name, not
        // through these pointers.
        grid->addWidget(AddCombo(ConditionPickerModel::ConditionBox(row), this), row, 1);
        grid->addWidget(AddCombo(ConditionPickerModel::CompareBox(row), this), row, 2);
        grid->addWidget(AddEdit(ConditionPickerModel::ValueBox(row), this), row, 3);
        grid->addWidget(AddCheck(ConditionPickerModel::SelectBox(row), {}, this), row, 4);
    }
    root->addLayout(grid);
    root->addWidget(new QLabel(QStringLiteral("说明：在条件取值列输入百分比时，不用输百分号。"), this));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = MakeButton("btn_ok", "确定", this);
    auto* cancel = MakeButton("btn_cancel", "取消", this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    // The buttons only tell the model; neither click accepts or rejects the dialog here.
    connect(ok, &QPushButton::clicked, this, [this] { model_.Ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { model_.Cancel(); });
    Attach();
}

// Once the model is closed, the plain QDialog close applies; while it is open, Escape and the
// close box become the model's Cancel.
void ConditionPickerWindow::reject() {
    if (!model_.IsOpen()) return QDialog::reject();
    model_.Cancel();
}

ConditionDialogWindow::ConditionDialogWindow(ConditionDialogModel& model, QWidget* parent)
    : FormWindow(model, parent), model_(model) {
    // Object name, caption, headings, amount label and help lines come from the model, so one
    // window class serves every condition dialog kind.
    setObjectName(model.className());
    setWindowTitle(QString::fromUtf8(model.caption()));
    // Headings is read at indexes 0 to 2, so it must hold at least three entries.
    const std::vector<std::string> headings = model.Headings();
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* steps = new QVBoxLayout();
    // Stretch factors 3 here and 2 for the price box share the top row's width 3 : 2 between them.
    top->addLayout(steps, 3);
    root->addLayout(top);

    // Puts the given widgets on one row, pushes them to the left with a trailing stretch and
    // appends the row to the steps column.
    const auto line = [&](std::initializer_list<QWidget*> widgets) {
        auto* row = new QHBoxLayout();
        for (QWidget* widget : widgets) row->addWidget(widget);
        row->addStretch(1);
        steps->addLayout(row);
    };
    const auto text = [this](const QString& words) { return new QLabel(words, this); };

    steps->addWidget(BoldLabel(Q(headings[0]), this));
    line({text(QStringLiteral("合约代码")), AddCombo("ccb_code", this)});
    line({text(QStringLiteral("合约名称")), AddLabel("lbl_stname", this)});
    steps->addWidget(BoldLabel(Q(headings[1]), this));
    QLabel* conditions = AddLabel("lbl_condition", this);
    conditions->setMinimumWidth(160);
    auto* select = MakeButton("btn_select", "选择条件", this);
    line({text(model.buy() ? QStringLiteral("买入条件：") : QStringLiteral("卖出条件")), conditions, select});
    line({text(QStringLiteral("浮动价差")), AddEdit("edit_floatPrice", this), text(QStringLiteral("元"))});
    steps->addWidget(BoldLabel(Q(headings[2]), this));
    line({text(Q(model.AmountLabel())), AddEdit("edit_amount", this), text(QStringLiteral("股"))});
    steps->addStretch(1);

    auto* box = new QGroupBox(QStringLiteral("合约价格信息"), this);
    box->setObjectName("GroupBox1");
    auto* grid = new QGridLayout(box);
    int row = 0;
    // One grid row per price label: AddLabel names the value label, and Control fetches it back by
    // that name to place it in column 1.
    for (const PriceLabel& label : ConditionDialogModel::PriceLabels()) {
        grid->addWidget(new QLabel(QString::fromUtf8(label.caption), box), row, 0);
        AddLabel(label.name, box)->setMinimumWidth(70);
        grid->addWidget(Control(label.name), row, 1);
        ++row;
    }
    top->addWidget(box, 2);

    root->addWidget(BoldLabel(QStringLiteral("说明："), this));
    for (const std::string& help : model.HelpLines()) {
        auto* label = new QLabel(Q(help), this);
        label->setWordWrap(true);
        root->addWidget(label);
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    okButton_ = MakeButton("btn_ok", "确定", this);
    cancelButton_ = MakeButton("btn_cancel", "取消", this);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    root->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, [this] { model_.Ok(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { model_.Cancel(); });

    // Made once and kept for the window's life; it shares the model's own picker model, so both
    // see the same state.
    picker_ = new ConditionPickerWindow(model.picker(), this);
    // The model decides whether the picker may open; open() shows it window-modal and returns at
    // once.
    connect(select, &QPushButton::clicked, this, [this] {
        model_.SelectConditions();
        if (model_.picker().IsOpen()) picker_->open();
    });
    Attach();
}

bool ConditionDialogWindow::OpenFor(const StrategyDialogContext& run) {
    // A refusal from the model leaves the window unshown.
    if (!model_.Open(run)) return false;
    open();
    return true;
}

// Only the contract combo has a follow-up; leaving any other control is ignored.
void ConditionDialogWindow::Left(const std::string& name) {
    if (name == "ccb_code") model_.LeaveContract();
}

// Entering or picking a value in the contract combo counts the same as leaving it.
void ConditionDialogWindow::Entered(const std::string& name) { Left(name); }

void ConditionDialogWindow::Picked(const std::string& name) { Left(name); }

void ConditionDialogWindow::Synced() {
    // Enables OK and Cancel after each sync only while the model is not busy.
    const bool free = !model_.Busy();
    okButton_->setEnabled(free);
    cancelButton_->setEnabled(free);
}

void ConditionDialogWindow::reject() {
    if (!model_.IsOpen()) return QDialog::reject();
    // While the model is busy, Escape and the close box are ignored and the dialog stays open.
    if (!model_.Busy()) model_.Cancel();
}

}  // namespace lingchuan
