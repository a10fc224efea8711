/*
 * Gathers the objects a transaction engine is linked to, with a fake gateway and a fake
 * market-data client, and hands them over as EngineLinks that point into the rig. AddTask and
 * Quote set up tasks and prices, Evaluate runs one task through the monitoring pass's steps, and
 * DropMarketData plays a lost feed. Every engine from NewEngine shares the rig's grids, stores and
 * task list.
 */
#include "core/testing/engine_rig.h"

#include <cstdio>

#include "core/engine/trigger_rules.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/task_grid.h"
#include "core/text/price_text.h"

namespace lingchuan::testing {

// Members start in declaration order. So ordlink is built, and made the active fake, before trade
// takes its table, and each grid model exists before the reference bound to it.
EngineRig::EngineRig()
    : trade(ordlink.Api()),
      proxy(cache),
      monitorGridModel(MakeMonitorGrid(9)),
      submitGridModel(MakeTaskRecordGrid(9)),
      cancelGridModel(MakeTaskRecordGrid(9)),
      monitorGrid(*monitorGridModel),
      submitGrid(*submitGridModel),
      cancelGrid(*cancelGridModel),
      detailPages({"策略详情", "价格详情"}),
      monitorStore(0),
      transStore(1),
      cancelStore(-1) {
    config.trans.audioPrompt = "1";
    trade.SetLoginState(1);
    md.SetLoginState(1);
    proxy.SetClients(&md, &trade);
}

EngineRig::~EngineRig() { proxy.SetClients(nullptr, nullptr); }

EngineLinks EngineRig::Links() {
    EngineLinks links;
    links.config = &config;
    links.trade = &trade;
    links.proxy = &proxy;
    links.monitorGrid = &monitorGrid;
    links.submitGrid = &submitGrid;
    links.cancelGrid = &cancelGrid;
    links.detailPages = &detailPages;
    links.tasks = &tasks;
    links.monitorStore = &monitorStore;
    links.transStore = &transStore;
    links.cancelStore = &cancelStore;
    links.beeper = &beeper;
    links.alerts = &alerts;
    return links;
}

std::shared_ptr<TQelTransactionExecute> EngineRig::NewEngine() { return TQelTransactionExecute::Create(Links()); }

TQelDataPtr EngineRig::AddTask(int kind, const std::string& code, int amount) {
    auto task = std::make_shared<TQelData>();
    char id[32];
    // Ids are a fixed prefix and a three-digit counter, so the seventh task of a rig ends in
    // "007".
    std::snprintf(id, sizeof id, "20261216%03d", nextId_++);
    task->id = id;
    task->kind = kind;
    task->code = code;
    // Only ag1212 gets a display name; any other code is its own name.
    task->name = code == "ag1212" ? "白银1212" : code;
    task->amount = amount;
    task->status = kStatusActive;
    tasks.push_back(task);
    monitorStore.tasks().push_back(task);
    AppendTaskRow(monitorGrid, *task);
    return task;
}

void EngineRig::Quote(const std::string& code, float lastPrice, const std::string& key) {
    proxy.RequestPrice(key, code);  // subscribes: a tick for a contract nobody holds is dropped
    auto quote = std::make_shared<TQelKLData>();
    quote->instrumentId = code;
    quote->lastPrice = lastPrice;
    cache.Put(quote);
}

void EngineRig::DropMarketData() {
    md.SetLoginState(0);
    cache.Clear();
}

bool EvaluateAsThePass(TQelTransactionExecute& engine, TCTPProxy& proxy, GridModel& monitorGrid,
                       const TQelDataPtr& task) {
    const QuoteSnapshot quote = proxy.RequestPrice(task->id, task->code);
    // A missing quote or a zero last price leaves the grid untouched and runs no rule.
    if (!quote || IsZero(quote->lastPrice)) return false;
    const int row = FindGridRow(monitorGrid, 0, task->id);
    if (row < 0) return false;
    // Column 0 holds the id searched for above; column 5 gets the formatted price before the rule
    // runs.
    monitorGrid.SetCell(row, 5, FormatPrice(task->code, quote->lastPrice));
    RunTriggerRule(engine, task, quote->lastPrice);
    return true;
}

bool EngineRig::Evaluate(const std::shared_ptr<TQelTransactionExecute>& engine, const TQelDataPtr& task) {
    return EvaluateAsThePass(*engine, proxy, monitorGrid, task);
}

int EngineRig::UsedRows(const GridModel& grid) const {
    int rows = 0;
    // Counting stops at the first empty column 0: with rows 1 and 2 filled, row 3 empty and row 4
    // filled, the result is 2.
    for (int row = 1; row < grid.RowCount() && !grid.Cell(row, 0).empty(); ++row) ++rows;
    return rows;
}

}  // namespace lingchuan::testing
