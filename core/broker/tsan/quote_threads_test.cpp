// The quote path under its real threads: the market-data handler writes
// ticks (and lives through disconnects and re-logins) on one thread while
// other threads request, read and release quotes through the proxy. Built
// and run under ThreadSanitizer by scripts/run-tests (label "tsan"); it also
// runs in the other builds.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/broker/ctp_fields.h"
#include "core/broker/ordlink_client.h"
#include "core/broker/quolink_client.h"
#include "core/broker/quote_proxy.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_quolink.h"
#include "core/testing/test_folders.h"
#include "core/text/hashed_list.h"

namespace lingchuan {
namespace {

using testing::FakeOrdlink;
using testing::FakeQuolink;
using testing::ScopedTestFolders;

const std::array<std::string, 3> kCodes = {"cu1109", "rb2110", "IF2109"};

TEST(QuoteThreads, TicksWrittenOnOneThreadWhileOthersRequestAndRelease) {
    ScopedTestFolders folders;
    FakeQuolink quolink;
    FakeOrdlink ordlink;
    QuoteCache cache;
    TQuolinkClient md(quolink.Api(), cache);
    TOrdlinkClient trade(ordlink.Api());
    TQuolinkClient::SetStatusCallback(&md, nullptr);
    TCTPProxy proxy(cache);
    proxy.SetClients(&md, &trade);
    md.Connect();
    const FakeQuolink::Handlers handlers = quolink.handlers();
    CThostFtdcRspUserLoginField answer{};
    CThostFtdcRspInfoField ok{};
    handlers.OnRspUserLogin(&answer, &ok, 1, 1);

    constexpr int kTicks = 300;
    constexpr int kRounds = 200;
    std::atomic<int> quotesSeen{0};
    std::atomic<bool> badQuote{false};

    std::thread api([&] {
        for (int i = 0; i < kTicks; ++i) {
            CThostFtdcDepthMarketDataField depth{};
            SetField(depth.InstrumentID, kCodes[i % kCodes.size()]);
            depth.LastPrice = 3500 + i;
            depth.PreSettlementPrice = 3500;
            depth.Volume = i;
            handlers.OnRtnDepthMarketData(&depth);
            if (i % 50 == 49) {
                handlers.OnFrontDisconnected(4097);
                handlers.OnFrontConnected();
                handlers.OnRspUserLogin(&answer, &ok, 1, 1);  // subscribes again what the proxy holds
            }
        }
    });

    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&, r] {
            const std::string key = r == 0 ? std::string(TCTPProxy::kDialogKey) : "task" + std::to_string(r);
            for (int round = 0; round < kRounds; ++round) {
                const std::string& code = kCodes[(round + r) % kCodes.size()];
                if (QuoteSnapshot quote = proxy.RequestPrice(key, code)) {
                    // A snapshot is whole and stays readable while newer ones replace it.
                    if (FoldCase(quote->instrumentId) != FoldCase(code) || quote->lastPrice < 3500 ||
                        quote->lastPrice >= 3500 + kTicks || quote->volume != static_cast<int>(quote->lastPrice) - 3500) {
                        badQuote = true;
                    }
                    ++quotesSeen;
                }
                proxy.Quote(code);
                if (round % 3 == 2) proxy.ReleasePrice(key, code);
            }
        });
    }
    api.join();
    for (auto& reader : readers) reader.join();

    EXPECT_FALSE(badQuote.load());
    // Every contract the proxy still holds has its subscriber entry; nothing
    // is cached for a contract it does not hold once asked about.
    for (const std::string& code : kCodes) {
        if (proxy.Subscribers(code).empty()) {
            EXPECT_FALSE(proxy.Quote(code)) << code;
        }
    }
    TQuolinkClient::SetStatusCallback(nullptr, nullptr);
}

}  // namespace
}  // namespace lingchuan
