#include "desk/desk_models.h"

#include "desk/detail_page_table.h"

namespace lingchuan {
namespace {

std::vector<std::string> TaskColumns() {
    return {"编号", "交易类型", "合约代码", "合约名称", "交易数量", "交易策略"};
}

}  // namespace

DeskModels::DeskModels()
    : monitorGrid({"编号", "交易类型", "合约代码", "合约名称", "交易数量", "当前价格", "交易策略"}, 9),
      submitGrid(TaskColumns(), 18),
      cancelGrid(TaskColumns(), 17),
      mywatchGrid({"合约代码", "合约名称"}, 18),
      historyGrid(TaskColumns(), 17),
      positionGrid({"合约代码", "合约名称", "今日持仓", "多头冻结", "空头冻结", "开仓冻结金额", "开仓量", "平仓量",
                    "持仓成本", "持仓盈亏"},
                   13),
      accountGrid({"冻结的保证金", "冻结的资金", "当前保证金总额", "持仓盈亏", "期货结算准备金", "可用资金", "可取资金",
                   "质押金额", "交易所保证金"},
                  13),
      pageControl({"监控中", "已提交", "已取消", "我的合约", "历史记录", "持仓", "资金"}),
      detailPages(DetailPageCaptions()) {
    // As the window first shows: the task tabs with "监控中" in front and
    // every detail page hidden.
    ShowTaskTabs(pageControl);
    HideAllPages(detailPages);
}

}  // namespace lingchuan
