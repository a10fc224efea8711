// The trade client and the market-data client through the real gateway
// libraries (libordlink.so, libquolink.so, bound as the desk binds them)
// against a simfront started in this process, over loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "core/broker/gateway_bindings.h"
#include "core/broker/ordlink_client.h"
#include "core/broker/quolink_client.h"
#include "core/broker/quote_proxy.h"
#include "core/testing/log_tail.h"
#include "core/testing/test_folders.h"
#include "platform/simfront/sim_front.h"

namespace lingchuan {
namespace {

using namespace std::chrono_literals;
using simfront::FrontPort;
using simfront::SimFront;
using simfront::SimFrontOptions;

// Network events: waited for with a deadline, never slept through.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::mutex g_mutex;
std::vector<int> g_tradeStates;
std::vector<int> g_mdStates;

void OnTradeState(int state) {
    std::lock_guard lock(g_mutex);
    g_tradeStates.push_back(state);
}
void OnMdState(int state) {
    std::lock_guard lock(g_mutex);
    g_mdStates.push_back(state);
}
std::vector<int> MdStates() {
    std::lock_guard lock(g_mutex);
    return g_mdStates;
}

SimFrontOptions FrontOptions() {
    SimFrontOptions options;
    options.accounts = {{"9999", "000001", "pw-one", 1000000, {{"rb2501", true, 2, 3490}}}};
    options.tickInterval = std::chrono::hours(1);  // the test moves the market itself
    options.tradingDay = "20240603";
    options.maxOrderRef = "5";
    return options;
}

class ClientsAgainstSimFront : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard lock(g_mutex);
            g_tradeStates.clear();
            g_mdStates.clear();
        }
        front.Start();
        TQuolinkClient::SetStatusCallback(&md, &OnMdState);
        TOrdlinkClient::SetStatusCallback(&trade, &OnTradeState);
        TOrdlinkClient::SetAccountCallback(&trade, nullptr);
        TOrdlinkClient::SetPositionCallback(&trade, nullptr);
        md.SetLogin("9999", "000001", "pw-one");
        md.SetFrontAddress(front.mdFront());
        trade.SetLogin("9999", "000001", "pw-one");
        trade.SetFrontAddress(front.tradeFront());
        // As the main window connects: both clients, then the proxy gets them.
        md.Connect();
        trade.Connect();
        proxy.SetClients(&md, &trade);
    }

    void TearDown() override {
        trade.Release();
        md.Release();
        front.Stop();
        TQuolinkClient::SetStatusCallback(nullptr, nullptr);
        TOrdlinkClient::SetStatusCallback(nullptr, nullptr);
    }

    // The proxy's quote of the contract once its last price is `price`.
    bool QuoteReaches(const std::string& code, float price) {
        return WaitUntil([&] {
            const QuoteSnapshot quote = proxy.RequestPrice("t1", code);
            return quote && quote->lastPrice == price;
        });
    }

    testing::ScopedTestFolders folders;
    SimFront front{FrontOptions()};
    QuoteCache cache;
    TQuolinkClient md{LoadQuolinkApi(QUOLINK_LIBRARY_PATH), cache};
    TOrdlinkClient trade{LoadOrdlinkApi(ORDLINK_LIBRARY_PATH)};
    TCTPProxy proxy{cache};
};

TEST_F(ClientsAgainstSimFront, LogInQuoteOrderAndLiveThroughAMarketDataDrop) {
    ASSERT_TRUE(WaitUntil([&] { return md.loginState() == 1 && trade.loginState() == 1; }));
    {
        std::lock_guard lock(g_mutex);
        EXPECT_EQ(g_tradeStates, (std::vector<int>{9, 1}));
        EXPECT_EQ(g_mdStates, (std::vector<int>{9, 1}));
    }

    // A subscribed contract's ticks reach the cache.
    EXPECT_FALSE(proxy.RequestPrice("t1", "rb2501"));
    ASSERT_TRUE(front.SetPrice({"rb2501", 3512, {}, {}}));
    ASSERT_TRUE(QuoteReaches("rb2501", 3512));
    const QuoteSnapshot quote = proxy.Quote("rb2501");
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->preSettlementPrice, 3500.0f);
    EXPECT_EQ(quote->bidPrice1, 3511.0f);
    EXPECT_EQ(quote->askPrice1, 3513.0f);

    // An order placed through the trade client arrives with the expected fields.
    EXPECT_EQ(trade.PlaceOrder("rb2501", 1, 3456.2f, kDirectionBuy), 0);
    EXPECT_EQ(trade.PlaceOrder("rb2501", 2, 3520.0f, kDirectionSell, kOffsetClose), 0);
    ASSERT_TRUE(WaitUntil([&] { return front.ReceivedOrders().size() == 2; }));
    const auto orders = front.ReceivedOrders();
    EXPECT_EQ(orders[0].broker, "9999");
    EXPECT_EQ(orders[0].investor, "000001");
    EXPECT_EQ(orders[0].contract, "rb2501");
    EXPECT_EQ(orders[0].direction, '0');
    EXPECT_EQ(orders[0].offset, '0');
    EXPECT_EQ(orders[0].price, 3456.199951171875);
    EXPECT_EQ(orders[0].volume, 1);
    EXPECT_EQ(orders[0].orderRef, "000000000006");
    EXPECT_NE(orders[0].outcome, "refused");
    EXPECT_EQ(orders[1].direction, '1');
    EXPECT_EQ(orders[1].offset, '1');
    EXPECT_EQ(orders[1].volume, 2);
    EXPECT_EQ(orders[1].orderRef, "000000000007");
    EXPECT_NE(orders[1].outcome, "refused");  // closes the two lots held

    // simfront drops the market-data connection: the client reports it, the
    // proxy answers none, the API reconnects, the client logs in again and
    // subscribes again what the proxy holds, and fresh ticks arrive.
    ASSERT_EQ(front.Drop(FrontPort::kMarketData), 1);
    ASSERT_TRUE(WaitUntil([&] {
        const auto states = MdStates();
        return std::count(states.begin(), states.end(), -9) == 1;
    }));
    ASSERT_TRUE(WaitUntil([&] {
        const auto states = MdStates();
        return states.size() >= 5 && states.back() == 1;
    }));
    EXPECT_EQ(MdStates(), (std::vector<int>{9, 1, -9, 9, 1}));
    ASSERT_TRUE(WaitUntil([&] { return front.Counts().subscriptions == 1; }));
    ASSERT_TRUE(front.SetPrice({"rb2501", 3530, {}, {}}));
    EXPECT_TRUE(QuoteReaches("rb2501", 3530));
    EXPECT_EQ(trade.loginState(), 1);  // the trade side was not touched

    // The log tells the story, with the broker's texts decoded from GBK.
    int subscribed = 0, dropped = 0;
    for (const std::string& line : testing::ReadLogLines(folders.logFile())) {
        subscribed += line.find(":订阅行情成功:rb2501") != std::string::npos;
        dropped += line.find(":行情服务器断开！") != std::string::npos;
        EXPECT_EQ(line.find("pw-one"), std::string::npos);
    }
    EXPECT_EQ(subscribed, 2);
    EXPECT_EQ(dropped, 1);
}

TEST(GatewayBindings, MissingLibraryIsAClearError) {
    testing::TempDir dir;
    try {
        LoadOrdlinkApi(dir / "libordlink.so");
        FAIL() << "no error";
    } catch (const GatewayLoadError& error) {
        EXPECT_NE(std::string(error.what()).find("libordlink.so"), std::string::npos);
    }
    // A library that lacks the functions: the other gateway's misses ordlink's topics.
    try {
        LoadOrdlinkApi(QUOLINK_LIBRARY_PATH);
        FAIL() << "no error";
    } catch (const GatewayLoadError& error) {
        EXPECT_NE(std::string(error.what()).find("has no function SubscribePrivateTopic"), std::string::npos);
    }
}

TEST(GatewayBindings, EachTableIsBoundToItsOwnLibrary) {
    const OrdlinkApi ordlink = LoadOrdlinkApi(ORDLINK_LIBRARY_PATH);
    const QuolinkApi quolink = LoadQuolinkApi(QUOLINK_LIBRARY_PATH);
    EXPECT_TRUE(ordlink.Complete());
    EXPECT_TRUE(quolink.Complete());
    // The names both export resolve into different libraries.
    EXPECT_NE(reinterpret_cast<void*>(ordlink.DllInit), reinterpret_cast<void*>(quolink.DllInit));
    EXPECT_NE(reinterpret_cast<void*>(ordlink.CallbackOnRspUserLogin),
              reinterpret_cast<void*>(quolink.CallbackOnRspUserLogin));
}

}  // namespace
}  // namespace lingchuan
