/*
 * Builds the futures connection dialog with two tabs of four boxes each: the market-data login,
 * and the trade login, whose object names end in "1". Open keeps a pointer to the config and fills
 * the boxes from config.trans through LoadConnectFormFields. It then shows the dialog
 * window-modal. OK gathers the eight texts through Fields and lets ConfirmConnectForm judge them
 * against the config. It then either shows the refusal, focusing the box it names, or accepts.
 * Cancel rejects without touching the config.
 */
#include "desk/dialogs/connect_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "desk/dialogs/dialog_widgets.h"
#include "desk/qt_ports.h"

namespace lingchuan {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Object names matter: ConfirmConnectForm's refusals name the box to focus, and FocusBox finds it
// by this name.
QLineEdit* MakeEdit(const std::string& name, QWidget* parent, bool secret) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(Q(name));
    if (secret) {
        // Password echo keeps the typed text out of sight.
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet("lineedit-password-character: 42;");  // "*", whatever the skin
    }
    return edit;
}

}  // namespace

TKivConnectGonfigForm::TKivConnectGonfigForm(QWidget* parent, Prompter* prompter)
    : OpeningFocusDialog(parent), prompter_(prompter) {
    // With no prompter given, the dialog makes its own QtPrompter over itself, owned through
    // ownPrompter_ for the dialog's life.
    if (!prompter_) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter_ = ownPrompter_.get();
    }
    setObjectName("TKivConnectGonfigForm");
    setWindowTitle("期货连接设置");

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("tabs");
    // Suffix "" names the market-data boxes and "1" the trade boxes, e.g. "edit_broker" and
    // "edit_broker1".
    tabs_->addTab(BuildTab("", &edit_broker, &edit_investor, &edit_password, &memo_frontaddress), "行情设置");
    tabs_->addTab(BuildTab("1", &edit_broker1, &edit_investor1, &edit_password1, &memo_frontaddress1), "交易设置");
    tabs_->setCurrentIndex(0);

    QPushButton* ok = MakeButton("btn_ok", "确定", this);
    QPushButton* cancel = MakeButton("btn_cancel", "取消", this);
    connect(ok, &QPushButton::clicked, this, [this] { btn_okClick(); });
    // Cancel goes straight to reject, so nothing is saved.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
}

// Defined here, where Prompter is a complete type, so unique_ptr can destroy it.
TKivConnectGonfigForm::~TKivConnectGonfigForm() = default;

QWidget* TKivConnectGonfigForm::BuildTab(const char* suffix, QLineEdit** broker, QLineEdit** investor,
                                         QLineEdit** password, QPlainTextEdit** frontAddress) {
    auto* page = new QWidget;
    // Empty suffix gives "TabSheet1", any other "TabSheet2".
    page->setObjectName(Q(std::string("TabSheet") + (*suffix ? "2" : "1")));
    *broker = MakeEdit(std::string("edit_broker") + suffix, page, false);
    *investor = MakeEdit(std::string("edit_investor") + suffix, page, false);
    *password = MakeEdit(std::string("edit_password") + suffix, page, true);
    *frontAddress = new QPlainTextEdit(page);
    (*frontAddress)->setObjectName(Q(std::string("memo_frontaddress") + suffix));
    (*frontAddress)->setTabChangesFocus(true);

    auto* grid = new QGridLayout(page);
    grid->addWidget(MakeLabel("经纪公司代码：", page), 0, 0);
    grid->addWidget(*broker, 0, 1);
    grid->addWidget(MakeLabel("投资者代码：", page), 1, 0);
    grid->addWidget(*investor, 1, 1);
    grid->addWidget(MakeLabel("用户密码：", page), 2, 0);
    grid->addWidget(*password, 2, 1);
    // Top-aligned because the address box spans several lines.
    grid->addWidget(MakeLabel("前置地址：", page), 3, 0, Qt::AlignTop);
    grid->addWidget(*frontAddress, 3, 1);
    return page;
}

void TKivConnectGonfigForm::Open(TSysConfig& config) {
    // Kept so OK can confirm against the same config; the tab index is set only in the
    // constructor, so the last tab chosen stays current.
    FConfig = &config;
    // Fills the boxes before open(), so the dialog never shows stale values.
    FormShow();
    open();
}

void TKivConnectGonfigForm::FormShow() { SetFields(LoadConnectFormFields(FConfig->trans)); }

ConnectFormFields TKivConnectGonfigForm::Fields() const {
    // Aggregate order must match ConnectFormFields: the four market-data texts, then the four
    // trade texts.
    return {S(edit_broker->text()),         S(edit_investor->text()),  S(edit_password->text()),
            S(memo_frontaddress->toPlainText()), S(edit_broker1->text()), S(edit_investor1->text()),
            S(edit_password1->text()),      S(memo_frontaddress1->toPlainText())};
}

void TKivConnectGonfigForm::SetFields(const ConnectFormFields& fields) {
    edit_broker->setText(Q(fields.mdBroker));
    edit_investor->setText(Q(fields.mdInvestor));
    edit_password->setText(Q(fields.mdPassword));
    memo_frontaddress->setPlainText(Q(fields.mdFrontAddress));
    edit_broker1->setText(Q(fields.tradeBroker));
    edit_investor1->setText(Q(fields.tradeInvestor));
    edit_password1->setText(Q(fields.tradePassword));
    memo_frontaddress1->setPlainText(Q(fields.tradeFrontAddress));
}

void TKivConnectGonfigForm::btn_okClick() {
    // Before any Open there is no config, and OK does nothing.
    if (!FConfig) return;
    const DialogOutcome outcome = ConfirmConnectForm(*FConfig, Fields());
    // A refusal keeps the dialog open with the named box focused.
    if (ShowRefusal(this, *prompter_, outcome)) return;
    accept();
}

}  // namespace lingchuan
