#pragma once
// The update window "自动更新": a progress bar, a memo of progress messages
// and package entries, and the buttons "下载更新" and "重新打开". It shows what
// the UpdateSession tells it and forwards its events there.
#include <QWidget>
#include <memory>

#include "updater/update_session.h"
#include "updater/update_view.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lingchuan {

class TForm1 final : public QWidget, public UpdateView {
public:
    // `environment` as the session takes it (its `startProgram` starts the
    // desk for "重新打开"); its `post` is this window's queue.
    TForm1(UpdateCommandLine commandLine, UpdateEnvironment environment, QWidget* parent = nullptr);
    ~TForm1() override;

    void SetProgress(int value) override;
    void AddLine(const std::string& line) override;
    void SetOkEnabled(bool enabled) override;
    void SetReopenEnabled(bool enabled) override;
    void SetBusyCursor(bool busy) override;

    UpdateSession& session() { return *session_; }

    QLabel* Label1 = nullptr;
    QProgressBar* progrees_index = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* memo_updatelist = nullptr;
    QPushButton* btn_ok = nullptr;
    QPushButton* btn_reopen = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void btn_okClick();
    void btn_reopenClick();

    bool shown_ = false;
    int busyCursors_ = 0;
    std::unique_ptr<UpdateSession> session_;
};

// The desk's start for "重新打开": the program file itself, no shell, no
// arguments, detached from the updater.
bool StartDetachedProgram(const std::filesystem::path& program);

}  // namespace lingchuan
