#pragma once
// Every dialog the main window opens: the settings, information and
// my-contract dialogs (SettingsDeskDialogs), the strategy dialogs of the
// task tree, the quick tool buttons, "修改" and "重新监控" (StrategyDialogSet
// through TaskDialogOpener), the detail pages of a clicked monitoring row,
// and the update check with its start of the updater.
//
//   OpenStrategy  a buy or sale node of operateTree -> the kind's dialog
//   QuickBuy      "快速买入" btn_quickBuy -> TQuickBuyForm
//   QuickSale     "快速卖出" btn_quickSale -> TQuickSaleForm
//   ModifyTask    "修改" btn_modify -> the selected monitored task, "modify"
//   Remonitor     "重新监控" btn_remonitor -> the selected cancelled task,
//                 "remonitoring"
//   ShowDetail    a click in monitorGrid -> the row's detail page
//   CheckUpdate   "检查更新" menu_update -> the menu check
//
// Make it after the session, whose quote proxy the dialogs' quote workers
// ask, and destroy it before (DeskRun::SetDialogs hands it over).
#include <memory>
#include <string>

#include "core/dialogs/strategy_dialog_model.h"
#include "core/dialogs/task_dialog_opener.h"
#include "core/session/update_check.h"
#include "core/tasks/grid_model.h"
#include "desk/dialogs/settings_desk_dialogs.h"
#include "desk/dialogs/strategy_dialog_set.h"
#include "desk/qt_ports.h"
#include "desk/qt_program_starter.h"

namespace lingchuan {

class MainWindow;

class DeskDialogSet final : public SettingsDeskDialogs, private GridObserver {
public:
    // The dialogs are modal over `window`. `prompter` (the main window's
    // boxes when null), `starter` (QProcess when null), `openUrl` and
    // `updateHost` (the installation's update server when empty) are for
    // tests.
    explicit DeskDialogSet(MainWindow& window, Prompter* prompter = nullptr, ProgramStarter* starter = nullptr,
                           UrlOpener openUrl = {}, std::function<std::string()> updateHost = {});
    ~DeskDialogSet() override;

    void OpenStrategy(DeskSession& session, int top, int child) override;
    void QuickBuy(DeskSession& session) override;
    void QuickSale(DeskSession& session) override;
    void ModifyTask(DeskSession& session, int row) override;
    void Remonitor(DeskSession& session, int row) override;
    void ShowDetail(DeskSession& session, int row) override;
    void CheckUpdate(DeskSession& session) override;

    // The check at start-up (TCheckThread): silent unless a newer build exists.
    void CheckUpdateAtStart();

    StrategyDialogSet& Strategies() { return strategies_; }
    DeskUpdateCheck& UpdateCheck() { return updateCheck_; }

private:
    // The detail page follows a change of its task (a "修改", the engine's
    // trailing levels): its row of the monitoring grid changed.
    void RowsChanged(int first, int last) override;
    void RowsInserted(int, int) override {}
    void RowsRemoved(int, int) override {}
    void WatchMonitorGrid(DeskSession& session);

    MainWindow& window_;
    QtPrompter windowPrompter_;
    Prompter& prompter_;
    QtMainThreadPoster poster_;
    QtProgramStarter qtStarter_;
    QtBeeper beeper_;
    DeskDialogServices services_;
    StrategyDialogSet strategies_;
    TaskDialogOpener opener_;
    DeskUpdateCheck updateCheck_;
    // The session whose monitoring grid the detail page shows, and the id
    // of the task on the page ("" for none).
    DeskSession* detailSession_ = nullptr;
    std::string detailId_;
    bool showingDetail_ = false;
};

}  // namespace lingchuan
