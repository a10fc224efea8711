/*
 * Tests the quote proxy and its snapshot cache against fake market-data and trade clients. Table
 * scenarios play login, disconnect, relogin, tick, request and release steps in order against a
 * fresh proxy. After the last step they compare the market-data calls, the subscriber lists, the
 * cached codes and the log lines. Separate tests cover the client-less release, the answers while
 * market data is down, the subscriber list, the resubscribe handler, GetPriceWait's single wait on
 * the fake pump, and the cache's case folding and shared snapshots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/broker/ordlink_client.h"
#include "core/broker/quote_cache.h"
#include "core/broker/quote_proxy.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_market_data_client.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_pump.h"
#include "core/testing/log_tail.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::FakeMarketDataClient;
using testing::FakeOrdlink;
using testing::LogTail;
using testing::ScopedFakePump;
using testing::ScopedTestFolders;

// Only the code and last price are filled; every other field keeps its default. The snapshot is
// shared, so the cache and any reader hold the same object.
QuoteSnapshot MakeTick(const std::string& code, float last) {
    auto quote = std::make_shared<TQelKLData>();
    quote->instrumentId = code;
    quote->lastPrice = last;
    return quote;
}

// One step of a scenario, played in order against a fresh proxy.
struct Step {
    // The steps drive the fake market-data client's login state (kLogin, kDisconnect, kRelogin),
    // feed the cache (kTick) or call the proxy (kRequest, kRelease).
    enum Kind { kLogin, kDisconnect, kRelogin, kTick, kRequest, kRelease } kind;
    std::string key;
    std::string code;
    float price = 0;  // the tick's last price, or the last price a request must return (0: none)
};

// Each builder fills only the fields its kind reads and leaves the key and code empty where
// unused.
Step Login() { return {Step::kLogin, "", "", 0}; }
Step Disconnect() { return {Step::kDisconnect, "", "", 0}; }
Step Relogin() { return {Step::kRelogin, "", "", 0}; }
Step Tick(std::string code, float last) { return {Step::kTick, "", std::move(code), last}; }
Step Request(std::string key, std::string code, float expected = 0) {
    return {Step::kRequest, std::move(key), std::move(code), expected};
}
Step Release(std::string key, std::string code) { return {Step::kRelease, std::move(key), std::move(code), 0}; }

// The four expectation lists are checked only after every step has run, so they describe the end
// state and the full call order, not any point in between.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> mdCalls;      // what reached the market-data client, in order
    std::vector<std::string> subscribers;  // "code:key,key" per contract held, sorted
    std::vector<std::string> cached;       // codes with a snapshot, sorted
    std::vector<std::string> log;          // what the proxy logged
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Scenario& scenario) { return out << scenario.name; }

// Example of reading an entry: in SnapshotAfterATickIsReturnedAndLogged, the tick at 3520.5 lands
// in the cache after t1 has subscribed. The next request must return that last price, and the
// proxy must log it as "price:3520.50".
const Scenario kScenarios[] = {
    {"NothingBeforeLogin",
     {Request("t1", "cu1109"), Tick("cu1109", 3520), Request("t1", "cu1109")},
     {},
     {},
     {"cu1109"},
     {}},
    {"FirstRequestSubscribesOnce",
     {Login(), Request("t1", "cu1109"), Request("t1", "cu1109")},
     {"Subscribe(cu1109)"},
     {"cu1109:t1"},
     {},
     {}},
    {"SecondKeyBeforeTheFirstTickIsAddedWithoutSubscribingAgain",
     {Login(), Request("t1", "cu1109"), Request("100000", "cu1109")},
     {"Subscribe(cu1109)"},
     {"cu1109:t1,100000"},
     {},
     {}},
    {"SnapshotAfterATickIsReturnedAndLogged",
     {Login(), Request("t1", "cu1109"), Tick("cu1109", 3520.5f), Request("t1", "cu1109", 3520.5f)},
     {"Subscribe(cu1109)"},
     {"cu1109:t1"},
     {"cu1109"},
     {"price:3520.50"}},
    {"KeyThatFindsAQuoteBecomesASubscriber",
     {Login(), Request("t1", "cu1109"), Tick("cu1109", 3520), Request("t2", "cu1109", 3520), Release("t1", "cu1109"),
      Request("t2", "cu1109", 3520)},
     {"Subscribe(cu1109)"},
     {"cu1109:t2"},
     {"cu1109"},
     {"price:3520.00", "price:3520.00"}},
    {"ReleasingOneOfTwoKeysKeepsTheSubscription",
     {Login(), Request("t1", "cu1109"), Request("t2", "cu1109"), Tick("cu1109", 3520), Release("t1", "cu1109")},
     {"Subscribe(cu1109)"},
     {"cu1109:t2"},
     {"cu1109"},
     {}},
    {"ReleasingTheLastKeyUnsubscribesAndDropsTheSnapshot",
     {Login(), Request("t1", "cu1109"), Request("t2", "cu1109"), Tick("cu1109", 3520), Release("t1", "cu1109"),
      Release("t2", "cu1109")},
     {"Subscribe(cu1109)", "Unsubscribe(cu1109)"},
     {},
     {},
     {}},
    {"ReleaseUnderAKeyThatNeverAskedChangesNothing",
     {Login(), Request("t1", "cu1109"), Tick("cu1109", 3520), Release("100000", "cu1109"), Release("t1", "rb2110"),
      Release("t1", "")},
     {"Subscribe(cu1109)"},
     {"cu1109:t1"},
     {"cu1109"},
     {}},
    {"CodesIgnoreLetterCase",
     {Login(), Request("t1", "CU1109"), Request("t2", "cu1109"), Tick("cu1109", 3520), Request("t3", "Cu1109", 3520),
      Release("t1", "cu1109"), Release("t2", "CU1109")},
     {"Subscribe(CU1109)"},
     {"CU1109:t3"},
     {"cu1109"},
     {"price:3520.00"}},
    {"CaseFoldedReleaseOfTheLastKeyUnsubscribesTheCodeAsSubscribed",
     {Login(), Request("t1", "CU1109"), Tick("cu1109", 3520), Release("t1", "cU1109")},
     {"Subscribe(CU1109)", "Unsubscribe(CU1109)"},
     {},
     {},
     {}},
    {"TickAfterTheUnsubscribeIsDroppedAndCountsAsAMiss",
     {Login(), Request("t1", "cu1109"), Release("t1", "cu1109"), Tick("cu1109", 3520), Request("t2", "cu1109")},
     {"Subscribe(cu1109)", "Unsubscribe(cu1109)", "Subscribe(cu1109)"},
     {"cu1109:t2"},
     {},
     {}},
    {"WhileTheFrontIsDownRequestsAnswerNoneAndTheSnapshotStays",
     {Login(), Request("t1", "cu1109"), Tick("cu1109", 3520), Disconnect(), Request("t1", "cu1109"),
      Request("t2", "rb2110")},
     {"Subscribe(cu1109)"},
     {"cu1109:t1"},
     {"cu1109"},
     {}},
    {"ReloginSubscribesAgainWhatIsHeld",
     {Login(), Request("t1", "cu1109"), Request("t2", "rb2110"), Release("t2", "rb2110"), Disconnect(), Relogin(),
      Request("t1", "cu1109")},
     {"Subscribe(cu1109)", "Subscribe(rb2110)", "Unsubscribe(rb2110)", "Subscribe(cu1109)"},
     {"cu1109:t1"},
     {},
     {}},
    {"EmptyCodeIsNeverSubscribed", {Login(), Request("t1", "")}, {}, {}, {}, {}},
};

// Members are built in declaration order and destroyed in reverse. So ordlink exists before trade
// takes its Api(), cache exists before proxy takes it, and proxy goes before the cache it refers
// to.
class QuoteProxyScenario : public ::testing::TestWithParam<Scenario> {
protected:
    ScopedTestFolders folders;
    FakeOrdlink ordlink;
    TOrdlinkClient trade{ordlink.Api()};
    FakeMarketDataClient md;
    QuoteCache cache;
    TCTPProxy proxy{cache};

    // Lines are sorted, but the keys inside a line keep the order the proxy returns. For example,
    // t1 then 100000 on cu1109 gives "cu1109:t1,100000".
    std::vector<std::string> HeldSubscribers() const {
        std::vector<std::string> held;
        for (const std::string& code : proxy.SubscribedCodes()) {
            std::string line = code + ":";
            const auto keys = proxy.Subscribers(code);
            // The comma goes before every key but the first.
            for (std::size_t i = 0; i < keys.size(); ++i) line += (i ? "," : "") + keys[i];
            held.push_back(line);
        }
        std::sort(held.begin(), held.end());
        return held;
    }
};

TEST_P(QuoteProxyScenario, Plays) {
    const Scenario& scenario = GetParam();
    // The clients are set before any step, and every scenario starts logged out, so
    // NothingBeforeLogin runs with the proxy wired but not logged in.
    proxy.SetClients(&md, &trade);
    LogTail log(folders.logFile());
    // Records every ticked code, duplicates included; the final cache check asks only about these
    // codes.
    std::vector<std::string> cachedCodes;
    for (const Step& step : scenario.steps) {
        switch (step.kind) {
            // 1 stands for logged in and 0 for the front down; the separate tests also use -1 as
            // down.
            case Step::kLogin: md.SetLoginState(1); break;
            case Step::kDisconnect: md.SetLoginState(0); break;
            case Step::kRelogin: md.Relogin(); break;
            case Step::kTick:
                // The tick goes straight into the cache, not through the proxy. Whether the proxy
                // later kept or dropped it shows only in later requests and the final cache check.
                cache.Put(MakeTick(step.code, step.price));
                cachedCodes.push_back(step.code);
                break;
            case Step::kRequest: {
                const QuoteSnapshot quote = proxy.RequestPrice(step.key, step.code);
                // A price of 0 demands no snapshot. Any other price demands a snapshot whose last
                // price equals it exactly, which holds because MakeTick stores the float
                // unchanged.
                if (step.price == 0) {
                    EXPECT_FALSE(quote) << "request " << step.key << " " << step.code;
                } else {
                    EXPECT_TRUE(quote) << "request " << step.key << " " << step.code;
                    // EXPECT_TRUE does not stop the test, so this guard keeps a missing snapshot
                    // from being dereferenced.
                    if (quote) {
                        EXPECT_EQ(quote->lastPrice, step.price);
                    }
                }
                break;
            }
            case Step::kRelease: proxy.ReleasePrice(step.key, step.code); break;
        }
    }
    EXPECT_EQ(md.calls(), scenario.mdCalls);
    EXPECT_EQ(HeldSubscribers(), scenario.subscribers);
    std::vector<std::string> cached;
    // A code ticked more than once is listed once. Find ignores letter case, while the list keeps
    // the code as it was ticked.
    for (const std::string& code : cachedCodes) {
        if (cache.Find(code) && std::find(cached.begin(), cached.end(), code) == cached.end()) cached.push_back(code);
    }
    std::sort(cached.begin(), cached.end());
    EXPECT_EQ(cached, scenario.cached);
    EXPECT_EQ(log.Take(), scenario.log);
}

// The generator names each case after its scenario, so the names must stay unique and contain only
// letters and digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Scenarios, QuoteProxyScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

class QuoteProxyTest : public ::testing::Test {
protected:
    ScopedTestFolders folders;
    FakeOrdlink ordlink;
    TOrdlinkClient trade{ordlink.Api()};
    FakeMarketDataClient md;
    QuoteCache cache;
    TCTPProxy proxy{cache};
};

// With no trade client given, RequestPrice still subscribes, but ReleasePrice leaves both the key
// and the subscription in place.
TEST_F(QuoteProxyTest, ReleaseBeforeTheClientsAreSetChangesNothing) {
    proxy.SetClients(&md, nullptr);
    md.SetLoginState(1);
    proxy.RequestPrice("t1", "cu1109");
    proxy.ReleasePrice("t1", "cu1109");
    EXPECT_TRUE(proxy.IsSubscriber("cu1109", "t1"));
    EXPECT_EQ(md.calls(), std::vector<std::string>{"Subscribe(cu1109)"});
}

// No road prices an order from a quote while market data is down: Quote
// and GetPriceWait answer none then, whatever the cache holds.
TEST_F(QuoteProxyTest, QuoteAndGetPriceWaitAnswerNoneWhileMarketDataIsDown) {
    // GetPriceWait waits; with the clock faked, that wait runs on the fake pump instead of in real
    // time.
    testing::ScopedFakeClock fake;
    ScopedFakePump pump(&fake.clock);
    proxy.SetClients(&md, &trade);
    md.SetLoginState(1);
    proxy.RequestPrice("t1", "cu1109");
    cache.Put(MakeTick("cu1109", 3520));
    ASSERT_TRUE(proxy.Quote("CU1109"));
    EXPECT_EQ(proxy.Quote("CU1109")->lastPrice, 3520);
    // Both 0 and -1 count as not logged in.
    for (const int state : {0, -1}) {
        md.SetLoginState(state);
        EXPECT_FALSE(proxy.Quote("cu1109")) << state;
        EXPECT_FALSE(proxy.GetPriceWait("cu1109")) << state;
        // This answers none even though t1 holds cu1109 and the cache has its snapshot.
        EXPECT_FALSE(proxy.RequestPrice("t1", "cu1109")) << state;
    }
    md.SetLoginState(1);
    // Back at login state 1, GetPriceWait finds the held cu1109 snapshot without waiting.
    EXPECT_TRUE(proxy.GetPriceWait("cu1109"));
    EXPECT_FALSE(proxy.Quote("rb2110"));
    // A snapshot nobody holds is stale: Quote drops it as RequestPrice does.
    cache.Put(MakeTick("rb2110", 4100));
    EXPECT_FALSE(proxy.Quote("rb2110"));
    // The Quote call itself removed the snapshot from the cache.
    EXPECT_FALSE(cache.Find("rb2110"));
}

// AddSubscriber folds letter case, so the second call is a duplicate and is ignored; the empty key
// counts as a real key and keeps its arrival order.
TEST_F(QuoteProxyTest, SubscriberListHoldsEachKeyOnceAndGoesWithItsLastKey) {
    proxy.AddSubscriber("cu1109", "t1");
    proxy.AddSubscriber("CU1109", "t1");
    proxy.AddSubscriber("cu1109", "");
    EXPECT_EQ(proxy.Subscribers("cu1109"), (std::vector<std::string>{"t1", ""}));
    EXPECT_TRUE(proxy.IsSubscriber("Cu1109", ""));
    EXPECT_FALSE(proxy.IsSubscriber("cu1109", "100000"));
    proxy.RemoveSubscriber("cu1109", "t1");
    proxy.RemoveSubscriber("cu1109", "");
    // Removing the last key drops the code from SubscribedCodes.
    EXPECT_TRUE(proxy.SubscribedCodes().empty());
    proxy.RemoveSubscriber("cu1109", "t1");  // nothing left: no harm
}

// The handler lives on whichever market-data client was set last: switching clients moves it, and
// destroying the proxy removes it.
TEST_F(QuoteProxyTest, ResubscribeHandlerFollowsTheClientsAndGoesWithTheProxy) {
    FakeMarketDataClient other;
    {
        TCTPProxy local(cache);
        local.SetClients(&md, &trade);
        EXPECT_TRUE(md.HasResubscribeHandler());
        local.SetClients(&other, &trade);
        EXPECT_FALSE(md.HasResubscribeHandler());
        EXPECT_TRUE(other.HasResubscribeHandler());
    }
    // local has gone out of scope here, so its destructor has already run.
    EXPECT_FALSE(other.HasResubscribeHandler());
}

// GetPriceWait: RequestPrice under the empty key, and when that finds
// nothing a 2000 ms wait (on the fake pump) and a look at the cache.
struct WaitCase {
    const char* name;
    bool cachedBefore;   // a quote is there before the call
    bool tickInWait;     // a tick arrives during the wait
    float expected;      // 0: none
    // The durations in ms the pump was asked to wait, in order; empty means GetPriceWait never
    // waited.
    std::vector<int> waits;
};

std::ostream& operator<<(std::ostream& out, const WaitCase& c) { return out << c.name; }

class QuoteProxyWait : public ::testing::TestWithParam<WaitCase> {};

// Each case builds its own clock, pump, clients and proxy, so nothing carries over between cases.
TEST_P(QuoteProxyWait, WaitsOnlyWithoutAQuote) {
    const WaitCase& c = GetParam();
    ScopedTestFolders folders;
    testing::ScopedFakeClock clock;
    ScopedFakePump pump(&clock.clock);
    FakeOrdlink ordlink;
    TOrdlinkClient trade(ordlink.Api());
    FakeMarketDataClient md;
    QuoteCache cache;
    TCTPProxy proxy(cache);
    proxy.SetClients(&md, &trade);
    md.SetLoginState(1);
    // The request under t1 comes first because a snapshot that nobody holds is dropped when it is
    // next asked for.
    if (c.cachedBefore) {
        proxy.RequestPrice("t1", "cu1109");
        cache.Put(MakeTick("cu1109", 3500));
    }
    // Runs the tick inside GetPriceWait's wait, standing in for one that arrives while the caller
    // is blocked.
    if (c.tickInWait) pump.pump.RunInsideNextWait([&] { cache.Put(MakeTick("cu1109", 3521)); });

    const QuoteSnapshot quote = proxy.GetPriceWait("cu1109");

    if (c.expected == 0) {
        EXPECT_FALSE(quote);
    } else {
        ASSERT_TRUE(quote);
        EXPECT_EQ(quote->lastPrice, c.expected);
    }
    // In every case the empty key ends up subscribed with a single Subscribe call. In
    // QuoteAlreadyCached, t1 had already subscribed, so GetPriceWait's request under the empty key
    // adds no second call.
    EXPECT_EQ(pump.pump.waits(), c.waits);
    EXPECT_TRUE(proxy.IsSubscriber("cu1109", ""));
    EXPECT_EQ(md.calls(), std::vector<std::string>{"Subscribe(cu1109)"});
}

// Example: in TickDuringTheWait, nothing is cached at the call. The pump waits 2000 ms, the tick
// at 3521 lands during that wait, and the look at the cache afterwards returns 3521.
const WaitCase kWaitCases[] = {
    {"NoTickDuringTheWait", false, false, 0, {2000}},
    {"TickDuringTheWait", false, true, 3521, {2000}},
    {"QuoteAlreadyCached", true, false, 3500, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuoteProxyWait, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Five puts leave a count of 2. CU1109 replaces cu1109 because case is folded, rb2110 is added,
// and the empty code and the null snapshot are not stored.
TEST(QuoteCacheTest, NewestSnapshotPerContractIgnoringCase) {
    QuoteCache cache;
    cache.Put(MakeTick("cu1109", 3500));
    cache.Put(MakeTick("CU1109", 3510));
    cache.Put(MakeTick("rb2110", 4100));
    cache.Put(MakeTick("", 1));
    cache.Put(nullptr);
    EXPECT_EQ(cache.Count(), 2u);
    ASSERT_TRUE(cache.Find("Cu1109"));
    EXPECT_EQ(cache.Find("Cu1109")->lastPrice, 3510);
    cache.Remove("RB2110");
    EXPECT_FALSE(cache.Find("rb2110"));
    cache.Remove("rb2110");  // gone already: nothing
    EXPECT_EQ(cache.Count(), 1u);
}

// A reader's snapshot survives both replacement and removal. A use_count of 1 shows the cache
// released its own reference on Remove.
TEST(QuoteCacheTest, SnapshotStaysReadableAfterItIsReplacedOrRemoved) {
    QuoteCache cache;
    cache.Put(MakeTick("cu1109", 3500));
    const QuoteSnapshot held = cache.Find("cu1109");
    cache.Put(MakeTick("cu1109", 3510));
    EXPECT_EQ(held->lastPrice, 3500);
    EXPECT_EQ(held->instrumentId, "cu1109");
    cache.Remove("cu1109");
    EXPECT_EQ(held->lastPrice, 3500);
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace lingchuan
