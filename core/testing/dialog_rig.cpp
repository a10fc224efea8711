/*
 * Builds a rig for strategy dialog tests: a small product list, a fixed clock, market and trade
 * clients marked logged in, the three task stores and a watch list, and a transaction engine wired
 * to all of them. Run and Services hand out pointers into the rig, so it must outlive the contexts
 * they return. Helpers put quotes into the cache, add tasks to the monitor or cancel grid, and
 * check what a stored task shows when it is opened for modification.
 */
#include "core/testing/dialog_rig.h"

#include <gtest/gtest.h>

#include "core/files/paths.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/kiv_products.h"
#include "core/tasks/task_grid.h"
#include "core/text/gbk.h"

namespace lingchuan::testing {

// The XML declares GBK, so the text is converted with ToGbk before FromXml parses it. It defines
// four products with price ticks of 10, 1, 1 and 0.2.
void InstallDialogTestProducts() {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<products>\r\n"
        "<product code=\"cu\" name=\"沪铜\" market=\"1\" period=\"1\"><priceTick>10</priceTick></product>\r\n"
        "<product code=\"ag\" name=\"白银\" market=\"1\" period=\"1\"><priceTick>1</priceTick></product>\r\n"
        "<product code=\"SR\" name=\"白糖\" market=\"3\" period=\"3\"><priceTick>1</priceTick></product>\r\n"
        "<product code=\"IF\" name=\"沪深300\" market=\"4\" period=\"4\"><priceTick>0.2</priceTick></product>\r\n"
        "</products>\r\n";
    // This replaces the product set the code under test looks up, and every rig installs it again.
    SetProductsForTesting(std::make_unique<TKivProducts>(TKivProducts::FromXml(ToGbk(xml))));
}

DialogRig::DialogRig()
    : monitorGrid(MonitorGridColumns(), 9),
      submitGrid(TaskRecordGridColumns(), 9),
      cancelGrid(TaskRecordGridColumns(), 9),
      pageControl({"监控中", "已提交", "已取消", "我的合约", "历史记录", "持仓", "资金"}) {
    // The products and config are set before the stores and engine are made, because the engine is
    // created last from links to these members.
    clock.clock.Set(2026, 3, 10, 10, 0);  // a Tuesday
    InstallDialogTestProducts();
    config.trans.defaultFloatPrice = "2";
    config.trans.checkPrice = "1";
    config.trans.checkTime = "1";
    md.SetLoginState(1);
    trade.SetLoginState(1);
    // The proxy keeps pointers to md and trade. The destructor clears them again.
    proxy.SetClients(&md, &trade);
    // Each store loads its file at construction and creates an empty one when it is missing. Kind
    // -1 falls to the cancelled store's file name.
    monitorStore = std::make_unique<TTransRecord>(0, UserDataDir() / "monitoring_kiv.dat");
    transStore = std::make_unique<TTransRecord>(1, UserDataDir() / "transaction_kiv.dat");
    cancelStore = std::make_unique<TTransRecord>(-1, UserDataDir() / "transcancel_kiv.dat");
    myWatch = std::make_unique<TMyWatch>(ProgramDir() / "mywatch.dat");
    EngineLinks links;
    links.config = &config;
    links.trade = &trade;
    links.proxy = &proxy;
    links.monitorGrid = &monitorGrid;
    links.submitGrid = &submitGrid;
    links.cancelGrid = &cancelGrid;
    links.tasks = &tasks;
    links.monitorStore = monitorStore.get();
    links.transStore = transStore.get();
    links.cancelStore = cancelStore.get();
    links.beeper = &beeper;
    engine = TQelTransactionExecute::Create(links);
}

// This leaves the proxy with no pointers to the rig's clients once the rig is gone.
DialogRig::~DialogRig() { proxy.SetClients(nullptr, nullptr); }

// The returned context holds raw pointers into the rig. They are valid only while this rig lives.
StrategyDialogContext DialogRig::Run() {
    StrategyDialogContext run;
    run.FConfig = &config;
    run.FTaskList = &tasks;
    run.FMonitorGrid = &monitorGrid;
    run.FCancelGrid = &cancelGrid;
    run.FSubmitGrid = &submitGrid;
    run.FPageControl = &pageControl;
    run.FMonitorRecord = monitorStore.get();
    run.FCancelRecord = cancelStore.get();
    run.FTransRecord = transStore.get();
    run.FExecutor = engine;
    run.FTradeClient = &trade;
    run.proxy = &proxy;
    return run;
}

DialogServices DialogRig::Services() {
    DialogServices services;
    services.prompter = &prompter;
    services.quoteRunner = &runner;
    services.myWatch = myWatch.get();
    services.beeper = &beeper;
    return services;
}

// Open, high and low are derived from last. For example, last 63000 gives open 62990, high 63020
// and low 62980, and the change rate is always 1.5.
void DialogRig::PutQuote(const std::string& code, float last, float lower, float upper, float preSettlement) {
    auto quote = std::make_shared<TQelKLData>();
    quote->instrumentId = code;
    quote->lastPrice = last;
    quote->openPrice = last - 10;
    quote->highestPrice = last + 20;
    quote->lowestPrice = last - 20;
    quote->preSettlementPrice = preSettlement;
    quote->upperLimitPrice = upper;
    quote->lowerLimitPrice = lower;
    quote->changeRate = 1.5f;
    cache.Put(quote);
    // The proxy drops a quote of a contract nobody holds: a feed holds it.
    proxy.AddSubscriber(code, "feed");
}

// The task goes into the shared task list and the monitor grid only. monitorStore is not touched,
// so its file never holds the task.
TQelDataPtr DialogRig::AddMonitoredTask(int kind, const std::string& id, const std::string& code, int amount) {
    auto task = std::make_shared<TQelData>();
    task->id = id;
    task->kind = kind;
    task->code = code;
    task->name = "任务" + id;
    task->amount = amount;
    tasks.push_back(task);
    AppendTaskRow(monitorGrid, *task);
    return task;
}

// Unlike a monitored task, this one is also appended to the cancelled store and saved, so its file
// holds it. Save raises FileError when the file cannot be written.
TQelDataPtr DialogRig::AddCancelledTask(int kind, const std::string& id, const std::string& code, int amount) {
    auto task = std::make_shared<TQelData>();
    task->id = id;
    task->kind = kind;
    task->code = code;
    task->name = "任务" + id;
    task->amount = amount;
    task->status = kStatusCancelled;
    tasks.push_back(task);
    AppendTaskRow(cancelGrid, *task);
    cancelStore->tasks().push_back(task);
    cancelStore->Save();
    return task;
}

// Counting starts at row 1 and stops at the first row whose column 0 is empty. For example, cells
// "a", "b", "" count 2, and any rows after a gap are not counted.
int DialogRig::UsedRows(const GridModel& grid) {
    int rows = 0;
    for (int row = 1; row < grid.RowCount() && !grid.Cell(row, 0).empty(); ++row) ++rows;
    return rows;
}

void ExpectStoredTaskPresets(DialogRig& rig, StrategyDialogModels& models,
                             const std::vector<StoredTaskPresetCase>& cases) {
    // Every case starts from the same stored task. c.stored then sets its kind and fields, and the
    // shared task list is replaced by that task alone.
    for (const StoredTaskPresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = std::make_shared<TQelData>();
        task->id = "20260310900";
        task->code = "cu1209";
        task->name = "沪铜1209";
        task->amount = 2;
        task->floatPrice = 30;
        c.stored(*task);
        rig.tasks = {task};
        ASSERT_TRUE(models.OpenStoredTask(*task, kModeModify, rig.Run()));
        StrategyDialogModel& model = *models.Model(task->kind);
        EXPECT_EQ(model.Text("edit_amount"), "2");
        EXPECT_EQ(model.Text("lbl_stname"), "沪铜");
        EXPECT_EQ(model.Text("edit_floatPrice"), "20.00");
        for (const auto& [box, text] : c.shown) EXPECT_EQ(model.Text(box), text) << box;
        for (const std::string& radio : c.checked) EXPECT_TRUE(model.Checked(radio)) << radio;
        for (const std::string& box : c.disabled) EXPECT_FALSE(model.Enabled(box)) << box;
        // Cancel is called before the next case opens its own task.
        model.Cancel();
    }
}

}  // namespace lingchuan::testing
