// Quote intake: what the market-data handler does for every tick (44 log
// lines, the quote record, the cache put), and the look-ups of the monitoring
// pass and the dialogs (the proxy's request with its "price:" line, and the
// plain cache look-up, from one and from four threads).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/broker/ctp_fields.h"
#include "core/broker/market_data_client.h"
#include "core/broker/ordlink_client.h"
#include "core/broker/quolink_client.h"
#include "core/broker/quote_from_depth.h"
#include "core/broker/quote_proxy.h"
#include "core/files/logger.h"
#include "core/files/paths.h"

namespace {

using namespace lingchuan;

// Filled only when the client hands its depth callback to the table below; BM_DepthHandler calls
// it with no check, so it must be set by the time `Connect` returns.
quolink::OnRtnDepthMarketData g_depthHandler = nullptr;

// A gateway table that only keeps the depth handler; nothing is sent anywhere.
QuolinkApi CapturingQuolink() {
    // Each slot gets a captureless lambda that unary + turns into a plain function pointer. None
    // of them reaches a network: they return fixed values, and all but the depth slot drop what
    // they are given.
    QuolinkApi api;
    api.CallbackOnFrontConnected = +[](quolink::OnFrontConnected) {};
    api.CallbackOnFrontDisconnected = +[](quolink::OnFrontDisconnected) {};
    api.CallbackOnHeartBeatWarning = +[](quolink::OnHeartBeatWarning) {};
    api.CallbackOnRspUserLogin = +[](quolink::OnRspUserLogin) {};
    api.CallbackOnRspUserLogout = +[](quolink::OnRspUserLogout) {};
    api.CallbackOnRspError = +[](quolink::OnRspError) {};
    api.CallbackOnRspSubMarketData = +[](quolink::OnRspSubMarketData) {};
    api.CallbackOnRspUnSubMarketData = +[](quolink::OnRspUnSubMarketData) {};
    api.CallbackOnRtnDepthMarketData = +[](quolink::OnRtnDepthMarketData handler) { g_depthHandler = handler; };
    api.RegisterFront = +[](const char*) {};
    api.DllInit = +[] { return 1; };
    api.DllRelease = +[] { return 1; };
    api.ReqUserLogin = +[](CThostFtdcReqUserLoginField*, int) { return 0; };
    api.SubscribeMarketData = +[](char*[], int) { return 0; };
    api.UnSubscribeMarketData = +[](char*[], int) { return 0; };
    return api;
}

// The record is zeroed first, so every field not set here is 0. Bid and ask sit 10 either side of
// `last`: 71230 gives a bid of 71220 and an ask of 71240.
CThostFtdcDepthMarketDataField Depth(double last) {
    CThostFtdcDepthMarketDataField d;
    std::memset(&d, 0, sizeof d);
    SetField(d.TradingDay, "20260316");
    SetField(d.InstrumentID, "cu1109");
    SetField(d.ExchangeID, "SHFE");
    d.LastPrice = last;
    d.PreSettlementPrice = 71000;
    d.Volume = 182340;
    d.BidPrice1 = last - 10;
    d.AskPrice1 = last + 10;
    // Levels 2 and 3 carry the largest finite double rather than zero.
    d.BidPrice2 = d.AskPrice2 = d.BidPrice3 = d.AskPrice3 = 1.7976931348623157e308;
    return d;
}

// Each tick goes straight into the client's own depth handler through the captured pointer, so the
// figure covers that handler's full work and nothing on the wire.
void BM_DepthHandler(benchmark::State& state) {
    QuoteCache cache;
    TQuolinkClient client(CapturingQuolink(), cache);
    TQuolinkClient::SetStatusCallback(&client, nullptr);
    client.Connect();
    CThostFtdcDepthMarketDataField depth = Depth(71230);
    for (auto _ : state) {
        // The price climbs by 10 on each call (71240, 71250, …), so no two ticks carry the same
        // last price.
        depth.LastPrice += 10;
        g_depthHandler(&depth);
    }
    state.SetItemsProcessed(state.iterations());  // ticks
    // The callback is set through the class rather than on `client`, so it is cleared before
    // `client` is destroyed and nothing is left pointing at it.
    TQuolinkClient::SetStatusCallback(nullptr, nullptr);
}
BENCHMARK(BM_DepthHandler)->UseRealTime();

void BM_MakeQuoteRecordAndPut(benchmark::State& state) {
    QuoteCache cache;
    const CThostFtdcDepthMarketDataField depth = Depth(71230);
    // Each put stores a new const record converted from the same depth, so the time covers both
    // the conversion and the cache insertion.
    for (auto _ : state) cache.Put(std::make_shared<const TQelKLData>(MakeQuoteRecord(depth)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeQuoteRecordAndPut);

// LoginState always returns 1, Subscribe and Unsubscribe do nothing and return 0, and the
// resubscribe handler is dropped.
class LoggedInMd final : public MarketDataClient {
public:
    int LoginState() const override { return 1; }
    std::uint64_t LoginSession() const override { return session_; }
    int Subscribe(std::string_view, int) override { return 0; }
    int Unsubscribe(std::string_view, int) override { return 0; }
    void SetResubscribeHandler(std::function<void()>) override {}

private:
    // Taken once at construction, so LoginSession returns the same value for the object's whole
    // life.
    const std::uint64_t session_ = NewLoginSession();
};

// One proxy for the look-up benchmarks, shared by their threads.
struct Proxy {
    QuoteCache cache;
    LoggedInMd md;
    TCTPProxy proxy{cache};
    // For each of the five contracts the price is requested under "task" before its quote at 3520
    // is put in the cache. This way the look-ups below of rb2110 find both an earlier request and
    // a cached quote.
    Proxy() {
        proxy.SetClients(&md, nullptr);
        for (const char* code : {"cu1109", "rb2110", "IF2109", "m1109", "SR109"}) {
            proxy.RequestPrice("task", code);
            auto quote = std::make_shared<TQelKLData>();
            quote->instrumentId = code;
            quote->lastPrice = 3520;
            cache.Put(quote);
        }
    }
};

// Built on the first call, which the static-local rule makes thread-safe, and never deleted. The
// one- and four-thread runs of both look-up benchmarks therefore share a single proxy.
Proxy& SharedProxy() {
    static Proxy* proxy = new Proxy;
    return *proxy;
}

void BM_RequestPriceHit(benchmark::State& state) {
    TCTPProxy& proxy = SharedProxy().proxy;
    for (auto _ : state) benchmark::DoNotOptimize(proxy.RequestPrice("task", "rb2110"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestPriceHit)->Threads(1)->Threads(4)->UseRealTime();

void BM_QuoteLookup(benchmark::State& state) {
    TCTPProxy& proxy = SharedProxy().proxy;
    // A plain cache read through the proxy, with no request line.
    for (auto _ : state) benchmark::DoNotOptimize(proxy.Quote("rb2110"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuoteLookup)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The log goes to a fresh temporary program folder, removed at the end.
    std::string pattern = (std::filesystem::temp_directory_path() / "lingchuan-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place; if it fails, main returns 1 before any benchmark runs.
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
