// The test seam: an installed factory decides what the static creators return.
#include <string>

#include <gtest/gtest.h>

#include "ThostFtdcMdApi.h"
#include "ThostFtdcTraderApi.h"
#include "platform/ctp/ctp_api_factory.h"
#include "platform/ctp/testing/md_api_stub.h"
#include "platform/ctp/testing/trader_api_stub.h"

namespace lingchuan::ctp {
namespace {

// seenPath starts as a marker, so equality with the expected text proves the factory assigned it.
// A creator call without a flow path reaches the factory as a zero-length text.
TEST(ApiFactory, InstalledTraderFactoryIsUsedAndRestored) {
    TraderApiStub fake;
    std::string seenPath = "unset";
    {
        ScopedTraderApiFactory scoped([&](const char *flowPath) -> CThostFtdcTraderApi * {
            seenPath = flowPath;
            return &fake;
        });
        EXPECT_EQ(CThostFtdcTraderApi::CreateFtdcTraderApi(), &fake);
        EXPECT_EQ(seenPath, "");
        EXPECT_EQ(CThostFtdcTraderApi::CreateFtdcTraderApi("flow/"), &fake);
        EXPECT_EQ(seenPath, "flow/");
    }
    // Once the scope ends, no trader factory is installed any longer.
    EXPECT_FALSE(GetTraderApiFactory());
}

TEST(ApiFactory, InstalledMdFactoryIsUsedAndRestored) {
    MdApiStub fake;
    bool seenUdp = false;
    {
        // The third flag is ignored; only the udp flag, passed as true, is checked.
        ScopedMdApiFactory scoped([&](const char *, bool udp, bool) -> CThostFtdcMdApi * {
            seenUdp = udp;
            return &fake;
        });
        EXPECT_EQ(CThostFtdcMdApi::CreateFtdcMdApi("", true), &fake);
        EXPECT_TRUE(seenUdp);
    }
    EXPECT_FALSE(GetMdApiFactory());
}

// Each scope restores the factory that was active before it, not an empty slot, so after the inner
// scope ends the outer fake is returned again.
TEST(ApiFactory, NestedScopesRestoreInOrder) {
    TraderApiStub outerFake, innerFake;
    ScopedTraderApiFactory outer([&](const char *) -> CThostFtdcTraderApi * { return &outerFake; });
    {
        ScopedTraderApiFactory inner([&](const char *) -> CThostFtdcTraderApi * { return &innerFake; });
        EXPECT_EQ(CThostFtdcTraderApi::CreateFtdcTraderApi(), &innerFake);
    }
    EXPECT_EQ(CThostFtdcTraderApi::CreateFtdcTraderApi(), &outerFake);
}

}  // namespace
}  // namespace lingchuan::ctp
