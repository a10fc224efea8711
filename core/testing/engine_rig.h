#pragma once
// Everything a transaction engine works on, for tests and benchmarks: the
// settings, a trade client over a fake gateway (logged in), a quote proxy
// over a fake market-data client (logged in) and its own quote cache, the
// three task grids, the detail pages, the session task list, the three
// stores in the user folder, a counting beeper and a fake alert list. The
// clock, the pump and the folders are the caller's (ScopedFakeClock,
// ScopedFakePump, ScopedTestFolders), made before the rig.
#include <memory>
#include <string>

#include "core/broker/ordlink_client.h"
#include "core/broker/quote_cache.h"
#include "core/broker/quote_proxy.h"
#include "core/engine/transaction_engine.h"
#include "core/files/sys_config.h"
#include "core/tasks/grid_model.h"
#include "core/tasks/page_model.h"
#include "core/tasks/task_list.h"
#include "core/tasks/trans_record.h"
#include "core/testing/counting_beeper.h"
#include "core/testing/fake_alert_list.h"
#include "core/testing/fake_market_data_client.h"
#include "core/testing/fake_ordlink.h"

namespace lingchuan::testing {

// The monitoring pass's work for one task: the proxy's quote under the
// task's id, the price cell of the task's monitoring row, the kind's rule.
// False when the task was skipped (no quote, a zero price, no row).
bool EvaluateAsThePass(TQelTransactionExecute& engine, TCTPProxy& proxy, GridModel& monitorGrid,
                       const TQelDataPtr& task);

class EngineRig {
public:
    EngineRig();
    ~EngineRig();
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;

    // A fresh engine over the rig (as a connect makes one).
    std::shared_ptr<TQelTransactionExecute> NewEngine();
    EngineLinks Links();

    // A new active task of `kind` on `code`: in the session list, in the
    // monitoring store's list and in a monitoring-grid row.
    TQelDataPtr AddTask(int kind, const std::string& code = "ag1212", int amount = 1);
    // Puts a quote with that last price into the cache and asks for it
    // under `key`, as the monitoring pass does, so the proxy holds it.
    void Quote(const std::string& code, float lastPrice, const std::string& key);
    // Market data goes down as the market-data client's drop handler has
    // it: not logged in, every cached quote gone. md.Relogin() brings it back.
    void DropMarketData();
    // EvaluateAsThePass over the rig.
    bool Evaluate(const std::shared_ptr<TQelTransactionExecute>& engine, const TQelDataPtr& task);

    // The rows of a grid that hold a task (from row 1 to the first free one).
    int UsedRows(const GridModel& grid) const;

    TSysConfig config;
    FakeOrdlink ordlink;
    TOrdlinkClient trade;
    QuoteCache cache;
    FakeMarketDataClient md;
    TCTPProxy proxy;
    std::unique_ptr<GridModel> monitorGridModel;
    std::unique_ptr<GridModel> submitGridModel;
    std::unique_ptr<GridModel> cancelGridModel;
    GridModel& monitorGrid;
    GridModel& submitGrid;
    GridModel& cancelGrid;
    PageModel detailPages;
    TaskList tasks;
    TTransRecord monitorStore;
    TTransRecord transStore;
    TTransRecord cancelStore;
    CountingBeeper beeper;
    FakeAlertList alerts;

private:
    int nextId_ = 1;
};

}  // namespace lingchuan::testing
