// DllInit, DllRelease, Join, RegisterFront and the topic modes, against a
// fake trader API installed through the API-factory seam.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gateway/ordlink.h"
#include "gateway/ordlink_testing.h"
#include "gateway/tests/ordlink_fixture.h"

namespace lingchuan::ordlink::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(OrdlinkTest, DllInitSetsUpTheNewApiInOrderAndStartsIt) {
    SubscribePublicTopic(2);
    SubscribePrivateTopic(1);
    RegisterFront("tcp://127.0.0.1:41205");

    EXPECT_EQ(DllInit(), 1);

    EXPECT_THAT(journal_.Entries(),
                ElementsAre("create api1", "api1 RegisterSpi", "api1 SubscribePublicTopic 2",
                            "api1 SubscribePrivateTopic 1", "api1 RegisterFront tcp://127.0.0.1:41205", "api1 Init"));
    EXPECT_THAT(flowPaths_, ElementsAre(""));
}

// Run in a fresh process: nothing recorded yet, as when a host has just loaded ordlink.
class FreshOrdlinkTest : public OrdlinkTest {
protected:
    [[noreturn]] void ExitWithStateAtLoad() {
        CThostFtdcReqUserLoginField login{};
        CThostFtdcInputOrderField order{};
        const bool noApi =
            ReqUserLogin(&login, 1) == -1 && ReqOrderInsert(&order, 5) == -1 && Join() == 1 && DllRelease() == 1;
        RegisterFront("tcp://127.0.0.1:41205");
        DllInit();
        const bool restartTopics =
            journal_.Entries() == std::vector<std::string>{"create api1", "api1 RegisterSpi",
                                                           "api1 SubscribePublicTopic 0",
                                                           "api1 SubscribePrivateTopic 0",
                                                           "api1 RegisterFront tcp://127.0.0.1:41205", "api1 Init"};
        DllRelease();
        std::_Exit(noApi && restartTopics ? 0 : 1);
    }
};

TEST_F(FreshOrdlinkTest, AtLoadThereIsNoApiAndTopicsAreSubscribedInRestartMode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithStateAtLoad(), ::testing::ExitedWithCode(0), "");
}

TEST_F(OrdlinkTest, RegisterFrontCopiesTheAddress) {
    char address[] = "tcp://127.0.0.1:41205";
    RegisterFront(address);
    std::strcpy(address, "tcp://10.0.0.9:9");

    DllInit();

    EXPECT_THAT(journal_.Entries(), ::testing::Contains("api1 RegisterFront tcp://127.0.0.1:41205"));
}

TEST_F(OrdlinkTest, RegisterFrontAndTopicsTakeEffectAtTheNextDllInitOnly) {
    RegisterFront("tcp://127.0.0.1:1001");
    DllInit();
    RegisterFront("tcp://127.0.0.1:1002");
    SubscribePublicTopic(2);
    SubscribePrivateTopic(2);
    const std::size_t afterFirst = journal_.Entries().size();
    EXPECT_EQ(afterFirst, 6u);  // the running API object was told nothing more

    DllInit();

    const std::vector<std::string> entries = journal_.Entries();
    EXPECT_THAT(std::vector<std::string>(entries.begin() + afterFirst, entries.end()),
                ElementsAre("api1 Release", "create api2", "api2 RegisterSpi", "api2 SubscribePublicTopic 2",
                            "api2 SubscribePrivateTopic 2", "api2 RegisterFront tcp://127.0.0.1:1002", "api2 Init"));
}

TEST_F(OrdlinkTest, SecondDllInitReleasesTheFirstApiBeforeMakingTheNext) {
    DllInit();
    CThostFtdcTraderSpi *firstSpi = Api(0).Spi();
    DllInit();

    EXPECT_THAT(journal_.Entries(), ElementsAre("create api1", "api1 RegisterSpi", "api1 SubscribePublicTopic 0",
                                                "api1 SubscribePrivateTopic 0", "api1 Init", "api1 Release",
                                                "create api2", "api2 RegisterSpi", "api2 SubscribePublicTopic 0",
                                                "api2 SubscribePrivateTopic 0", "api2 Init"));
    EXPECT_NE(Api(1).Spi(), nullptr);
    EXPECT_NE(firstSpi, nullptr);

    // Requests go to the newest object only.
    CThostFtdcQryOrderField query{};
    Api(1).SetResult(4);
    EXPECT_EQ(ReqQryOrder(&query, 3), 4);
    EXPECT_FALSE(Api(0).LastRequest());
}

TEST_F(OrdlinkTest, DllInitWithoutAnyFrontRegistersNone) {
    DllInit();
    EXPECT_THAT(journal_.Entries(), ::testing::Not(::testing::Contains(::testing::HasSubstr("RegisterFront"))));
}

TEST_F(OrdlinkTest, AfterDllReleaseRequestsReturnMinusOneAndReleaseAndJoinDoNothing) {
    DllInit();
    EXPECT_EQ(DllRelease(), 1);
    EXPECT_EQ(DllRelease(), 1);
    EXPECT_EQ(Join(), 1);

    CThostFtdcReqUserLoginField login{};
    CThostFtdcQryTradingAccountField account{};
    EXPECT_EQ(ReqUserLogin(&login, 1), -1);
    EXPECT_EQ(ReqQryTradingAccount(&account, 7), -1);
    EXPECT_FALSE(Api(0).LastRequest());
    EXPECT_THAT(journal_.Entries(), ::testing::Contains("api1 Release"));
    EXPECT_EQ(journal_.Entries().back(), "api1 Release");  // released once, no Join reached it
}

// Join waits for the release of the API object running at the call; the
// API's own join is not used (a release from another thread frees it).
TEST_F(OrdlinkTest, JoinWaitsUntilTheRunningApiIsReleasedAndReturnsOne) {
    DllInit();
    auto joined = std::async(std::launch::async, [] { return Join(); });
    while (WaitingJoinsForTesting() == 0) std::this_thread::yield();
    EXPECT_EQ(joined.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    DllInit();  // a new start releases the object the join waits for
    EXPECT_EQ(joined.get(), 1);
    EXPECT_THAT(journal_.Entries(), ::testing::Not(::testing::Contains("api1 Join")));

    joined = std::async(std::launch::async, [] { return Join(); });
    while (WaitingJoinsForTesting() == 0) std::this_thread::yield();
    EXPECT_EQ(DllRelease(), 1);
    EXPECT_EQ(joined.get(), 1);
    EXPECT_EQ(WaitingJoinsForTesting(), 0);
}

// A handler runs on the API's thread, which cannot wait for its own end.
std::promise<int> joinedInHandler;
void JoinFromHandler() { joinedInHandler.set_value(Join()); }

TEST_F(OrdlinkTest, JoinFromAHandlerReturnsAtOnce) {
    joinedInHandler = {};
    CallbackOnFrontConnected(&JoinFromHandler);
    prepareApi_ = [](RecordingTraderApi &api) {
        api.OnStart([](CThostFtdcTraderSpi *spi) { spi->OnFrontConnected(); });
    };
    auto joined = joinedInHandler.get_future();
    DllInit();
    if (joined.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        std::fprintf(stderr, "Join blocked the handler that called it\n");
        std::abort();  // the release at the end would wait for that handler for ever
    }
    EXPECT_EQ(joined.get(), 1);
    EXPECT_EQ(WaitingJoinsForTesting(), 0);
}

TEST_F(OrdlinkTest, NoApiObjectFromTheFactoryLeavesRequestsAtMinusOne) {
    ctp::ScopedTraderApiFactory none([](const char *) -> CThostFtdcTraderApi * { return nullptr; });
    EXPECT_EQ(DllInit(), 1);
    CThostFtdcReqUserLoginField login{};
    EXPECT_EQ(ReqUserLogin(&login, 1), -1);
}

// Hosts log in from their front-connected handler, on the API's thread, and the
// API may call it before DllInit has returned: the request must reach the new
// API object, not find none.
std::promise<int> loginResult;
void LogInFromHandler() {
    static CThostFtdcReqUserLoginField login{};
    loginResult.set_value(ReqUserLogin(&login, 1));
}

TEST_F(OrdlinkTest, RequestFromTheApiThreadDuringStartReachesTheNewApi) {
    loginResult = {};
    CallbackOnFrontConnected(&LogInFromHandler);
    prepareApi_ = [](RecordingTraderApi &api) {
        api.OnStart([](CThostFtdcTraderSpi *spi) { spi->OnFrontConnected(); });
    };

    DllInit();

    EXPECT_EQ(loginResult.get_future().get(), 0);
    ASSERT_TRUE(Api(0).LastRequest());
    EXPECT_EQ(Api(0).LastRequest()->name, "ReqUserLogin");
}

// A host's handler that calls a life-cycle function while a DllRelease on
// another thread waits for the API's thread (this one): the call returns at
// once, so the release ends; waiting would hold both threads for ever.
const gateway::testing::CallJournal* releaseJournal = nullptr;
std::promise<void> lifeCycleFromHandler;
void LifeCycleCallsFromHandler() {
    const auto releasing = [] {
        const auto entries = releaseJournal->Entries();
        return std::find(entries.begin(), entries.end(), "api1 Release") != entries.end();
    };
    while (!releasing()) std::this_thread::yield();
    RegisterFront("tcp://127.0.0.1:41209");
    DllRelease();
    lifeCycleFromHandler.set_value();
}

TEST_F(OrdlinkTest, LifeCycleCallsFromAHandlerDuringAReleaseReturnAtOnce) {
    releaseJournal = &journal_;
    lifeCycleFromHandler = {};
    CallbackOnFrontConnected(&LifeCycleCallsFromHandler);
    prepareApi_ = [](RecordingTraderApi &api) {
        api.OnStart([](CThostFtdcTraderSpi *spi) { spi->OnFrontConnected(); });
    };
    RegisterFront("tcp://127.0.0.1:41205");
    DllInit();
    prepareApi_ = nullptr;  // the next API starts without the handler's calls
    auto released = std::async(std::launch::async, [] { return DllRelease(); });
    if (released.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        std::fprintf(stderr, "DllRelease and a handler's life-cycle call wait for each other\n");
        std::abort();
    }
    EXPECT_EQ(released.get(), 1);
    lifeCycleFromHandler.get_future().get();
    // The front the handler gave was not taken: the release had the session.
    DllInit();
    EXPECT_EQ(journal_.Entries().back(), "api2 Init");
    const auto entries = journal_.Entries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "api2 RegisterFront tcp://127.0.0.1:41205"), entries.end());
    releaseJournal = nullptr;
}

}  // namespace
}  // namespace lingchuan::ordlink::testing
