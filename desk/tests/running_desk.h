#pragma once
// The desk as the program starts it, for the desk's tests: its own folders
// and single-instance lock, fake gateways, the main window with the session
// and every dialog. Start and Stop may run again and again in one test.
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <filesystem>
#include <initializer_list>
#include <memory>

#include "core/session/desk_session.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_quolink.h"
#include "core/testing/test_folders.h"
#include "desk/desk_app.h"
#include "desk/desk_run.h"
#include "desk/dialogs/desk_dialog_set.h"
#include "platform/os/single_instance.h"
#include "platform/os/testing/fake_keep_awake.h"

namespace lingchuan::testing {

class RunningDesk {
public:
    RunningDesk() : instance_(folders_.runtimeDir() / "lingchuan") {}
    ~RunningDesk() { Stop(); }
    RunningDesk(const RunningDesk&) = delete;
    RunningDesk& operator=(const RunningDesk&) = delete;

    // Takes the single-instance lock as a first start does.
    bool Acquire() { return instance_.Acquire() == SingleInstance::Result::kFirst; }
    // Copies files of `from` into the program folder, as an installation
    // holds them (the data files, the skins).
    void Install(const std::filesystem::path& from, std::initializer_list<const char*> names) {
        for (const char* name : names) std::filesystem::copy_file(from / name, folders_.programDir() / name);
    }

    // Starts the desk (the window shows; its first showing connects) and
    // waits until the window is on the screen.
    void Start() {
        desk_ = std::make_unique<DeskApp>(instance_, std::make_unique<FakeKeepAwake>());
        run_ = std::make_unique<DeskRun>(*desk_, ordlink.Api(), quolink.Api());
        dialogs_ = std::make_unique<DeskDialogSet>(desk_->Window());
        run_->SetDialogs(dialogs_.get());
        run_->Start();
        exposed_ = QTest::qWaitForWindowExposed(&desk_->Window());
    }
    // Whether the last Start brought the window on the screen.
    bool Exposed() const { return exposed_; }
    // Ends the desk: its boxes go, then the dialogs, the session and the window.
    void Stop() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget)) box->hide();
        dialogs_.reset();
        run_.reset();
        desk_.reset();
    }

    ScopedTestFolders& Folders() { return folders_; }
    MainWindow& Window() { return desk_->Window(); }
    DeskSession& Session() { return run_->Session(); }
    DeskDialogSet& Dialogs() { return *dialogs_; }

    FakeOrdlink ordlink;
    FakeQuolink quolink;

private:
    ScopedTestFolders folders_;
    SingleInstance instance_;
    std::unique_ptr<DeskApp> desk_;
    std::unique_ptr<DeskRun> run_;
    std::unique_ptr<DeskDialogSet> dialogs_;
    bool exposed_ = false;
};

}  // namespace lingchuan::testing
