#pragma once
// The dialogs and outside programs the main window opens: the strategy
// dialogs of the task tree and the quick buttons, a stored task opened again,
// the settings, notice, version and my-contract dialogs, help and the update
// check. Each does nothing here; the dialogs plug in by overriding.
namespace lingchuan {

class DeskSession;

class DeskDialogs {
public:
    virtual ~DeskDialogs() = default;
    // A buy or sale node of the task tree (top node index, child index).
    virtual void OpenStrategy(DeskSession& session, int top, int child) { (void)session, (void)top, (void)child; }
    virtual void QuickBuy(DeskSession& session) { (void)session; }
    virtual void QuickSale(DeskSession& session) { (void)session; }
    // "修改" on a monitored task, "重新监控" on a cancelled one (grid rows).
    virtual void ModifyTask(DeskSession& session, int row) { (void)session, (void)row; }
    virtual void Remonitor(DeskSession& session, int row) { (void)session, (void)row; }
    // A click in the monitoring grid: the task's detail page.
    virtual void ShowDetail(DeskSession& session, int row) { (void)session, (void)row; }
    virtual void ConnectConfig(DeskSession& session) { (void)session; }
    virtual void SystemConfig(DeskSession& session) { (void)session; }
    virtual void AddMyContract(DeskSession& session) { (void)session; }
    virtual void ModifyMyContract(DeskSession& session, int row) { (void)session, (void)row; }
    virtual void Help(DeskSession& session) { (void)session; }
    virtual void Notice(DeskSession& session) { (void)session; }
    virtual void Version(DeskSession& session) { (void)session; }
    virtual void CheckUpdate(DeskSession& session) { (void)session; }
};

}  // namespace lingchuan
