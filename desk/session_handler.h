#pragma once
// Forwards the main window's events to the desk's session, with the grid
// selections the buttons act on; what opens a dialog goes to DeskDialogs.
// An exception that ends a handler is shown to the user and logged, and the
// program goes on.
//
// The trader's actions are told apart here: an order hot key, a tool button
// or menu item, a node of the task tree, a button under a grid and the
// auto-order box. Each ends the status bar's note of what went before (a
// refused quick order) first. A click in the monitoring grid only shows a
// task, and the timers, the first showing and the window's close are not
// the trader's doing: the note stays.
#include <functional>

#include "desk/main_window_handler.h"

namespace lingchuan {

class DeskDialogs;
class DeskSession;
class MainWindow;
class Prompter;

class SessionHandler final : public MainWindowHandler {
public:
    SessionHandler(DeskSession& session, MainWindow& window, Prompter& prompter, DeskDialogs& dialogs);

    // The dialogs from now on (not owned; they must outlive their use here).
    void SetDialogs(DeskDialogs& dialogs) { dialogs_ = &dialogs; }

    void OnFirstShow() override;
    bool OnWindowClose() override;
    void TracePrice() override;
    void CheckSystem() override;
    void TrackTimer() override;
    void OnHotKey(unsigned modifiers, unsigned key) override;
    void Connect() override;
    void ConnectConfig() override;
    void SystemConfig() override;
    void QuickBuy() override;
    void QuickSale() override;
    void Help() override;
    void Exit() override;
    void Notice() override;
    void Version() override;
    void CheckUpdate() override;
    void SkinChosen(const std::string& colorPolicy) override;
    void OpenStrategy(int top, int child) override;
    void ModifyTask() override;
    void CancelTask() override;
    void CancelAllTasks() override;
    void Remonitor() override;
    void DeleteSelectedCancelled() override;
    void DeleteAllCancelled() override;
    void AddMyContract() override;
    void ModifyMyContract() override;
    void DeleteMyContract() override;
    void DeleteSelectedHistory() override;
    void DeleteAllHistory() override;
    void RefreshPositions() override;
    void RefreshAccount() override;
    void ShowDetail(int row) override;
    void SetTransMode(bool ticked) override;

private:
    // Runs a handler body; a failure is shown and logged, never thrown on.
    void Guarded(const std::function<void()>& body);
    // The same for a trader's action (see above).
    void TraderAction(const std::function<void()>& body);

    DeskSession& session_;
    MainWindow& window_;
    Prompter& prompter_;
    DeskDialogs* dialogs_;
};

}  // namespace lingchuan
