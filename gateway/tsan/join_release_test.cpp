// Join and DllRelease from two threads over the real CTP API stand-in (its
// own thread, connecting and reconnecting): a DllRelease must end a running
// Join, never wait for it. Built and run by the ThreadSanitizer build too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "gateway/ordlink.h"
#include "gateway/ordlink_testing.h"

namespace lingchuan::ordlink {
namespace {

// Gives up the process when `done` is not ready in time: a deadlocked
// release cannot be taken back, and the test must fail rather than hang.
template <class T>
T WithinOrAbort(std::future<T>& done, const char* what) {
    if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not return: deadlock\n", what);
        std::abort();
    }
    return done.get();
}

TEST(JoinReleaseTest, DllReleaseFromAnotherThreadEndsARunningJoin) {
    // Nobody listens there: the API's thread keeps connecting until released.
    RegisterFront("tcp://127.0.0.1:1");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(DllInit(), 1);
        auto joined = std::async(std::launch::async, [] { return Join(); });
        while (WaitingJoinsForTesting() == 0) std::this_thread::yield();

        auto released = std::async(std::launch::async, [] { return DllRelease(); });
        EXPECT_EQ(WithinOrAbort(released, "DllRelease"), 1);
        EXPECT_EQ(WithinOrAbort(joined, "Join"), 1);
    }
    // Released: a further Join has nothing to wait for.
    auto joined = std::async(std::launch::async, [] { return Join(); });
    EXPECT_EQ(WithinOrAbort(joined, "Join without an API"), 1);
    RegisterFront(nullptr);
}

TEST(JoinReleaseTest, SeveralJoinsEndWithOneRelease) {
    RegisterFront("tcp://127.0.0.1:1");
    ASSERT_EQ(DllInit(), 1);
    std::future<int> joins[3];
    for (auto& join : joins) join = std::async(std::launch::async, [] { return Join(); });
    while (WaitingJoinsForTesting() < 3) std::this_thread::yield();
    auto released = std::async(std::launch::async, [] { return DllRelease(); });
    EXPECT_EQ(WithinOrAbort(released, "DllRelease"), 1);
    for (auto& join : joins) EXPECT_EQ(WithinOrAbort(join, "Join"), 1);
    RegisterFront(nullptr);
}

}  // namespace
}  // namespace lingchuan::ordlink
