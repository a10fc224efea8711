// The task stores are rewritten whole at every save and read whole at start:
// loading and saving a store of 10,000 tasks of all 23 kinds, and describing
// every task for the grids.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/tasks/store_line_codec.h"
#include "core/tasks/task_description.h"
#include "core/tasks/trans_record.h"
#include "core/text/gbk.h"

namespace {

using namespace lingchuan;

constexpr int kTasks = 10000;

// One line of every kind, with Chinese names and two- and three-decimal codes.
const char* const kLines[] = {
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

TaskList MixedTasks() {
    TaskList tasks;
    for (int i = 0; i < kTasks; ++i) {
        std::string line = kLines[i % std::size(kLines)];
        line.replace(line.find("{id}"), 4, "2026121" + std::to_string(600000 + i));
        tasks.push_back(ParseStoreLine(line).task);
    }
    return tasks;
}

std::filesystem::path g_folder;

std::filesystem::path StoreFile() { return g_folder / StoreFileName(1); }

void BM_SaveStore10000(benchmark::State& state) {
    TTransRecord store(1, StoreFile());
    store.tasks() = MixedTasks();
    for (auto _ : state) store.Save();
    state.SetItemsProcessed(state.iterations() * kTasks);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(StoreFile()));
}
BENCHMARK(BM_SaveStore10000)->Unit(benchmark::kMillisecond);

void BM_LoadStore10000(benchmark::State& state) {
    {
        TTransRecord store(1, StoreFile());
        store.tasks() = MixedTasks();
        store.Save();
    }
    for (auto _ : state) {
        TTransRecord store(1, StoreFile());
        benchmark::DoNotOptimize(store.tasks().data());
        if (store.tasks().size() != kTasks) state.SkipWithError("tasks lost");
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_LoadStore10000)->Unit(benchmark::kMillisecond);

// The text of a store file without the file: reading and writing the lines.
void BM_StoreTextRoundTrip10000(benchmark::State& state) {
    TaskList tasks = MixedTasks();
    std::string text;
    for (const auto& task : tasks) text += ToGbk(FormatStoreLine(*task)) + "\r\n";
    for (auto _ : state) {
        const StoreText read = ReadStoreText(text);
        std::string written;
        for (const auto& task : read.tasks) written += FormatStoreLine(*task);
        benchmark::DoNotOptimize(written.data());
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_StoreTextRoundTrip10000)->Unit(benchmark::kMillisecond);

void BM_DescribeTask10000(benchmark::State& state) {
    const TaskList tasks = MixedTasks();
    for (auto _ : state)
        for (const auto& task : tasks) benchmark::DoNotOptimize(DescribeTask(*task));
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_DescribeTask10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Stores, log and contract names live in a fresh temporary folder, removed at the end.
    std::string pattern = (std::filesystem::temp_directory_path() / "lingchuan-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    g_folder = pattern;
    SetProgramDir(g_folder);
    SetUserDataDir(g_folder);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
