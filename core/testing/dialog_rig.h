#pragma once
// Everything a strategy dialog works on, for tests: a fake clock (a weekday
// at 10:00) and pump, fresh folders, a small product table, the settings, a
// trade client over a fake gateway and a quote proxy over a fake
// market-data client (both logged in) with its own cache, the main window's
// grids and tabs, the session task list, the submitted and cancelled stores,
// a scripted prompter, the inline quote runner, a my-contract list, a
// counting beeper and a transaction engine over all of it.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/broker/ordlink_client.h"
#include "core/broker/quote_cache.h"
#include "core/broker/quote_proxy.h"
#include "core/dialogs/dialog_catalog.h"
#include "core/dialogs/dialog_context.h"
#include "core/dialogs/dialog_quote.h"
#include "core/dialogs/strategy_dialog_model.h"
#include "core/engine/transaction_engine.h"
#include "core/files/sys_config.h"
#include "core/tasks/grid_model.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/page_model.h"
#include "core/tasks/task_list.h"
#include "core/tasks/trans_record.h"
#include "core/testing/counting_beeper.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_market_data_client.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_pump.h"
#include "core/testing/scripted_prompter.h"
#include "core/testing/test_folders.h"

namespace lingchuan::testing {

class DialogRig {
public:
    DialogRig();
    ~DialogRig();
    DialogRig(const DialogRig&) = delete;
    DialogRig& operator=(const DialogRig&) = delete;

    // All of the run's objects, as the main window hands them over (the
    // engine included).
    StrategyDialogContext Run();
    DialogServices Services();

    // A quote in the cache (limits 2800 and 3200 unless given), its contract
    // held by the subscriber key "feed".
    void PutQuote(const std::string& code, float last, float lower = 2800, float upper = 3200,
                  float preSettlement = 2950);
    // A task already in the session list with a row in the monitoring grid
    // (status 0) or in the cancelled grid and store (status -1).
    TQelDataPtr AddMonitoredTask(int kind, const std::string& id, const std::string& code, int amount = 1);
    TQelDataPtr AddCancelledTask(int kind, const std::string& id, const std::string& code, int amount = 1);
    // Rows of a grid that hold a task.
    static int UsedRows(const GridModel& grid);

    ScopedFakeClock clock;
    ScopedFakePump pump{&clock.clock};
    ScopedTestFolders folders;
    TSysConfig config;
    FakeOrdlink ordlink;
    TOrdlinkClient trade{ordlink.Api()};
    QuoteCache cache;
    FakeMarketDataClient md;
    TCTPProxy proxy{cache};
    GridModel monitorGrid;
    GridModel submitGrid;
    GridModel cancelGrid;
    PageModel pageControl;
    TaskList tasks;
    std::unique_ptr<TTransRecord> monitorStore;
    std::unique_ptr<TTransRecord> transStore;
    std::unique_ptr<TTransRecord> cancelStore;
    ScriptedPrompter prompter;
    InlineQuoteRunner runner;
    std::unique_ptr<TMyWatch> myWatch;
    CountingBeeper beeper;
    std::shared_ptr<TQelTransactionExecute> engine;
};

// The product table of the dialog tests: 沪铜 cu (tick 10), 白银 ag (tick 1),
// 白糖 SR (Zhengzhou: upper-case codes, tick 1), 沪深300 IF (tick 0.2).
void InstallDialogTestProducts();

// A stored task opened in its dialog for a change, and what the dialog shows.
struct StoredTaskPresetCase {
    const char* name;
    std::function<void(TQelData&)> stored;  // the kind and its own fields
    std::vector<std::pair<std::string, std::string>> shown;  // box, text
    std::vector<std::string> checked;
    std::vector<std::string> disabled = {};
};

// Opens each case's task (cu1209 "沪铜1209", 2 lots, float difference 30) for
// "modify" through `models`: the lots, the product name and the contract's
// default float difference (20.00, not the task's) show, with the case's own
// boxes, ticks and disabled controls; then cancels.
void ExpectStoredTaskPresets(DialogRig& rig, StrategyDialogModels& models,
                             const std::vector<StoredTaskPresetCase>& cases);

}  // namespace lingchuan::testing
