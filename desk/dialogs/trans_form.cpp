/*
 * Shows the system settings in two tabs, the exit and option settings and the trading defaults,
 * over a TSysConfig. Open stores the config, doShow loads its trans section through
 * LoadTransFormFields into the widgets, and only then is the dialog opened window-modal. On OK,
 * Fields gathers the widgets back into a TransFormFields for ConfirmTransForm; a refusal shown by
 * ShowRefusal keeps the dialog open, any other outcome accepts it. Cancel just rejects. The config
 * must outlive the showing, since OK uses it through the stored pointer.
 */
#include "desk/dialogs/trans_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dialogs/percentage_key.h"
#include "desk/dialogs/box_key_filter.h"
#include "desk/dialogs/dialog_widgets.h"
#include "desk/qt_ports.h"

namespace lingchuan {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

// Without a prompter, the dialog makes its own over itself, so prompter_ is never null afterwards.
TTransForm::TTransForm(QWidget* parent, Prompter* prompter) : OpeningFocusDialog(parent), prompter_(prompter) {
    if (!prompter_) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter_ = ownPrompter_.get();
    }
    setObjectName("TTransForm");
    setWindowTitle("系统设置");

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("tabs");
    auto* basic = new QWidget;
    basic->setObjectName("TabSheet1");
    auto* trade = new QWidget;
    trade->setObjectName("TabSheet2");
    tabs_->addTab(basic, "基本设置");
    tabs_->addTab(trade, "交易设置");
    BuildBasicTab(basic);
    BuildTradeTab(trade);

    QPushButton* ok = MakeButton("btn_ok", "确定", this);
    QPushButton* cancel = MakeButton("btn_cancel", "取消", this);
    connect(ok, &QPushButton::clicked, this, [this] { btn_okClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
}

TTransForm::~TTransForm() = default;

void TTransForm::BuildBasicTab(QWidget* page) {
    auto* grid = new QGridLayout(page);
    rb_closeTrans = new QRadioButton("关闭本交易软件", page);
    rb_closeTrans->setObjectName("rb_closeTrans");
    rb_closeComputer = new QRadioButton("自动关机", page);
    rb_closeComputer->setObjectName("rb_closeComputer");
    rb_noClose = new QRadioButton("都不关闭", page);
    rb_noClose->setObjectName("rb_noClose");
    exitGroup_ = new QButtonGroup(this);
    exitGroup_->addButton(rb_closeTrans);
    exitGroup_->addButton(rb_closeComputer);
    exitGroup_->addButton(rb_noClose);
    auto* exitRow = new QHBoxLayout;
    exitRow->addWidget(rb_closeTrans);
    exitRow->addWidget(rb_closeComputer);
    exitRow->addWidget(rb_noClose);
    exitRow->addStretch();
    grid->addWidget(MakeLabel("交易结束后：", page), 0, 0);
    grid->addLayout(exitRow, 0, 1);

    // Each entry holds a label and the address of the member pointer, so the loop creates each box
    // straight into its member.
    const std::pair<const char*, QCheckBox**> boxes[] = {{"下单时声音提示：", &cb_audio},
                                                         {"自动加载上次未提交任务：", &cb_optimize},
                                                         {"最小化时到托盘：", &cb_minToTray},
                                                         {"生成桌面快捷方式：", &cb_quickAccess}};
    // Indexed by row - 1, the names run parallel to the entries above.
    const char* names[] = {"cb_audio", "cb_optimize", "cb_minToTray", "cb_quickAccess"};
    int row = 1;
    for (const auto& [label, box] : boxes) {
        *box = new QCheckBox(page);
        (*box)->setObjectName(names[row - 1]);
        grid->addWidget(MakeLabel(label, page), row, 0);
        grid->addWidget(*box, row, 1);
        ++row;
    }
    // The stretch row below the last box keeps the rows packed at the top.
    grid->setRowStretch(row, 1);
}

QLineEdit* TTransForm::AddEdit(const char* name) {
    // Made without a parent; the grid layout reparents it to the page when it is added.
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

void TTransForm::BuildTradeTab(QWidget* page) {
    edit_floatPrice = AddEdit("edit_floatPrice");
    edit_trackPrice0 = AddEdit("edit_trackPrice0");
    edit_popback = AddEdit("edit_popback");
    edit_trackPrice = AddEdit("edit_trackPrice");
    edit_fallback = AddEdit("edit_fallback");
    edit_crossTime1 = AddEdit("edit_crossTime1");
    edit_crossTime = AddEdit("edit_crossTime");
    edit_popback1 = AddEdit("edit_popback1");
    edit_fallback1 = AddEdit("edit_fallback1");

    // The box filters are tied to their boxes; floatPrice takes up to eight digits, each cross
    // time up to three, and the four tracking boxes go through PercentageKeyPasses.
    new BoxKeyFilter(edit_floatPrice, KeyFilter::kLots);   // FloatPriceKeyPress: 8 digits
    new BoxKeyFilter(edit_crossTime, KeyFilter::kShort);   // Int2KeyPress: 3 digits
    new BoxKeyFilter(edit_crossTime1, KeyFilter::kShort);  // Int1KeyPress
    for (QLineEdit* box : {edit_trackPrice0, edit_popback, edit_trackPrice, edit_fallback})
        new BoxKeyFilter(box, PercentageKeyPasses);        // TrackPrice1KeyPress .. TrackPrice4KeyPress

    rb_submitPrompt1 = new QRadioButton("提醒", page);
    rb_submitPrompt1->setObjectName("rb_submitPrompt1");
    rb_submitPrompt2 = new QRadioButton("不提醒", page);
    rb_submitPrompt2->setObjectName("rb_submitPrompt2");
    // An exclusive group; SetFields checks one of the two buttons and clears the other.
    auto* promptGroup = new QButtonGroup(this);
    promptGroup->addButton(rb_submitPrompt1);
    promptGroup->addButton(rb_submitPrompt2);
    cb_checkPrice = new QCheckBox(page);
    cb_checkPrice->setObjectName("cb_checkPrice");
    cb_checkTime = new QCheckBox(page);
    cb_checkTime->setObjectName("cb_checkTime");

    auto* grid = new QGridLayout(page);
    int row = 0;
    // A bold heading that spans all three columns, then moves to the next row.
    auto heading = [&](const char* text) { grid->addWidget(MakeLabel(text, page, nullptr, true), row++, 0, 1, 3); };
    // Label in column 0, control in column 1 and, if given, the unit in column 2.
    auto line = [&](const char* label, QWidget* control, const char* unit) {
        grid->addWidget(MakeLabel(label, page), row, 0);
        grid->addWidget(control, row, 1);
        if (unit) grid->addWidget(MakeLabel(unit, page), row, 2);
        ++row;
    };
    auto pair = [&](QWidget* first, QWidget* second) {
        auto* holder = new QWidget(page);
        auto* layout = new QHBoxLayout(holder);
        // Zero margins keep the paired radios aligned with the controls in the other rows.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addStretch();
        return holder;
    };

    heading("所有交易");
    line("默认浮动差价：", edit_floatPrice, "倍最小变动价格");
    line("提交任务前提醒：", pair(rb_submitPrompt1, rb_submitPrompt2), nullptr);
    line("检查价格是否超范围：", cb_checkPrice, "(合约交易时间段)");
    line("检查交易时间有效性：", cb_checkTime, nullptr);
    heading("跟踪买入");
    line("默认跟踪差价：", edit_trackPrice0, "%");
    line("默认反弹幅度：", edit_popback, "%");
    heading("跟踪卖出");
    line("默认跟踪差价：", edit_trackPrice, "%");
    line("默认回跌幅度：", edit_fallback, "%");
    line("默认击穿时间：", edit_crossTime1, "分钟");
    heading("穿越交易");
    line("有效穿越时间：", edit_crossTime, "分钟");
    heading("低位买入");
    line("默认反弹幅度：", edit_popback1, "%");
    heading("冲高卖出");
    line("默认回跌幅度：", edit_fallback1, "%");
    grid->setRowStretch(row, 1);
}

void TTransForm::Open(TSysConfig& config) {
    FConfig = &config;
    // The widgets are filled before open, so the dialog never shows stale values.
    doShow();
    open();
}

void TTransForm::doShow() {
    // Each showing starts on the basic tab.
    tabs_->setCurrentIndex(0);
    SetFields(LoadTransFormFields(FConfig->trans));
}

TransFormFields TTransForm::Fields() const {
    TransFormFields fields;
    // The checked exit radio gives code "2", "3" or "4"; with none checked, exitPolicy keeps the
    // value TransFormFields starts with.
    if (rb_closeTrans->isChecked()) fields.exitPolicy = "2";
    if (rb_closeComputer->isChecked()) fields.exitPolicy = "3";
    if (rb_noClose->isChecked()) fields.exitPolicy = "4";
    fields.audio = cb_audio->isChecked();
    fields.optimize = cb_optimize->isChecked();
    fields.minToTray = cb_minToTray->isChecked();
    fields.quickAccess = cb_quickAccess->isChecked();
    fields.floatPrice = S(edit_floatPrice->text());
    // True only when the remind radio is checked.
    fields.submitPrompt = rb_submitPrompt1->isChecked();
    fields.checkPrice = cb_checkPrice->isChecked();
    fields.checkTime = cb_checkTime->isChecked();
    fields.trackPrice0 = S(edit_trackPrice0->text());
    fields.popback = S(edit_popback->text());
    fields.trackPrice = S(edit_trackPrice->text());
    fields.fallback = S(edit_fallback->text());
    fields.crossTime1 = S(edit_crossTime1->text());
    fields.crossTime = S(edit_crossTime->text());
    fields.popback1 = S(edit_popback1->text());
    fields.fallback1 = S(edit_fallback1->text());
    return fields;
}

void TTransForm::SetFields(const TransFormFields& fields) {
    // A stored exit policy other than the three choices leaves the group as
    // it is (none checked at the first showing).
    if (fields.exitPolicy == "2") rb_closeTrans->setChecked(true);
    if (fields.exitPolicy == "3") rb_closeComputer->setChecked(true);
    if (fields.exitPolicy == "4") rb_noClose->setChecked(true);
    cb_audio->setChecked(fields.audio);
    cb_optimize->setChecked(fields.optimize);
    cb_minToTray->setChecked(fields.minToTray);
    cb_quickAccess->setChecked(fields.quickAccess);
    edit_floatPrice->setText(Q(fields.floatPrice));
    // Exactly one of the two prompt radios ends up checked.
    rb_submitPrompt1->setChecked(fields.submitPrompt);
    rb_submitPrompt2->setChecked(!fields.submitPrompt);
    cb_checkPrice->setChecked(fields.checkPrice);
    cb_checkTime->setChecked(fields.checkTime);
    edit_trackPrice0->setText(Q(fields.trackPrice0));
    edit_popback->setText(Q(fields.popback));
    edit_trackPrice->setText(Q(fields.trackPrice));
    edit_fallback->setText(Q(fields.fallback));
    edit_crossTime1->setText(Q(fields.crossTime1));
    edit_crossTime->setText(Q(fields.crossTime));
    edit_popback1->setText(Q(fields.popback1));
    edit_fallback1->setText(Q(fields.fallback1));
}

void TTransForm::btn_okClick() {
    // Without a config, because Open was never called, OK does nothing.
    if (!FConfig) return;
    const DialogOutcome outcome = ConfirmTransForm(*FConfig, Fields());
    // A refusal keeps the dialog open with the user's entries; otherwise it is accepted.
    if (ShowRefusal(this, *prompter_, outcome)) return;
    accept();
}

}  // namespace lingchuan
