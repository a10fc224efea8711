// One monitoring evaluation over 10, 100 and 1000 active tasks of the 17
// monitored kinds, with every quote cached and no task firing (the usual
// pass): the time per task of the engine's own work (the cached last price
// and the kind's rule), and of the whole step the pass makes for a task (the
// proxy's request, the grid row found and its price written, the rule).
// Waits are faked; the log is off, so its enciphered writes (log_bench) do
// not hide the engine's figures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_tasks.h"
#include "core/engine/trigger_rules.h"
#include "core/files/logger.h"
#include "core/tasks/strategy_kinds.h"
#include "core/testing/engine_rig.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_pump.h"
#include "core/testing/test_folders.h"

namespace {

using namespace lingchuan;
using namespace lingchuan::bench;

class Bench {
public:
    explicit Bench(int taskCount) : pump(&fake.clock) {
        GetLogger().setEnabled(false);
        rig.alerts.SetRows({"沪铜1109\t10:00", "螺纹1305\t09:58"});
        for (int i = 0; i < taskCount; ++i) {
            const std::string code = QuietContract(i);
            TQelDataPtr task = rig.AddTask(kMonitoredKinds[i % std::size(kMonitoredKinds)], code, 1);
            SetUpQuiet(*task);
            rig.Quote(code, kMarket, task->id);
        }
        engine = rig.NewEngine();
    }
    ~Bench() { GetLogger().setEnabled(true); }

    testing::ScopedTestFolders folders;
    testing::ScopedFakeClock fake;
    testing::ScopedFakePump pump;
    testing::EngineRig rig;
    std::shared_ptr<TQelTransactionExecute> engine;
};

void BM_EngineEvaluation(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const TQelDataPtr& task : bench.rig.tasks) {
            const float x = bench.engine->GetLastPrice(task->code);
            RunTriggerRule(*bench.engine, task, x);
        }
    }
    PerTask(state, static_cast<int>(bench.rig.tasks.size()));
    if (!bench.rig.ordlink.orders().empty()) state.SkipWithError("a task fired");
}
BENCHMARK(BM_EngineEvaluation)->Arg(10)->Arg(100)->Arg(1000);

void BM_MonitoringStep(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const TQelDataPtr& task : bench.rig.tasks) benchmark::DoNotOptimize(bench.rig.Evaluate(bench.engine, task));
    }
    PerTask(state, static_cast<int>(bench.rig.tasks.size()));
    if (!bench.rig.ordlink.orders().empty()) state.SkipWithError("a task fired");
}
BENCHMARK(BM_MonitoringStep)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
BENCHMARK_MAIN();
