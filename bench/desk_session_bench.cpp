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
// desk_views_bench, each task grid also has the view the main window gives
// it (a table over the grid, whole rows selected and held on their tasks,
// the monitoring grid's selection on a task in its middle), on Qt's
// offscreen platform.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_tasks.h"
#include "core/files/logger.h"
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
#include <QItemSelectionModel>
#include <QTableView>
#include <cstdlib>
#include <vector>

#include "desk/grid_table_model.h"
#include "desk/task_selection.h"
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

    ScopedFakeClock fake;

private:
    ScopedTestFolders folders_;
    ScopedFakePump pump_;
};

#ifdef LINGCHUAN_BENCH_VIEWS
// The main window's views of the task grids.
class Views {
public:
    explicit Views(DeskGridModels& models) {
        for (GridModel* grid : {&models.monitorGrid, &models.submitGrid, &models.cancelGrid, &models.historyGrid}) {
            auto view = std::make_unique<QTableView>();
            view->setModel(new GridTableModel(*grid, view.get()));
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setSelectionMode(QAbstractItemView::ContiguousSelection);
            new TaskSelection(view.get());
            view->show();
            views_.push_back(std::move(view));
        }
    }
    // Selects the row of the monitoring view, as the trader clicks it.
    void SelectMonitorRow(int viewRow) {
        QTableView& view = *views_.front();
        view.selectionModel()->select(view.model()->index(viewRow, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

private:
    std::vector<std::unique_ptr<QTableView>> views_;
};
#else
// Without the views: the grids alone.
class Views {
public:
    explicit Views(DeskGridModels&) {}
    void SelectMonitorRow(int) {}
};
#endif

// A desk session over fake gateways and ports, not yet shown.
struct Desk {
    Desk() : session(rig.models, rig.Ports(), ordlink.Api(), quolink.Api()), views(rig.models) {}

    // Shows the window (the start), and both clients log in.
    void StartLoggedIn() {
        session.OnShow();
        CThostFtdcRspUserLoginField answer{};
        quolink.handlers().OnFrontConnected();
        quolink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
        ordlink.handlers().OnFrontConnected();
        ordlink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
        rig.poster.RunAll();
    }

    // `count` active tasks as the dialogs add them: in the session list and
    // a monitoring row each; then the monitoring store saved once.
    void Monitor(int count, bool quiet) {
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
            AppendTaskRow(rig.models.monitorGrid, *task);
        }
        SaveMonitoring({session.MonitorStore(), &session.MonitorList()});
    }

    // The newest quote of each contract in the cache, as a dialog's price box
    // holds it.
    void Quotes() {
        for (int i = 0; i < kContracts; ++i) {
            const std::string code = QuietContract(i);
            session.Proxy().AddSubscriber(code, TCTPProxy::kDialogKey);
            auto quote = std::make_shared<TQelKLData>();
            quote->instrumentId = code;
            quote->lastPrice = kMarket;
            rig.cache.Put(quote);
        }
    }

    SessionRig rig;
    FakeOrdlink ordlink;
    FakeQuolink quolink;
    DeskSession session;
    Views views;
};

void BM_FireOne(benchmark::State& state) {
    Installation installation;
    Desk desk;
    desk.StartLoggedIn();
    desk.Monitor(static_cast<int>(state.range(0)), false);
    desk.views.SelectMonitorRow(static_cast<int>(state.range(0)) / 2);
    GridModel& monitorGrid = desk.rig.models.monitorGrid;
    GridModel& submitGrid = desk.rig.models.submitGrid;
    for (auto _ : state) {
        // The task of the top row: every row below it moves up.
        const TQelDataPtr task = desk.session.FindTask(monitorGrid.Cell(1, 0));
        FireOrder order;
        order.price = kMarket;
        order.volume = 1;
        if (!desk.session.Engine()->Fire(task, order)) state.SkipWithError("no order went out");
        state.PauseTiming();
        // Monitored again at the bottom; the submitted store and grid as they were.
        task->status = kStatusActive;
        task->orderPrice = 0;
        desk.session.TransactionStore()->Delete(task->id);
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
        auto desk = std::make_unique<Desk>();
        state.ResumeTiming();
        desk->session.OnShow();
        state.PauseTiming();
        if (FindGridRow(desk->rig.models.historyGrid, 0, "2026121" + std::to_string(600000 + count - 1)) < 0)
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
    Desk desk;
    desk.StartLoggedIn();
    desk.Monitor(count, true);
    desk.Quotes();
    for (auto _ : state) {
        installation.fake.clock.Set(2026, 12, 16, 10, 0);  // the pauses move the clock on
        desk.session.tracePrice();
    }
    state.counters["per_task"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (!desk.ordlink.orders().empty()) state.SkipWithError("a task fired");
    if (desk.rig.models.monitorGrid.Cell(count, 5).empty()) state.SkipWithError("the pass priced nothing");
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
