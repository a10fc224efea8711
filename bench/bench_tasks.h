#pragma once
// Tasks for the benchmarks: monitored tasks of the 17 kinds the pass
// evaluates, set far from the market so that none fires, and stored tasks of
// all 23 kinds as their store lines hold them; the per-task counter.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "core/tasks/store_line_codec.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/task_list.h"

namespace lingchuan::bench {

// The kinds the monitoring pass evaluates.
inline constexpr int kMonitoredKinds[] = {10, 11, 30, 31, 32, 40, 41, 50, 51, 70, 71, 80, 81, 90, 91, 100, 101};
// One kind of each family of them (trailing buy and sale, fixed price,
// stop-profit/stop-loss, timed, crossing, low buy, alert, stepped, index):
// ten tasks or a thousand hold the same mix.
inline constexpr int kFamilyKinds[] = {10, 11, 30, 32, 40, 50, 70, 80, 90, 100};
inline constexpr int kContracts = 10;  // the desk monitors at most ten contracts at once
inline constexpr float kMarket = 3500;

// The contract of the i-th quiet task: ten contracts in turn.
inline std::string QuietContract(int i) { return "ag12" + std::to_string(10 + i % kContracts); }

// Levels far from the market, so every rule runs its tests and nothing fires.
inline void SetUpQuiet(TQelData& t) {
    t.floatPrice = 1;
    t.buyPrice = 3000;
    t.salePrice = 4000;
    t.latestBuyPrice = 3000;
    t.trackPrice = 1000;
    t.popback = t.fallback = 10;
    switch (t.kind) {
        case kTrailingSale:
            t.zsPrice = t.latestZsPrice = 3000;
            t.zyPrice = t.latestZyPrice = 4000;
            break;
        case kStopProfitLoss:
            t.closeType = kCloseLong;
            t.zyPrice = 4000;
            t.zsPrice = 3000;
            break;
        case kTimedBuy:
        case kTimedSale: t.startTime = "23:59"; break;
        case kCrossingBuy:
        case kCrossingSale: t.direction = "向上"; t.buyPrice = 4000; break;
        case kSteppedBuy: t.direction = "向下"; t.intervalAmount = 1; t.intervalPrice = 1; break;
        case kSteppedSale: t.direction = "向上"; t.intervalAmount = 1; t.intervalPrice = 1; break;
        case kIndexBuy: t.direction = "向上"; t.buyPrice = 4000; t.stockCode = "IF1212"; break;
        case kIndexSale: t.stockCode = "3|IF1212"; break;
        default: break;
    }
}

// One line of every kind, with Chinese names and two- and three-decimal codes.
inline constexpr const char* kStoreLines[] = {
    "10,{id},ag1212,白银1212,2,5.000,2.500,1.000,3500.200,3490.000,3501.000,0",
    "11,{id},ag1212,白银1212,2,止损,固定止损,5.000,1.000,3600.500,3610.000,3400.250,3410.000,3501.000,0,3,1.500",
    "12,{id},000001,上证指数,1.00,1,1.50,3300.00,3800.00,600000_浦发银行_2|000001_平安银行_3,0",
    "20,{id},cu1212,沪铜1212,2,1.000,0.000,0",
    "21,{id},cu1212,沪铜1212,2,1.000,0.000,0",
    "22,{id},1.000,cu1212=2:ag1212=3,0",
    "30,{id},ag1212,白银1212,2,1.000,3500.200,0.000,0",
    "31,{id},600000,浦发银行,2,1.00,13.75,0.00,0",
    "32,{id},ag1212,白银1212,2,3600.500,3400.250,1.000,0.000,0,30",
    "40,{id},rb2605,螺纹2605,2,3300.000,3800.000,0.000,09:35,0,1.000",
    "41,{id},rb2605,螺纹2605,2,3300.000,3800.000,0.000,14:35,0,1.000",
    "50,{id},m2605,豆粕2605,2,向上,3,1.000,3500.200,0.000,09:35,14:50,0",
    "51,{id},m2605,豆粕2605,2,向下,3,1.000,3100.750,0.000,09:35,14:50,0",
    "60,{id},ag1212,白银1212,2,合约价格:大于:3500.00;合约涨幅:小于:2.00,1.000,3500.200,0.000,0",
    "61,{id},ag1212,白银1212,2,合约价格:小于:3400.00,1.000,3400.200,0.000,0",
    "70,{id},SR609,白糖609,2,5500.000,12.000,1.000,0.000,3,1,0",
    "71,{id},SR609,白糖609,2,5900.000,12.000,1.000,0.000,3,0,0",
    "80,{id},IF2612,沪深2612,1,0.200,0.000,0",
    "81,{id},IF2612,沪深2612,1,0.200,0.000,0",
    "90,{id},cu2601,沪铜2601,10,71000.000,50.000,2,80.000,All,10.000,0,0,向下,0",
    "91,{id},cu2601,沪铜2601,10,72000.000,50.000,2,80.000,None,10.000,4,2,向上,0",
    "100,{id},000001,上证指数,2,向上,1.00,3500.20,0.00,ag1212,0",
    "101,{id},000300,沪深300,2,向下,1.00,2.50,3.50,3700.75,0.00,2|ag1212,0",
};

// The counter "per_task": an iteration's time shared out over `tasks`.
inline void PerTask(benchmark::State& state, int tasks) {
    state.counters["per_task"] =
        benchmark::Counter(tasks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// `count` tasks read from those lines in turn, with distinct ids and `status`.
inline TaskList MixedTasks(int count, int status = 0) {
    TaskList tasks;
    tasks.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string line = kStoreLines[i % std::size(kStoreLines)];
        line.replace(line.find("{id}"), 4, "2026121" + std::to_string(600000 + i));
        TQelDataPtr task = ParseStoreLine(line).task;
        task->status = status;
        tasks.push_back(std::move(task));
    }
    return tasks;
}

}  // namespace lingchuan::bench
