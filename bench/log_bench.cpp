// The log enciphers and writes every line at once, from the main thread and
// the gateway threads: lines per second with one writer and with four, and
// the cost of enciphering one 64-byte line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/files/install_keys.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/text/cipher_text.h"

namespace {

using namespace lingchuan;

// The key the log enciphers with on an installation that keeps the default.
const std::string kLogKey = DefaultInstallKeys().log;

// A gateway answer of the usual length.
const std::string kMessage = "OnRtnDepthMarketData:cu1109,LastPrice=71230.000,Volume=182340";

void BM_WriteLog(benchmark::State& state) {
    for (auto _ : state) WriteLog(kMessage);
    state.SetItemsProcessed(state.iterations());  // lines
}
BENCHMARK(BM_WriteLog)->Threads(1)->Threads(4)->UseRealTime();

void BM_EncryptStrToHex64(benchmark::State& state) {
    const std::string line(64, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(EncryptStrToHex(line, kLogKey));
    state.SetBytesProcessed(state.iterations() * 64);
}
BENCHMARK(BM_EncryptStrToHex64);

void BM_DecryptHexStr64(benchmark::State& state) {
    const std::string hex = EncryptStrToHex(std::string(64, 'x'), kLogKey);
    for (auto _ : state) benchmark::DoNotOptimize(DecryptHexStr(hex, kLogKey));
    state.SetBytesProcessed(state.iterations() * 64);
}
BENCHMARK(BM_DecryptHexStr64);

}  // namespace

int main(int argc, char** argv) {
    // The log goes to a fresh temporary program folder, removed at the end.
    std::string pattern = (std::filesystem::temp_directory_path() / "lingchuan-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    SetProgramDir(pattern);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResetLoggerForTesting();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return 0;
}
