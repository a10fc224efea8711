// Depth market data from simfront through our CTP market-data API and
// libquolink.so to a host handler, over loopback:
//   BM_TicksSustained/N  N contracts subscribed; each iteration is one market
//                        tick (one depth record per contract) and the run waits
//                        until the handler has seen every record sent:
//                        items_per_second = records per second through the chain
//   BM_TickToHandler     one contract; from the request that makes simfront
//                        send a tick to the handler's call: median and p99 (us)
//   BM_ControlHop        the same request for a contract nobody subscribed, so
//                        nothing is sent: the part of the figure above that is
//                        simfront's control hand-off rather than the data path
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/simfront/sim_front.h"
#include "quolink/quolink.h"

namespace {

using namespace std::chrono_literals;
namespace simfront = lingchuan::simfront;
using Clock = std::chrono::steady_clock;

const char *const kContracts[] = {"rb2501", "cu2501", "au2412", "ag2412", "m2501",
                                  "i2501",  "SR501",  "TA501",  "IF2412", "000300"};

std::atomic<long long> records{0};
std::atomic<long long> lastArrivalNs{0};
std::atomic<int> loginState{0};
std::atomic<int> subscribed{0};

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void LogIn() {
    CThostFtdcReqUserLoginField login{};
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, "000001");
    std::strcpy(login.Password, "pw-bench");
    ReqUserLogin(&login, 1);
}
void OnLogin(CThostFtdcRspUserLoginField *, CThostFtdcRspInfoField *info, int, int) {
    loginState = info != nullptr && info->ErrorID != 0 ? -1 : 1;
}
void OnSubscribed(CThostFtdcSpecificInstrumentField *, CThostFtdcRspInfoField *, int, int) { ++subscribed; }
// The host's handler: takes the time and counts, nothing more.
void OnTick(CThostFtdcDepthMarketDataField *) {
    lastArrivalNs.store(NowNs(), std::memory_order_relaxed);
    records.fetch_add(1, std::memory_order_release);
}

template <class Condition>
void WaitFor(Condition condition, const char *what) {
    const auto deadline = Clock::now() + 10s;
    while (!condition()) {
        if (Clock::now() > deadline) throw std::runtime_error(std::string("timed out waiting for ") + what);
        std::this_thread::yield();
    }
}

// simfront on free loopback ports, quolink logged in and subscribed to the
// first `count` contracts.
class Pipeline {
public:
    explicit Pipeline(int count) : front_(Options()) {
        front_.Start();
        const long long before = records.load();
        loginState = 0;
        subscribed = 0;
        CallbackOnFrontConnected(&LogIn);
        CallbackOnRspUserLogin(&OnLogin);
        CallbackOnRspSubMarketData(&OnSubscribed);
        CallbackOnRtnDepthMarketData(&OnTick);
        RegisterFront(front_.mdFront().c_str());
        DllInit();
        WaitFor([] { return loginState.load() != 0; }, "the login");
        if (loginState != 1) throw std::runtime_error("login refused");
        for (int i = 0; i < count; ++i) {
            char code[31] = {};
            std::strcpy(code, kContracts[i]);
            char *codes[] = {code, nullptr};
            SubscribeMarketData(codes, 1);
        }
        // Every subscription answer is followed by the contract's snapshot.
        WaitFor([&] { return subscribed.load() == count && records.load() - before >= count; }, "the snapshots");
    }
    ~Pipeline() {
        DllRelease();
        front_.Stop();
    }

    simfront::SimFront &front() { return front_; }

private:
    static simfront::SimFrontOptions Options() {
        simfront::SimFrontOptions options;
        options.accounts = {{"9999", "000001", "pw-bench", 1000000, {}}};
        options.tickInterval = std::chrono::hours(1);  // the benchmark makes every tick
        options.randomSeed = 7;                         // the contracts walk at random
        return options;
    }

    simfront::SimFront front_;
};

void BM_TicksSustained(benchmark::State &state) {
    const int contracts = static_cast<int>(state.range(0));
    Pipeline pipeline(contracts);
    const long long start = records.load();
    long long sent = 0;
    for (auto _ : state) {
        pipeline.front().Tick();
        sent += contracts;
    }
    WaitFor([&] { return records.load(std::memory_order_acquire) - start >= sent; }, "the last records");
    state.SetItemsProcessed(sent);
    state.counters["records"] = static_cast<double>(sent);
}
BENCHMARK(BM_TicksSustained)->Arg(1)->Arg(10)->UseRealTime()->MinTime(2.0);

void ReportPercentiles(benchmark::State &state, std::vector<double> &samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double fraction) { return samples[static_cast<std::size_t>(fraction * (samples.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = samples.back();
}

void BM_TickToHandler(benchmark::State &state) {
    Pipeline pipeline(1);
    std::vector<double> samples;
    double price = 3500;
    for (auto _ : state) {
        price = price >= 3600 ? 3500 : price + 1;
        const long long seen = records.load(std::memory_order_acquire);
        const long long sentAt = NowNs();
        pipeline.front().SetPrice({"rb2501", price, {}, {}});
        while (records.load(std::memory_order_acquire) == seen) {
        }
        samples.push_back(static_cast<double>(lastArrivalNs.load(std::memory_order_relaxed) - sentAt) / 1000.0);
    }
    ReportPercentiles(state, samples);
}
BENCHMARK(BM_TickToHandler)->UseRealTime()->MinTime(2.0);

void BM_ControlHop(benchmark::State &state) {
    Pipeline pipeline(1);
    std::vector<double> samples;
    double price = 75000;
    for (auto _ : state) {
        price = price >= 75100 ? 75000 : price + 10;
        const long long start = NowNs();
        pipeline.front().SetPrice({"cu2501", price, {}, {}});
        samples.push_back(static_cast<double>(NowNs() - start) / 1000.0);
    }
    ReportPercentiles(state, samples);
}
BENCHMARK(BM_ControlHop)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
