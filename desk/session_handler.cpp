/*
 * Every window event becomes a call on the session or on the dialogs, run inside Guarded; the
 * trader's own actions go through TraderAction, which tells the session first. Handlers that act
 * on a grid read the window's selection at the moment the body runs and pass its row numbers on.
 * Session, window and prompter are references fixed at construction, while the dialogs are held by
 * pointer so that SetDialogs can replace them.
 */
#include "desk/session_handler.h"

#include <exception>

#include "core/files/logger.h"
#include "core/session/desk_session.h"
#include "desk/desk_dialogs.h"
#include "desk/main_window.h"

namespace lingchuan {

SessionHandler::SessionHandler(DeskSession& session, MainWindow& window, Prompter& prompter, DeskDialogs& dialogs)
    : session_(session), window_(window), prompter_(prompter), dialogs_(&dialogs) {}

// Only std::exception is caught: its what() text is logged with an "Exception: " prefix and shown
// through the prompter. Anything else that is thrown passes on to the caller.
void SessionHandler::Guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& failure) {
        WriteLog(std::string("Exception: ") + failure.what());
        prompter_.ShowMessage(failure.what(), {});
    }
}

void SessionHandler::TraderAction(const std::function<void()>& body) {
    // The session hears of the trader's act before the body runs and outside the try, so this call
    // happens even when the body then fails.
    session_.TraderActs();
    Guarded(body);
}

void SessionHandler::OnFirstShow() {
    Guarded([this] { session_.OnShow(); });
}

bool SessionHandler::OnWindowClose() {
    // Starts true so that a failing session close still lets the window close; only a normal
    // return from the session can keep it open.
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
    // Capturing by reference holds because the body runs inside this call, while modifiers and key
    // are still alive.
    TraderAction([&] { session_.OnHotKey(modifiers, key); });
}
void SessionHandler::Connect() {
    TraderAction([this] { session_.Connect(); });
}
void SessionHandler::Exit() {
    TraderAction([this] { session_.closeApp(); });
}
void SessionHandler::SkinChosen(const std::string& colorPolicy) {
    TraderAction([&] { session_.SkinChosen(colorPolicy); });
}

void SessionHandler::CancelTask() {
    // Only the top row of the monitoring grid's selection is used, so with several rows selected
    // the first one is cancelled.
    TraderAction([this] { session_.CancelTask(window_.Selection(DeskGrid::kMonitor).top); });
}
void SessionHandler::CancelAllTasks() {
    TraderAction([this] { session_.CancelAllTasks(); });
}
void SessionHandler::DeleteSelectedCancelled() {
    TraderAction([this] {
        const RowRange rows = window_.Selection(DeskGrid::kCancel);
        // The whole selected block goes on: rows 2 to 4 selected give top 2 and bottom 4.
        session_.DeleteSelectedCancelled(rows.top, rows.bottom);
    });
}
void SessionHandler::DeleteAllCancelled() {
    TraderAction([this] { session_.DeleteAllCancelled(); });
}
void SessionHandler::DeleteSelectedHistory() {
    TraderAction([this] {
        const RowRange rows = window_.Selection(DeskGrid::kHistory);
        session_.DeleteSelectedHistory(rows.top, rows.bottom);
    });
}
void SessionHandler::DeleteAllHistory() {
    TraderAction([this] { session_.DeleteAllHistory(); });
}
void SessionHandler::DeleteMyContract() {
    TraderAction([this] { session_.DeleteMyContract(window_.Selection(DeskGrid::kMyWatch).top); });
}
void SessionHandler::RefreshPositions() {
    TraderAction([this] { session_.RefreshPositions(); });
}
void SessionHandler::RefreshAccount() {
    TraderAction([this] { session_.RefreshAccount(); });
}
void SessionHandler::SetTransMode(bool ticked) {
    TraderAction([&] { session_.SetTransMode(ticked); });
}

// What opens a dialog.
void SessionHandler::ConnectConfig() {
    TraderAction([this] { dialogs_->ConnectConfig(session_); });
}
void SessionHandler::SystemConfig() {
    TraderAction([this] { dialogs_->SystemConfig(session_); });
}
void SessionHandler::QuickBuy() {
    TraderAction([this] { dialogs_->QuickBuy(session_); });
}
void SessionHandler::QuickSale() {
    TraderAction([this] { dialogs_->QuickSale(session_); });
}
void SessionHandler::Help() {
    TraderAction([this] { dialogs_->Help(session_); });
}
void SessionHandler::Notice() {
    TraderAction([this] { dialogs_->Notice(session_); });
}
void SessionHandler::Version() {
    TraderAction([this] { dialogs_->Version(session_); });
}
void SessionHandler::CheckUpdate() {
    TraderAction([this] { dialogs_->CheckUpdate(session_); });
}
void SessionHandler::OpenStrategy(int top, int child) {
    TraderAction([&] { dialogs_->OpenStrategy(session_, top, child); });
}
void SessionHandler::ModifyTask() {
    // The dialog gets the monitoring grid's top selected row, the same row CancelTask acts on.
    TraderAction([this] { dialogs_->ModifyTask(session_, window_.Selection(DeskGrid::kMonitor).top); });
}
void SessionHandler::Remonitor() {
    TraderAction([this] { dialogs_->Remonitor(session_, window_.Selection(DeskGrid::kCancel).top); });
}
void SessionHandler::AddMyContract() {
    TraderAction([this] { dialogs_->AddMyContract(session_); });
}
void SessionHandler::ModifyMyContract() {
    TraderAction([this] { dialogs_->ModifyMyContract(session_, window_.Selection(DeskGrid::kMyWatch).top); });
}
void SessionHandler::ShowDetail(int row) {
    Guarded([&] { dialogs_->ShowDetail(session_, row); });
}

}  // namespace lingchuan
