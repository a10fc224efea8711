/*
 * Routes the main window's dialog requests and keeps the detail page in step with the monitoring
 * grid. Strategy, quick trade, modify and re-monitor requests go to TaskDialogOpener, and update
 * checks go to DeskUpdateCheck. ShowDetail observes the session's monitoring grid and remembers
 * the shown task by its column-0 id. RowsChanged shows the page again when that task's row falls
 * inside a changed range.
 */
#include "desk/dialogs/desk_dialog_set.h"

#include "core/files/logger.h"
#include "core/session/desk_session.h"
#include "core/session/detail_pages.h"
#include "core/tasks/grid_rows.h"
#include "desk/main_window.h"

namespace lingchuan {

// Members start in declaration order, so windowPrompter_ exists before prompter_ may bind to it,
// and qtStarter_ before updateCheck_ takes it.
DeskDialogSet::DeskDialogSet(MainWindow& window, Prompter* prompter, ProgramStarter* starter, UrlOpener openUrl,
                             std::function<std::string()> updateHost)
    : SettingsDeskDialogs(&window, prompter, std::move(openUrl)),
      window_(window),
      windowPrompter_(&window),
      prompter_(prompter != nullptr ? *prompter : windowPrompter_),
      poster_(&window),
      services_(&window, &beeper_),
      strategies_(&window, services_.Services()),
      opener_(strategies_, prompter_),
      updateCheck_(prompter_, poster_, starter != nullptr ? *starter : qtStarter_, std::move(updateHost)) {}

DeskDialogSet::~DeskDialogSet() {
    // Stops the grid from calling back into a destroyed set.
    if (detailSession_ != nullptr) detailSession_->Models().monitorGrid.RemoveObserver(this);
}

void DeskDialogSet::OpenStrategy(DeskSession& session, int top, int child) {
    opener_.OpenStrategy(session, top, child);
}

void DeskDialogSet::QuickBuy(DeskSession& session) { opener_.QuickBuy(session); }

void DeskDialogSet::QuickSale(DeskSession& session) { opener_.QuickSale(session); }

void DeskDialogSet::ModifyTask(DeskSession& session, int row) { opener_.ModifyTask(session, row); }

void DeskDialogSet::Remonitor(DeskSession& session, int row) { opener_.Remonitor(session, row); }

void DeskDialogSet::ShowDetail(DeskSession& session, int row) {
    WatchMonitorGrid(session);
    DeskGridModels& models = session.Models();
    // RowsChanged ignores grid changes while this is set, so a change made while the page is
    // written starts no nested ShowDetail.
    showingDetail_ = true;
    const bool shown =
        lingchuan::ShowDetail(models.monitorGrid, models.detailPages, session.MonitorList(), row,
                              [this](const std::string& label, const std::string& text) {
                                  if (!window_.SetDetailValue(QString::fromStdString(label),
                                                              QString::fromStdString(text)))
                                      WriteLog("showDetail: no label " + label);
                              });
    showingDetail_ = false;
    // An empty id means no task is followed, and later row changes are ignored.
    detailId_ = shown ? models.monitorGrid.Cell(row, 0) : std::string();
}

void DeskDialogSet::WatchMonitorGrid(DeskSession& session) {
    // Observes one session's grid at a time; switching sessions moves the observer.
    if (detailSession_ == &session) return;
    if (detailSession_ != nullptr) detailSession_->Models().monitorGrid.RemoveObserver(this);
    detailSession_ = &session;
    session.Models().monitorGrid.AddObserver(this);
}

void DeskDialogSet::RowsChanged(int first, int last) {
    if (detailSession_ == nullptr || detailId_.empty() || showingDetail_) return;
    DeskGridModels& models = detailSession_->Models();
    bool pageShown = false;
    // Any visible detail tab counts as the page being shown.
    for (int page = 0; page < models.detailPages.PageCount(); ++page) pageShown |= models.detailPages.TabVisible(page);
    if (!pageShown) {
        detailId_.clear();  // hidden since (a fired or cancelled task, a click on no task)
        return;
    }
    // Only a change covering the task's row shows it again; e.g. the task in row 4 refreshes for a
    // change of rows 3 to 5, not 6 to 8.
    const int row = FindGridRow(models.monitorGrid, 0, detailId_);
    // A task that left the grid: whoever moved it hid the page.
    if (row >= first && row <= last) ShowDetail(*detailSession_, row);
}

void DeskDialogSet::CheckUpdate(DeskSession&) { updateCheck_.CheckFromMenu(); }

void DeskDialogSet::CheckUpdateAtStart() { updateCheck_.StartAtStartUp(); }

}  // namespace lingchuan
