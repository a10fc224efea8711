// CMdSpi hands every market-data callback to the host's handler.
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gateway/spi_forwarding.h"
#include "gateway/testing/handler_recorder.h"
#include "platform/quolink/tests/quolink_fixture.h"
#include "quolink/quolink.h"

namespace lingchuan::quolink::testing {
namespace {

using gateway::testing::HandlerCall;
using gateway::testing::Recorder;
using gateway::testing::TakeHandlerCalls;
using gateway::testing::Word;

// Each callback gets its own empty tag type, so every Recorder instantiation has a separate static
// Handle, and the tag's name is the name its recorded call carries.
#define QUOLINK_TEST_TAG(Name, Shape, Field)       \
    struct Name##Tag {                             \
        static constexpr const char *name = #Name; \
    };
QUOLINK_CALLBACKS(QUOLINK_TEST_TAG)
#undef QUOLINK_TEST_TAG

#define RECORDER(Name) &Recorder<Name##Tag, Quolink##Name##Handler>::Handle

// Every entry has the argument list of the CTP callback it names.
#define QUOLINK_TEST_SIGNATURE(Name, Shape, Field)                                                                \
    static_assert(                                                                                               \
        std::is_same_v<decltype(&CThostFtdcMdSpi::Name), void(CThostFtdcMdSpi::*) LC_SPI_PARAMS_##Shape(Field)>, \
        #Name);
QUOLINK_CALLBACKS(QUOLINK_TEST_SIGNATURE)
#undef QUOLINK_TEST_SIGNATURE

void RegisterRecorderEverywhere() {
// Installs a recorder in every slot, each one tagged with the name of its own callback.
#define QUOLINK_TEST_REGISTER(Name, Shape, Field) Callback##Name(RECORDER(Name));
    QUOLINK_CALLBACKS(QUOLINK_TEST_REGISTER)
#undef QUOLINK_TEST_REGISTER
}

class MdForwardingTest : public QuolinkTest {
protected:
    // Discards calls that earlier tests recorded, then starts an API so the fake holds the CMdSpi
    // that DllInit registered; the assertion ends the test if no spi was registered.
    void SetUp() override {
        TakeHandlerCalls();
        DllInit();
        ASSERT_NE(LatestApi().Spi(), nullptr);
    }
    // Discards this test's recorded calls so that none leaks into the next test.
    void TearDown() override { TakeHandlerCalls(); }

    CThostFtdcMdSpi &Spi() { return *LatestApi().Spi(); }
};

// Zeroed structures used only for their addresses, which make the pointer arguments recognisable
// in the recorded calls.
CThostFtdcRspInfoField info{};
CThostFtdcRspUserLoginField login{};
CThostFtdcUserLogoutField logout{};
CThostFtdcSpecificInstrumentField instrument{};
CThostFtdcDepthMarketDataField depth{};

struct ForwardCase {
    std::function<void(CThostFtdcMdSpi &)> fire;
    HandlerCall expected;
};

// One case per callback: how to fire it on the spi, and the single call its handler must record.
// Bool flags are expected as 1 or 0, and null pointers as 0. The integers differ from case to
// case, so an argument passed into the wrong position shows up.
const std::vector<ForwardCase> &ForwardCases() {
    static const std::vector<ForwardCase> cases = {
        {[](auto &spi) { spi.OnFrontConnected(); }, {"OnFrontConnected", {}}},
        {[](auto &spi) { spi.OnFrontDisconnected(0x2001); }, {"OnFrontDisconnected", {0x2001}}},
        {[](auto &spi) { spi.OnHeartBeatWarning(90); }, {"OnHeartBeatWarning", {90}}},
        {[](auto &spi) { spi.OnRspUserLogin(&login, &info, 1, true); },
         {"OnRspUserLogin", {Word(&login), Word(&info), 1, 1}}},
        {[](auto &spi) { spi.OnRspUserLogout(&logout, nullptr, 2, false); },
         {"OnRspUserLogout", {Word(&logout), 0, 2, 0}}},
        {[](auto &spi) { spi.OnRspError(&info, -4, true); }, {"OnRspError", {Word(&info), -4, 1}}},
        {[](auto &spi) { spi.OnRspSubMarketData(&instrument, &info, 0, false); },
         {"OnRspSubMarketData", {Word(&instrument), Word(&info), 0, 0}}},
        {[](auto &spi) { spi.OnRspUnSubMarketData(nullptr, &info, 0, true); },
         {"OnRspUnSubMarketData", {0, Word(&info), 0, 1}}},
        {[](auto &spi) { spi.OnRtnDepthMarketData(&depth); }, {"OnRtnDepthMarketData", {Word(&depth)}}},
    };
    return cases;
}

TEST_F(MdForwardingTest, EachCallbackReachesItsOwnHandlerWithItsArguments) {
    RegisterRecorderEverywhere();
    // Each case must yield exactly one call, so a forwarder that reaches the wrong slot, or calls
    // twice, fails here.
    for (const ForwardCase &forward : ForwardCases()) {
        SCOPED_TRACE(forward.expected.name);
        forward.fire(Spi());
        EXPECT_THAT(TakeHandlerCalls(), ::testing::ElementsAre(forward.expected));
    }
}

TEST_F(MdForwardingTest, EmptySlotsDropTheCallback) {
    // Setting and then clearing this slot shows that nullptr empties a slot that held a handler;
    // the fixture leaves every other slot empty.
    CallbackOnRtnDepthMarketData(RECORDER(OnRtnDepthMarketData));
    CallbackOnRtnDepthMarketData(nullptr);
    for (const ForwardCase &forward : ForwardCases()) {
        forward.fire(Spi());
    }
    EXPECT_TRUE(TakeHandlerCalls().empty());
}

struct FirstTag {
    static constexpr const char *name = "first";
};
struct SecondTag {
    static constexpr const char *name = "second";
};

// Two recorders of the same handler type with different tags show which handler took each tick,
// and in what order.
TEST_F(MdForwardingTest, ReplacedHandlerTakesTheNextTick) {
    CallbackOnRtnDepthMarketData(&Recorder<FirstTag, QuolinkOnRtnDepthMarketDataHandler>::Handle);
    Spi().OnRtnDepthMarketData(&depth);
    CallbackOnRtnDepthMarketData(&Recorder<SecondTag, QuolinkOnRtnDepthMarketDataHandler>::Handle);
    Spi().OnRtnDepthMarketData(&depth);

    EXPECT_THAT(TakeHandlerCalls(), ::testing::ElementsAre(HandlerCall{"first", {Word(&depth)}},
                                                           HandlerCall{"second", {Word(&depth)}}));
}

void ThrowOnTick(CThostFtdcDepthMarketDataField *) { throw std::runtime_error("host fault"); }

// The exception must not escape OnRtnDepthMarketData, and the spi must stay usable afterwards: a
// later callback still reaches its handler.
TEST_F(MdForwardingTest, WhatAHandlerThrowsStaysInTheForwarder) {
    CallbackOnRtnDepthMarketData(&ThrowOnTick);
    CallbackOnFrontDisconnected(RECORDER(OnFrontDisconnected));
    EXPECT_NO_THROW(Spi().OnRtnDepthMarketData(&depth));
    Spi().OnFrontDisconnected(0x1001);
    EXPECT_THAT(TakeHandlerCalls(), ::testing::ElementsAre(HandlerCall{"OnFrontDisconnected", {0x1001}}));
}

}  // namespace
}  // namespace lingchuan::quolink::testing
