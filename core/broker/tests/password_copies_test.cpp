// The broker password lies in memory only where it must: the client's login
// data and the login request. An order or a query copies the codes alone, so
// while the gateway holds one, no frame of its callers holds the password.
#include <gtest/gtest.h>

#include <memory>
#include <pthread.h>
#include <string>
#include <unistd.h>

#include "core/broker/ordlink_client.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/test_folders.h"

namespace lingchuan {
namespace {

using testing::FakeOrdlink;
using testing::ScopedTestFolders;

std::string g_secret;
bool g_seen = false;

// Whether the secret lies anywhere in the stack of the calling thread from
// this frame up to its top: the frames of every caller. Reads other frames'
// padding on purpose, so the address checks are off here.
__attribute__((noinline, no_sanitize("address"))) bool SecretOnCallersStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
    void* low = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    volatile char here = 0;
    const volatile char* from = &here;
    const volatile char* top = static_cast<const char*>(low) + size;
    const size_t n = g_secret.size();
    for (const volatile char* p = from; p + n <= top; ++p) {
        size_t i = 0;
        while (i < n && p[i] == g_secret[i]) ++i;
        if (i == n) return true;
    }
    return false;
}

int SeeLogin(CThostFtdcReqUserLoginField*, int) { return g_seen = SecretOnCallersStack(), 0; }
int SeeOrder(CThostFtdcInputOrderField*, int) { return g_seen = SecretOnCallersStack(), 0; }
int SeeAccountQuery(CThostFtdcQryTradingAccountField*, int) { return g_seen = SecretOnCallersStack(), 0; }
int SeePositionQuery(CThostFtdcQryInvestorPositionField*, int) { return g_seen = SecretOnCallersStack(), 0; }

TEST(PasswordCopiesTest, OrdersAndQueriesCarryTheCodesWithoutThePassword) {
    ScopedTestFolders folders;
    FakeOrdlink fake;
    OrdlinkApi api = fake.Api();
    api.ReqUserLogin = &SeeLogin;
    api.ReqOrderInsert = &SeeOrder;
    api.ReqQryTradingAccount = &SeeAccountQuery;
    api.ReqQryInvestorPosition = &SeePositionQuery;
    // On the heap and long enough to stay there: the test's own frame holds
    // no copy.
    g_secret = "Pw-" + std::to_string(::getpid()) + "-kZ8q!vT3";
    auto client = std::make_unique<TOrdlinkClient>(api);
    client->SetLogin("9999", "00012345", g_secret);

    const struct {
        const char* request;
        int (*send)(TOrdlinkClient&);
    } requests[] = {
        {"order", [](TOrdlinkClient& c) { return c.PlaceOrder("cu1109", 1, 60000, kDirectionBuy); }},
        {"account query", [](TOrdlinkClient& c) { return c.QueryAccount(); }},
        {"position query", [](TOrdlinkClient& c) { return c.QueryPositions(); }},
    };
    for (const auto& r : requests) {
        g_seen = true;
        EXPECT_EQ(r.send(*client), 0) << r.request;
        EXPECT_FALSE(g_seen) << r.request << ": a caller's frame holds the password";
    }
    // The login request must hold it: the same look finds it there, so the
    // look can see the frames at all.
    g_seen = false;
    client->Login();
    if (!g_seen) GTEST_SKIP() << "this build keeps locals off the thread's stack";
}

}  // namespace
}  // namespace lingchuan
