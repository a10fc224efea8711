/*
 * Builds the Qt update window and joins it to an UpdateSession. The window is the session's
 * UpdateView, so the session sets the bar, memo, buttons and busy cursor through the five setters.
 * Clicks, the first show and a close are forwarded to the session, whose post queues calls onto
 * this window's thread.
 */
#include "updater/ui/update_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lingchuan {

// The session is created last, once every widget it may set through this view exists; the object
// names are what findChild looks up.
TForm1::TForm1(UpdateCommandLine commandLine, UpdateEnvironment environment, QWidget* parent) : QWidget(parent) {
    setObjectName("TForm1");
    setWindowTitle(QString::fromUtf8("自动更新"));
    resize(501, 366);

    Label1 = new QLabel(QString::fromUtf8("更新进度："), this);
    Label1->setObjectName("Label1");
    progrees_index = new QProgressBar(this);
    progrees_index->setObjectName("progrees_index");
    progrees_index->setRange(0, 100);
    progrees_index->setValue(0);
    Label2 = new QLabel(QString::fromUtf8("更新文件："), this);
    Label2->setObjectName("Label2");
    memo_updatelist = new QPlainTextEdit(this);
    memo_updatelist->setObjectName("memo_updatelist");
    memo_updatelist->setReadOnly(true);
    memo_updatelist->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_updatelist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_updatelist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btn_ok = new QPushButton(QString::fromUtf8("下载更新"), this);
    btn_ok->setObjectName("btn_ok");
    btn_reopen = new QPushButton(QString::fromUtf8("重新打开"), this);
    btn_reopen->setObjectName("btn_reopen");
    btn_reopen->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_reopen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(progrees_index);
    layout->addWidget(Label2);
    layout->addWidget(memo_updatelist, 1);
    layout->addLayout(buttons);

    // Clicks go through the private handlers so that reopen can also close the window.
    connect(btn_ok, &QPushButton::clicked, this, [this] { btn_okClick(); });
    connect(btn_reopen, &QPushButton::clicked, this, [this] { btn_reopenClick(); });

    // Queued to this window's thread; calls still pending when the window goes
    // are dropped with it.
    environment.post = [this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    };
    session_ = std::make_unique<UpdateSession>(*this, std::move(commandLine), std::move(environment));
}

// Override cursors belong to the whole application, so any the run left pushed are popped here,
// one per count.
TForm1::~TForm1() {
    session_.reset();  // waits for a run that is still busy
    while (busyCursors_-- > 0) QApplication::restoreOverrideCursor();
}

void TForm1::SetProgress(int value) { progrees_index->setValue(value); }

void TForm1::AddLine(const std::string& line) { memo_updatelist->appendPlainText(QString::fromStdString(line)); }

void TForm1::SetOkEnabled(bool enabled) { btn_ok->setEnabled(enabled); }

void TForm1::SetReopenEnabled(bool enabled) { btn_reopen->setEnabled(enabled); }

// The count makes an unmatched false harmless: true, true, false leaves one cursor pushed and
// busyCursors_ at 1.
void TForm1::SetBusyCursor(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyCursors_;
    } else if (busyCursors_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyCursors_;
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent fires again after a hide and a new show; shown_ lets FormShow run for the first
    // one only.
    if (shown_) return;
    shown_ = true;
    // After the window has appeared, so the trader sees the run start.
    QMetaObject::invokeMethod(this, [this] { session_->FormShow(); }, Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Always, at once: the version query or a run that has not yet ended the
    // desk stops and changes nothing; a run that has finishes its renames
    // before the program ends.
    session_->Cancel();
    event->accept();
}

void TForm1::btn_okClick() { session_->btn_okClick(); }

void TForm1::btn_reopenClick() {
    session_->btn_reopenClick();
    // Closing runs closeEvent, which cancels the session after the desk has been started.
    close();
}

// startDetached returns false when the process cannot be started; the empty list passes no
// arguments.
bool StartDetachedProgram(const std::filesystem::path& program) {
    return QProcess::startDetached(QString::fromStdString(program.string()), QStringList());
}

}  // namespace lingchuan
