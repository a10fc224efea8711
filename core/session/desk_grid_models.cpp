#include "core/session/desk_grid_models.h"

#include "core/tasks/task_grid.h"

namespace lingchuan {

std::vector<std::string> MyWatchGridColumns() { return {"合约代码", "合约名称"}; }

std::vector<std::string> PositionGridColumns() {
    // One row per contract and direction: "方向" tells the long row from the short one.
    return {"合约代码", "合约名称", "方向", "今日持仓", "多头冻结", "空头冻结", "开仓冻结金额", "开仓量", "平仓量",
            "持仓成本", "持仓盈亏"};
}

std::vector<std::string> AccountGridColumns() {
    return {"冻结的保证金", "冻结的资金", "当前保证金总额", "持仓盈亏", "期货结算准备金", "可用资金", "可取资金",
            "质押金额", "交易所保证金"};
}

std::vector<std::string> MainTabCaptions() {
    return {"监控中", "已提交", "已取消", "我的合约", "历史记录", "持仓", "资金"};
}

DeskGridModels::DeskGridModels(std::vector<std::string> detailPageCaptions)
    : monitorGrid(MonitorGridColumns(), 9),
      submitGrid(TaskRecordGridColumns(), 18),
      cancelGrid(TaskRecordGridColumns(), 17),
      mywatchGrid(MyWatchGridColumns(), 18),
      historyGrid(TaskRecordGridColumns(), 17),
      positionGrid(PositionGridColumns(), 13),
      accountGrid(AccountGridColumns(), 13),
      pageControl(MainTabCaptions()),
      detailPages(std::move(detailPageCaptions)) {
    // As the window first shows: the task tabs with "监控中" in front and
    // every detail page hidden.
    ShowTaskTabs(pageControl);
    HideAllPages(detailPages);
}

}  // namespace lingchuan
