/*
 * Shows the disclaimer text, read once at construction, and records which button was pressed. Both
 * buttons set FResult and then close. The finished handler hands FResult to the callback given to
 * Open, clearing it first so that it runs at most once per Open. ConfirmStatementAtStart waits in
 * a local event loop for that callback and, on "agree", records the agreement.
 */
#include "desk/dialogs/statement_form.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/dialogs/statement.h"
#include "core/files/logger.h"
#include "desk/dialogs/dialog_widgets.h"
#include "desk/qt_ports.h"

namespace lingchuan {

TQelStatementForm::TQelStatementForm(QWidget* parent, Prompter* prompter) : OpeningFocusDialog(parent), prompter_(prompter) {
    if (!prompter_) {
        // The owned prompter is parented to the dialog, so its messages appear over it.
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter_ = ownPrompter_.get();
    }
    setObjectName("TQelStatementForm");
    setWindowTitle("免责声明");
    resize(520, 420);

    QLabel* title = MakeLabel("免责声明", this, "lbl_title", true);
    title->setAlignment(Qt::AlignCenter);
    memo_statement = new QPlainTextEdit(this);
    memo_statement->setObjectName("memo_statement");
    memo_statement->setReadOnly(true);
    memo_statement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const StatementText statement = ReadStatementText();
    // Windows line ends are reduced to "\n" so the text shows no stray carriage returns.
    memo_statement->setPlainText(QString::fromStdString(statement.text).replace("\r\n", "\n"));
    // The read error is kept and shown again at every Open, not only the first.
    readError_ = statement.error;

    QPushButton* agree = MakeButton("btn_agree", "同意", this);
    QPushButton* disagree = MakeButton("btn_disagree", "不同意", this);
    connect(agree, &QPushButton::clicked, this, [this] {
        FResult = "agree";
        accept();
    });
    connect(disagree, &QPushButton::clicked, this, [this] {
        FResult = "disagree";
        reject();
    });
    connect(this, &QDialog::finished, this, [this](int) {
        // std::exchange empties answered_ before the call, so a callback that opens the dialog
        // again installs a new callback that is not lost.
        if (auto answered = std::exchange(answered_, nullptr)) answered(FResult);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(agree);
    buttons->addWidget(disagree);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(memo_statement);
    layout->addLayout(buttons);
}

TQelStatementForm::~TQelStatementForm() = default;

void TQelStatementForm::Open(std::function<void(const std::string& result)> answered) {
    answered_ = std::move(answered);
    open();
    // The error is shown after open(), so it appears over the already visible dialog.
    if (!readError_.empty()) prompter_->ShowMessage(readError_, {});
}

bool ConfirmStatementAtStart(TSysConfig& config, Prompter* prompter) {
    if (StatementAgreed(config)) return true;
    // This form has no parent, because no main window exists yet.
    TQelStatementForm form(nullptr, prompter);
    std::string result;
    QEventLoop loop;
    form.Open([&](const std::string& answer) {
        result = answer;
        loop.quit();
    });
    // The loop runs until the callback quits it. The stack form and result outlive it.
    loop.exec();
    // An empty result, from a first showing closed without a button, counts as refusal just as
    // "disagree" does.
    if (result != "agree") {
        WriteLog("Statement:disagree");
        return false;
    }
    const DialogOutcome outcome = RecordStatementAgreed(config);
    if (!outcome.message.empty()) {
        // The fallback message box is used only when no prompter was given.
        QtPrompter fallback(nullptr);
        (prompter ? *prompter : static_cast<Prompter&>(fallback)).ShowMessage(outcome.message, {});
    }
    return true;
}

}  // namespace lingchuan
