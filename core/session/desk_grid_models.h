#pragma once
// The models of the main window: the seven grids with their headers and
// starting row counts, the main tab control and the detail pages. The
// window shows them; the session, the engine and the tests write them.
#include <string>
#include <vector>

#include "core/tasks/grid_model.h"
#include "core/tasks/page_model.h"

namespace lingchuan {

// The headers of the grids that are no task grids (task_grid.h has those).
std::vector<std::string> MyWatchGridColumns();
std::vector<std::string> PositionGridColumns();
std::vector<std::string> AccountGridColumns();

// The captions of the main tab control, tab 0 to tab 6.
std::vector<std::string> MainTabCaptions();

struct DeskGridModels {
    // The detail pages get one page per caption (one per task kind).
    explicit DeskGridModels(std::vector<std::string> detailPageCaptions);
    DeskGridModels(const DeskGridModels&) = delete;
    DeskGridModels& operator=(const DeskGridModels&) = delete;

    GridModel monitorGrid;   // tab 0 "监控中", 9 rows
    GridModel submitGrid;    // tab 1 "已提交", 18 rows
    GridModel cancelGrid;    // tab 2 "已取消", 17 rows
    GridModel mywatchGrid;   // tab 3 "我的合约", 18 rows
    GridModel historyGrid;   // tab 4 "历史记录", 17 rows
    GridModel positionGrid;  // tab 5 "持仓", 13 rows
    GridModel accountGrid;   // tab 6 "资金", 13 rows
    PageModel pageControl;   // PageControl1, the seven tabs above
    PageModel detailPages;   // under the monitoring grid
};

}  // namespace lingchuan
