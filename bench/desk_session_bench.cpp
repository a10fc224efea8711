// The desk session's work as its task lists and stores grow:
//   - one fire among 10, 1,000 and 10,000 monitored tasks: the order noted
//     and sent, the task's row moved from the top of the monitoring grid to
//     the submitted grid, both stores saved (CPU time is the work; the real
//     time adds the fsyncs of the saves and of the send journal);
//   - the start (the window's first showing) with 10,000 and 100,000 tasks in
//     the submitted store: the stores read and repaired, the grids filled;
//     beside it the load of that store alone;
//   - the monitoring pass over 10 and 1,000 quiet tasks, one of each family
//     of the monitored kinds in turn: time per task of the whole pass.
// Gateways, clock and waits are faked; the log is off. Built as
// desk_views_bench, it is the desk as the program starts it: the main window
// with its views over the grids and every dialog, on Qt's offscreen
// platform; for the fire the trader has clicked a task in the middle of the
// monitoring grid (its row selected, its detail page shown).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_tasks.h"
#include "core/broker/quote_cache.h"
#include "core/files/logger.h"
#include "core/ports/message_pump.h"
#include "core/session/desk_session.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/task_grid.h"
#include "core/tasks/task_moves.h"
#include "core/tasks/trans_record.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_pump.h"
#include "core/testing/fake_quolink.h"
#include "core/testing/session_rig.h"
#include "core/testing/test_folders.h"
#ifdef LINGCHUAN_BENCH_VIEWS
#include <QApplication>
#include <QTableView>
#include <cstdlib>

#include "core/files/paths.h"
#include "desk/desk_app.h"
#include "desk/desk_run.h"
#include "desk/dialogs/desk_dialog_set.h"
#include "desk/main_window.h"
#include "platform/os/single_instance.h"
#include "platform/os/testing/fake_keep_awake.h"
#endif

namespace {

using namespace lingchuan;
using namespace lingchuan::bench;
using namespace lingchuan::testing;

// Fresh folders, a fake clock (a Wednesday, 10:00) and pump, the log off,
// and settings complete for both clients with "basic-optimize" "1".
class Installation {
public:
    Installation() : pump_(&fake.clock) {
        GetLogger().setEnabled(false);
        EditSysConfig([](TSysConfig& config) {
            SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
            config.trans.optimize = "1";
            config.trans.audioPrompt = "0";
        });
    }
    ~Installation() { GetLogger().setEnabled(true); }

    MessagePump& pump() { return pump_.pump; }

    ScopedFakeClock fake;

private:
    ScopedTestFolders folders_;
    ScopedFakePump pump_;
};

#ifdef LINGCHUAN_BENCH_VIEWS
// The desk as the program starts it, over fake gateways.
class Desk {
public:
    explicit Desk(Installation& installation)
        : instance_(RuntimeDir() / "lingchuan"),
          app_(instance_, std::make_unique<FakeKeepAwake>()),
          run_(app_, ordlink.Api(), quolink.Api()),
          dialogs_(app_.Window()) {
        run_.SetDialogs(&dialogs_);
        SetMessagePump(&installation.pump());  // the run installed the event loop's
    }
    DeskSession& Session() { return run_.Session(); }
    QuoteCache& Cache() { return GetQuoteCache(); }
    // The window shows; its first showing is the session's start.
    void Show() { run_.Start(); }
    // What the gateway threads posted to the main thread.
    void RunPosted() { QCoreApplication::processEvents(); }
    // The trader clicks the task of that monitoring row: the row is
    // selected and its detail page shows.
    void ClickMonitorRow(int row) {
        app_.Window().Grid(DeskGrid::kMonitor)->selectRow(row - 1);
        dialogs_.ShowDetail(Session(), row);
    }

    FakeOrdlink ordlink;
    FakeQuolink quolink;

private:
    SingleInstance instance_;
    DeskApp app_;
    DeskRun run_;
    DeskDialogSet dialogs_;
};
#else
// The desk's session over fake gateways and ports, without a window.
class Desk {
public:
    explicit Desk(Installation&) : session_(rig_.models, rig_.Ports(), ordlink.Api(), quolink.Api()) {}
    DeskSession& Session() { return session_; }
    QuoteCache& Cache() { return rig_.cache; }
    void Show() { session_.OnShow(); }
    void RunPosted() { rig_.poster.RunAll(); }
    void ClickMonitorRow(int) {}

    FakeOrdlink ordlink;
    FakeQuolink quolink;

private:
    SessionRig rig_;
    DeskSession session_;
};
#endif

// Shows the desk, and both clients log in.
void StartLoggedIn(Desk& desk) {
    desk.Show();
    CThostFtdcRspUserLoginField answer{};
    desk.quolink.handlers().OnFrontConnected();
    desk.quolink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
    desk.ordlink.handlers().OnFrontConnected();
    desk.ordlink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
    desk.RunPosted();
}

// `count` active tasks as the dialogs add them: in the session list and a
// monitoring row each; then the monitoring store saved once.
void Monitor(DeskSession& session, int count, bool quiet) {
    for (int i = 0; i < count; ++i) {
        auto task = std::make_shared<TQelData>();
        task->id = "20261216" + std::to_string(100000 + i);
        task->kind = quiet ? kFamilyKinds[i % std::size(kFamilyKinds)] : kFixedPriceBuy;
        task->code = QuietContract(i);
        task->name = task->code;
        task->amount = 1;
        task->status = kStatusActive;
        SetUpQuiet(*task);
        session.MonitorList().push_back(task);
        AppendTaskRow(session.Models().monitorGrid, *task);
    }
    SaveMonitoring({session.MonitorStore(), &session.MonitorList()});
}

// The newest quote of each contract in the cache, as a dialog's price box
// holds it.
void Quotes(DeskSession& session, QuoteCache& cache) {
    for (int i = 0; i < kContracts; ++i) {
        const std::string code = QuietContract(i);
        session.Proxy().AddSubscriber(code, TCTPProxy::kDialogKey);
        auto quote = std::make_shared<TQelKLData>();
        quote->instrumentId = code;
        quote->lastPrice = kMarket;
        cache.Put(quote);
    }
}

void BM_FireOne(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Installation installation;
    Desk desk(installation);
    StartLoggedIn(desk);
    DeskSession& session = desk.Session();
    Monitor(session, count, false);
    desk.ClickMonitorRow(count / 2 + 1);
    GridModel& monitorGrid = session.Models().monitorGrid;
    GridModel& submitGrid = session.Models().submitGrid;
    for (auto _ : state) {
        // The task of the top row: every row below it moves up.
        const TQelDataPtr task = session.FindTask(monitorGrid.Cell(1, 0));
        FireOrder order;
        order.price = kMarket;
        order.volume = 1;
        if (!session.Engine()->Fire(task, order)) state.SkipWithError("no order went out");
        state.PauseTiming();
        // Monitored again at the bottom; the submitted store and grid as they were.
        task->status = kStatusActive;
        task->orderPrice = 0;
        session.TransactionStore()->Delete(task->id);
        DeleteGridRow(submitGrid, FindGridRow(submitGrid, 0, task->id));
        AppendTaskRow(monitorGrid, *task);
        installation.fake.clock.Advance(5000);  // no order spacing to wait out
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FireOne)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The submitted store holding `count` tasks of all 23 kinds.
void StoreHistory(int count) {
    TTransRecord submitted(1);
    submitted.tasks() = MixedTasks(count, kStatusSubmitted);
    submitted.Save();
}

void BM_StartWithHistory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Installation installation;
    StoreHistory(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto desk = std::make_unique<Desk>(installation);
        state.ResumeTiming();
        desk->Show();
        state.PauseTiming();
        const GridModel& history = desk->Session().Models().historyGrid;
        if (FindGridRow(history, 0, "2026121" + std::to_string(600000 + count - 1)) < 0)
            state.SkipWithError("the history is not shown");
        desk.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StartWithHistory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the start cannot go below: the submitted store read.
void BM_LoadHistory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Installation installation;
    StoreHistory(count);
    for (auto _ : state) {
        TTransRecord submitted(1);
        benchmark::DoNotOptimize(submitted.tasks().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadHistory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PassStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Installation installation;
    Desk desk(installation);
    StartLoggedIn(desk);
    DeskSession& session = desk.Session();
    Monitor(session, count, true);
    Quotes(session, desk.Cache());
    for (auto _ : state) {
        installation.fake.clock.Set(2026, 12, 16, 10, 0);  // the pauses move the clock on
        session.tracePrice();
    }
    PerTask(state, count);
    if (!desk.ordlink.orders().empty()) state.SkipWithError("a task fired");
    if (session.Models().monitorGrid.Cell(count, 5).empty()) state.SkipWithError("the pass priced nothing");
}
BENCHMARK(BM_PassStep)->Arg(10)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
#ifdef LINGCHUAN_BENCH_VIEWS
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
