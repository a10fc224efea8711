#pragma once
// What the main window forwards: every event whose behaviour lives outside
// the window (in the desk's session). Each method does nothing by default, so
// a window without a session (or a test) runs as a plain shell. Grid rows are
// grid rows (row 1 is the first data row).
#include <string>

namespace lingchuan {

class MainWindowHandler {
public:
    virtual ~MainWindowHandler() = default;

    // The first showing of the window (later showings are not forwarded).
    virtual void OnFirstShow() {}
    // The window is being closed (title-bar button, window manager). True
    // lets it close; the handler runs the close without a question.
    virtual bool OnWindowClose() { return true; }

    // Timers: priceMonitor, SystemTimer, DameonTimer.
    virtual void TracePrice() {}
    virtual void CheckSystem() {}
    virtual void TrackTimer() {}

    // A typed order hot key: modifiers and key as a hot-key message carries them.
    virtual void OnHotKey(unsigned modifiers, unsigned key) { (void)modifiers, (void)key; }

    // Tool bar and menus.
    virtual void Connect() {}          // btn_connect, menu_connect
    virtual void ConnectConfig() {}    // btn_connectConfig, menu_clientConfig
    virtual void SystemConfig() {}     // btn_systemConfig, menu_systemConfig
    virtual void QuickBuy() {}         // btn_quickBuy
    virtual void QuickSale() {}        // btn_quickSale
    virtual void Help() {}             // btn_help, menu_help
    virtual void Exit() {}             // btn_exit, menu_exit, tray menu_close: close after asking
    virtual void Notice() {}           // menu_notice
    virtual void Version() {}          // menu_version
    virtual void CheckUpdate() {}      // menu_update
    // A skin was chosen in the "界面" menu (N8, N9); the window has applied
    // it. `colorPolicy` is the value to store ("0" or "1").
    virtual void SkinChosen(const std::string& colorPolicy) { (void)colorPolicy; }

    // A buy or sale node of the task tree: top node index, child index.
    virtual void OpenStrategy(int top, int child) { (void)top, (void)child; }

    // Buttons under the grids.
    virtual void ModifyTask() {}             // btn_modify
    virtual void CancelTask() {}             // btn_cancel
    virtual void CancelAllTasks() {}         // btn_cancelall
    virtual void Remonitor() {}              // btn_remonitor
    virtual void DeleteSelectedCancelled() {}  // btn_deleteselect
    virtual void DeleteAllCancelled() {}     // btn_deleteall
    virtual void AddMyContract() {}          // btn_addmywatch
    virtual void ModifyMyContract() {}       // btn_modmywatch
    virtual void DeleteMyContract() {}       // btn_delmywatch
    virtual void DeleteSelectedHistory() {}  // btn_delHistory
    virtual void DeleteAllHistory() {}       // btn_delHistoryAll
    virtual void RefreshPositions() {}       // Button1 "刷新" on "持仓"
    virtual void RefreshAccount() {}         // Button2 "刷新" on "资金"

    // A click in the monitoring grid: the top row of its selection (0: none).
    virtual void ShowDetail(int row) { (void)row; }
    // The auto-order box "自动下单" changed (also when set by the program).
    virtual void SetTransMode(bool ticked) { (void)ticked; }
};

}  // namespace lingchuan
