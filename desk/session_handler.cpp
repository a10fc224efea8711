#include "desk/session_handler.h"

#include <exception>

#include "core/files/logger.h"
#include "core/session/desk_session.h"
#include "desk/desk_dialogs.h"
#include "desk/main_window.h"

namespace lingchuan {

SessionHandler::SessionHandler(DeskSession& session, MainWindow& window, Prompter& prompter, DeskDialogs& dialogs)
    : session_(session), window_(window), prompter_(prompter), dialogs_(&dialogs) {}

void SessionHandler::Guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& failure) {
        WriteLog(std::string("Exception: ") + failure.what());
        prompter_.ShowMessage(failure.what(), {});
    }
}

void SessionHandler::OnFirstShow() {
    Guarded([this] { session_.OnShow(); });
}

bool SessionHandler::OnWindowClose() {
    bool close = true;
    Guarded([&] { close = session_.OnWindowClose(); });
    return close;
}

void SessionHandler::TracePrice() {
    Guarded([this] { session_.tracePrice(); });
}
void SessionHandler::CheckSystem() {
    Guarded([this] { session_.checkSystem(); });
}
void SessionHandler::TrackTimer() {
    Guarded([this] { session_.TrackTimer(); });
}
void SessionHandler::OnHotKey(unsigned modifiers, unsigned key) {
    Guarded([&] { session_.OnHotKey(modifiers, key); });
}
void SessionHandler::Connect() {
    Guarded([this] { session_.Connect(); });
}
void SessionHandler::Exit() {
    Guarded([this] { session_.closeApp(); });
}
void SessionHandler::SkinChosen(const std::string& colorPolicy) {
    Guarded([&] { session_.SkinChosen(colorPolicy); });
}

void SessionHandler::CancelTask() {
    Guarded([this] { session_.CancelTask(window_.Selection(DeskGrid::kMonitor).top); });
}
void SessionHandler::CancelAllTasks() {
    Guarded([this] { session_.CancelAllTasks(); });
}
void SessionHandler::DeleteSelectedCancelled() {
    Guarded([this] {
        const RowRange rows = window_.Selection(DeskGrid::kCancel);
        session_.DeleteSelectedCancelled(rows.top, rows.bottom);
    });
}
void SessionHandler::DeleteAllCancelled() {
    Guarded([this] { session_.DeleteAllCancelled(); });
}
void SessionHandler::DeleteSelectedHistory() {
    Guarded([this] {
        const RowRange rows = window_.Selection(DeskGrid::kHistory);
        session_.DeleteSelectedHistory(rows.top, rows.bottom);
    });
}
void SessionHandler::DeleteAllHistory() {
    Guarded([this] { session_.DeleteAllHistory(); });
}
void SessionHandler::DeleteMyContract() {
    Guarded([this] { session_.DeleteMyContract(window_.Selection(DeskGrid::kMyWatch).top); });
}
void SessionHandler::RefreshPositions() {
    Guarded([this] { session_.RefreshPositions(); });
}
void SessionHandler::RefreshAccount() {
    Guarded([this] { session_.RefreshAccount(); });
}
void SessionHandler::SetTransMode(bool ticked) {
    Guarded([&] { session_.SetTransMode(ticked); });
}

// What opens a dialog.
void SessionHandler::ConnectConfig() {
    Guarded([this] { dialogs_->ConnectConfig(session_); });
}
void SessionHandler::SystemConfig() {
    Guarded([this] { dialogs_->SystemConfig(session_); });
}
void SessionHandler::QuickBuy() {
    Guarded([this] { dialogs_->QuickBuy(session_); });
}
void SessionHandler::QuickSale() {
    Guarded([this] { dialogs_->QuickSale(session_); });
}
void SessionHandler::Help() {
    Guarded([this] { dialogs_->Help(session_); });
}
void SessionHandler::Notice() {
    Guarded([this] { dialogs_->Notice(session_); });
}
void SessionHandler::Version() {
    Guarded([this] { dialogs_->Version(session_); });
}
void SessionHandler::CheckUpdate() {
    Guarded([this] { dialogs_->CheckUpdate(session_); });
}
void SessionHandler::OpenStrategy(int top, int child) {
    Guarded([&] { dialogs_->OpenStrategy(session_, top, child); });
}
void SessionHandler::ModifyTask() {
    Guarded([this] { dialogs_->ModifyTask(session_, window_.Selection(DeskGrid::kMonitor).top); });
}
void SessionHandler::Remonitor() {
    Guarded([this] { dialogs_->Remonitor(session_, window_.Selection(DeskGrid::kCancel).top); });
}
void SessionHandler::AddMyContract() {
    Guarded([this] { dialogs_->AddMyContract(session_); });
}
void SessionHandler::ModifyMyContract() {
    Guarded([this] { dialogs_->ModifyMyContract(session_, window_.Selection(DeskGrid::kMyWatch).top); });
}
void SessionHandler::ShowDetail(int row) {
    Guarded([&] { dialogs_->ShowDetail(session_, row); });
}

}  // namespace lingchuan
