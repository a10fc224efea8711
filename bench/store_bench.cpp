// The task stores are rewritten whole at every save and read whole at start:
// loading and saving a store of 10,000 and 100,000 tasks of all 23 kinds
// (beside reading the file's bytes alone), and describing every task for the
// grids.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_tasks.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/tasks/store_line_codec.h"
#include "core/tasks/task_description.h"
#include "core/tasks/trans_record.h"
#include "core/text/gbk.h"

namespace {

using namespace lingchuan;
using namespace lingchuan::bench;

constexpr int kTasks = 10000;

std::filesystem::path g_folder;

std::filesystem::path StoreFile() { return g_folder / StoreFileName(1); }

void BM_SaveStore(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TTransRecord store(1, StoreFile());
    store.tasks() = MixedTasks(count);
    for (auto _ : state) store.Save();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(StoreFile()));
}
BENCHMARK(BM_SaveStore)->Arg(kTasks)->Arg(10 * kTasks)->Unit(benchmark::kMillisecond);

// A store file of `count` tasks as a save writes it.
void WriteStoreFile(int count) {
    TTransRecord store(1, StoreFile());
    store.tasks() = MixedTasks(count);
    store.Save();
}

void BM_LoadStore(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    WriteStoreFile(count);
    for (auto _ : state) {
        TTransRecord store(1, StoreFile());
        benchmark::DoNotOptimize(store.tasks().size());
        if (store.tasks().size() != static_cast<size_t>(count)) state.SkipWithError("tasks lost");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadStore)->Arg(kTasks)->Arg(10 * kTasks)->Unit(benchmark::kMillisecond);

// The bytes of the same file alone: what a load cannot go below.
void BM_ReadStoreBytes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    WriteStoreFile(count);
    for (auto _ : state) benchmark::DoNotOptimize(ReadFileToString(StoreFile(), kStoreFileLimit).size());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadStoreBytes)->Arg(kTasks)->Arg(10 * kTasks)->Unit(benchmark::kMillisecond);

// The text of a store file without the file: reading and writing the lines.
void BM_StoreTextRoundTrip10000(benchmark::State& state) {
    TaskList tasks = MixedTasks(kTasks);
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
    const TaskList tasks = MixedTasks(kTasks);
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
