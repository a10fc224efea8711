#pragma once
// The models the main window shows: the seven grids with their headers and
// starting row counts, the main tab control and the detail pages. The
// window only shows them; the engine, the session and the tests write them.
#include "core/grid_model.h"
#include "core/page_model.h"

namespace lingchuan {

struct DeskModels {
    DeskModels();

    GridModel monitorGrid;   // tab 0 "监控中"
    GridModel submitGrid;    // tab 1 "已提交"
    GridModel cancelGrid;    // tab 2 "已取消"
    GridModel mywatchGrid;   // tab 3 "我的合约"
    GridModel historyGrid;   // tab 4 "历史记录"
    GridModel positionGrid;  // tab 5 "持仓"
    GridModel accountGrid;   // tab 6 "资金"
    PageModel pageControl;   // PageControl1, the seven tabs above
    PageModel detailPages;   // one page per task kind, under the monitoring grid
};

}  // namespace lingchuan
