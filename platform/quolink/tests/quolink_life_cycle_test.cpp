// DllInit, DllRelease, RegisterFront and the three requests of quolink,
// against a fake market-data API installed through the API-factory seam.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/quolink/tests/quolink_fixture.h"
#include "quolink/quolink.h"

namespace lingchuan::quolink::testing {
namespace {

using ::testing::ElementsAre;

// The journal shows the order that DllInit drives: create with an empty flow path and neither UDP
// nor multicast, register the spi, register the stored front, then Init.
TEST_F(QuolinkTest, DllInitSetsUpTheNewApiInOrderAndStartsIt) {
    RegisterFront("tcp://127.0.0.1:41213");
    EXPECT_EQ(DllInit(), 1);
    EXPECT_THAT(journal_.Entries(), ElementsAre("create api1 flow ''", "api1 RegisterSpi",
                                                "api1 RegisterFront tcp://127.0.0.1:41213", "api1 Init"));
}

// The caller's buffer is overwritten after RegisterFront, which shows the library keeps its own
// copy. The second RegisterFront does not reach api1. The next DllInit releases api1 before it
// creates api2 with the new front.
TEST_F(QuolinkTest, RegisterFrontIsCopiedAndTakesEffectAtTheNextDllInitOnly) {
    char address[] = "tcp://127.0.0.1:1001";
    RegisterFront(address);
    std::strcpy(address, "tcp://10.0.0.9:9999");
    DllInit();
    RegisterFront("tcp://127.0.0.1:1002");
    EXPECT_EQ(journal_.Entries().back(), "api1 Init");

    DllInit();

    EXPECT_THAT(journal_.Entries(),
                ElementsAre("create api1 flow ''", "api1 RegisterSpi", "api1 RegisterFront tcp://127.0.0.1:1001",
                            "api1 Init", "api1 Release", "create api2 flow ''", "api2 RegisterSpi",
                            "api2 RegisterFront tcp://127.0.0.1:1002", "api2 Init"));
}

// A request, the pointer it must hand to the API, and a call that takes the request id or the code
// count.
struct RequestCase {
    std::string name;
    const void *argument;
    std::function<int(int number)> send;
};

CThostFtdcReqUserLoginField login{};
char code[] = "rb2410";
char *codes[] = {code, nullptr};

const RequestCase requestCases[] = {
    {"ReqUserLogin", &login, [](int id) { return ReqUserLogin(&login, id); }},
    {"SubscribeMarketData", codes, [](int count) { return SubscribeMarketData(codes, count); }},
    {"UnSubscribeMarketData", codes, [](int count) { return UnSubscribeMarketData(codes, count); }},
};

TEST_F(QuolinkTest, EveryRequestPassesItsArgumentsAndResultThrough) {
    DllInit();
    int number = 1;
    for (const RequestCase &request : requestCases) {
        // The results include 0, negatives and a positive value, so the export must return
        // whatever the API answered. Each call uses a new number, so LastRequest cannot match a
        // stale request.
        for (int result : {0, -1, -2, -3, 5}) {
            SCOPED_TRACE(request.name + " answered " + std::to_string(result));
            LatestApi().SetResult(result);
            EXPECT_EQ(request.send(number), result);
            EXPECT_EQ(LatestApi().LastRequest(), (SeenRequest{request.name, request.argument, number}));
            ++number;
        }
    }
}

// A second DllRelease still returns 1 and adds no journal entry. Requests made after the release
// never reach api1.
TEST_F(QuolinkTest, AfterDllReleaseRequestsReturnMinusOne) {
    DllInit();
    EXPECT_EQ(DllRelease(), 1);
    EXPECT_EQ(DllRelease(), 1);
    for (const RequestCase &request : requestCases) {
        SCOPED_TRACE(request.name);
        EXPECT_EQ(request.send(1), -1);
    }
    EXPECT_FALSE(Api(0).LastRequest());
    EXPECT_EQ(journal_.Entries().back(), "api1 Release");
}

class FreshQuolinkTest : public QuolinkTest {
protected:
    // Runs in the death-test child. _Exit skips destructors, so the fixture's teardown cannot
    // change the state being checked. The exit code reports whether there was no API object and
    // none was created.
    [[noreturn]] void ExitWithStateAtLoad() {
        bool noApi = DllRelease() == 1;
        for (const RequestCase &request : requestCases) {
            noApi = noApi && request.send(1) == -1;
        }
        std::_Exit(noApi && apis_.empty() ? 0 : 1);
    }
};

TEST_F(FreshQuolinkTest, AtLoadThereIsNoApiObject) {
    // The threadsafe style re-runs the test binary for the child, so the child sees the library as
    // it is at load, not as earlier tests left it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithStateAtLoad(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lingchuan::quolink::testing
