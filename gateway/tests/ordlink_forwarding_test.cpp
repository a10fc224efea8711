// CTraderSpi hands 14 callbacks to the host's handlers and drops the rest.
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gateway/ordlink.h"
#include "gateway/spi_forwarding.h"
#include "gateway/testing/handler_recorder.h"
#include "gateway/tests/ordlink_fixture.h"

namespace lingchuan::ordlink::testing {
namespace {

using gateway::testing::HandlerCall;
using gateway::testing::Recorder;
using gateway::testing::TakeHandlerCalls;
using gateway::testing::Word;

// One tag type per list entry. It gives each handler slot its own Recorder instantiation, and so
// its own function, and it names the recorded call.
#define ORDLINK_TEST_TAG(Name, Shape, Field, Forwarded) \
    struct Name##Tag {                                  \
        static constexpr const char *name = #Name;      \
    };
ORDLINK_CALLBACKS(ORDLINK_TEST_TAG)
#undef ORDLINK_TEST_TAG

#define RECORDER(Name) &Recorder<Name##Tag, Ordlink##Name##Handler>::Handle

void RegisterRecorderEverywhere() {
// Puts a recorder in every handler slot of the list, forwarded or not, so any handler the spi
// calls shows up in TakeHandlerCalls.
#define ORDLINK_TEST_REGISTER(Name, Shape, Field, Forwarded) Callback##Name(RECORDER(Name));
    ORDLINK_CALLBACKS(ORDLINK_TEST_REGISTER)
#undef ORDLINK_TEST_REGISTER
}

// The one setter whose name is not that of its callback: within this file the
// list's name stands for the spi's method where the name is used as it is.
#define OnOnRspFromBankToFutureByFuture OnRspFromBankToFutureByFuture

// Every entry of the list has the argument list of the CTP callback it names,
// so the handler types that hosts are given are those of the API.
#define ORDLINK_TEST_SIGNATURE(Name, Shape, Field, Forwarded)                                    \
    static_assert(std::is_same_v<decltype(&CThostFtdcTraderSpi::Name),                           \
                                 void(CThostFtdcTraderSpi::*) LC_SPI_PARAMS_##Shape(Field)>, \
                  #Name);
// A mismatch stops the build. Name is expanded in the decltype, so the OnOn entry checks the spi's
// OnRspFromBankToFutureByFuture, while the message keeps the list's spelling.
ORDLINK_CALLBACKS(ORDLINK_TEST_SIGNATURE)
#undef ORDLINK_TEST_SIGNATURE

#define FIRE_ARGS_NONE ()
#define FIRE_ARGS_INT (1)
#define FIRE_ARGS_RSP (nullptr, nullptr, 1, true)
#define FIRE_ARGS_RSP_INFO (nullptr, 1, true)
#define FIRE_ARGS_RTN (nullptr)
#define FIRE_ARGS_ERR_RTN (nullptr, nullptr)

void FireEveryCallback(CThostFtdcTraderSpi &spi) {
// Calls each spi method of the list in list order, with arguments chosen by its shape: null
// pointers, 1 for ints and request ids, true for the last flag.
#define ORDLINK_TEST_FIRE(Name, Shape, Field, Forwarded) spi.Name FIRE_ARGS_##Shape;
    ORDLINK_CALLBACKS(ORDLINK_TEST_FIRE)
#undef ORDLINK_TEST_FIRE
}

#undef OnOnRspFromBankToFutureByFuture

class ForwardingTest : public OrdlinkTest {
protected:
    // Drains whatever earlier tests left in the shared record, then creates the fake API whose
    // registered spi the tests drive.
    void SetUp() override {
        TakeHandlerCalls();
        DllInit();
        ASSERT_NE(LatestApi().Spi(), nullptr);
    }
    // Leaves the shared record empty for the next test.
    void TearDown() override { TakeHandlerCalls(); }

    // Always the newest fake's spi, so after another DllInit it is the new one.
    CThostFtdcTraderSpi &Spi() { return *LatestApi().Spi(); }
};

// Records the callbacks' own arguments stand for.
CThostFtdcRspInfoField info{};
// Only the addresses of these records matter: each case checks that the handler receives the very
// same pointer.
CThostFtdcRspAuthenticateField authenticate{};
CThostFtdcRspUserLoginField login{};
CThostFtdcInputOrderField inputOrder{};
CThostFtdcInputOrderActionField inputAction{};
CThostFtdcSettlementInfoConfirmField confirm{};
CThostFtdcInvestorPositionField position{};
CThostFtdcTradingAccountField account{};
CThostFtdcInstrumentField instrument{};
CThostFtdcOrderField orderRecord{};

// How one callback is fired, and the single handler call it must produce.
struct ForwardCase {
    std::function<void(CThostFtdcTraderSpi &)> fire;
    HandlerCall expected;
};

// Expected arguments are words: a pointer becomes its address, null becomes 0, and the bool last
// flag becomes 1 or 0. For example, OnRspUserLogin(&login, nullptr, 1, false) must arrive as
// {Word(&login), 0, 1, 0}.
const std::vector<ForwardCase> &ForwardCases() {
    static const std::vector<ForwardCase> cases = {
        {[](auto &spi) { spi.OnFrontConnected(); }, {"OnFrontConnected", {}}},
        {[](auto &spi) { spi.OnFrontDisconnected(0x1001); }, {"OnFrontDisconnected", {0x1001}}},
        {[](auto &spi) { spi.OnHeartBeatWarning(30); }, {"OnHeartBeatWarning", {30}}},
        {[](auto &spi) { spi.OnRspAuthenticate(&authenticate, &info, 2, true); },
         {"OnRspAuthenticate", {Word(&authenticate), Word(&info), 2, 1}}},
        {[](auto &spi) { spi.OnRspUserLogin(&login, nullptr, 1, false); },
         {"OnRspUserLogin", {Word(&login), 0, 1, 0}}},
        {[](auto &spi) { spi.OnRspOrderInsert(&inputOrder, &info, 5, true); },
         {"OnRspOrderInsert", {Word(&inputOrder), Word(&info), 5, 1}}},
        {[](auto &spi) { spi.OnRspOrderAction(&inputAction, &info, -7, false); },
         {"OnRspOrderAction", {Word(&inputAction), Word(&info), -7, 0}}},
        {[](auto &spi) { spi.OnRspSettlementInfoConfirm(&confirm, &info, 9, true); },
         {"OnRspSettlementInfoConfirm", {Word(&confirm), Word(&info), 9, 1}}},
        {[](auto &spi) { spi.OnRspQryInvestorPosition(&position, &info, 8, false); },
         {"OnRspQryInvestorPosition", {Word(&position), Word(&info), 8, 0}}},
        {[](auto &spi) { spi.OnRspQryTradingAccount(&account, nullptr, 7, true); },
         {"OnRspQryTradingAccount", {Word(&account), 0, 7, 1}}},
        {[](auto &spi) { spi.OnRspQryInstrument(&instrument, &info, 11, true); },
         {"OnRspQryInstrument", {Word(&instrument), Word(&info), 11, 1}}},
        {[](auto &spi) { spi.OnRspError(&info, 12, false); }, {"OnRspError", {Word(&info), 12, 0}}},
        {[](auto &spi) { spi.OnRtnOrder(&orderRecord); }, {"OnRtnOrder", {Word(&orderRecord)}}},
        {[](auto &spi) { spi.OnRtnTrade(nullptr); }, {"OnRtnTrade", {0}}},
    };
    return cases;
}

// Each case is fired alone and the record drained at once, so a call that reaches the wrong
// handler, or a second one, fails that case.
TEST_F(ForwardingTest, EachForwardedCallbackReachesItsOwnHandlerWithItsArguments) {
    RegisterRecorderEverywhere();
    for (const ForwardCase &forward : ForwardCases()) {
        SCOPED_TRACE(forward.expected.name);
        forward.fire(Spi());
        EXPECT_THAT(TakeHandlerCalls(), ::testing::ElementsAre(forward.expected));
    }
}

TEST_F(ForwardingTest, OnlyTheFourteenCallbacksAreForwarded) {
    RegisterRecorderEverywhere();
    // Fires every entry in list order. The recorded names come back in firing order, so the list
    // below checks which callbacks are forwarded and that none arrives twice.
    FireEveryCallback(Spi());

    std::vector<std::string> names;
    for (const HandlerCall &call : TakeHandlerCalls()) {
        names.push_back(call.name);
    }
    EXPECT_THAT(names, ::testing::ElementsAre("OnFrontConnected", "OnFrontDisconnected", "OnHeartBeatWarning",
                                              "OnRspAuthenticate", "OnRspUserLogin", "OnRspOrderInsert",
                                              "OnRspOrderAction", "OnRspSettlementInfoConfirm",
                                              "OnRspQryInvestorPosition", "OnRspQryTradingAccount",
                                              "OnRspQryInstrument", "OnRspError", "OnRtnOrder", "OnRtnTrade"));
}

TEST_F(ForwardingTest, EmptySlotsEndTheCallbackQuietly) {
    // All slots start empty from the fixture; setting one and clearing it again checks that null
    // empties a slot. Firing everything must then record nothing and raise nothing.
    CallbackOnRspUserLogin(RECORDER(OnRspUserLogin));
    CallbackOnRspUserLogin(nullptr);
    FireEveryCallback(Spi());
    EXPECT_TRUE(TakeHandlerCalls().empty());
}

// Two tags give two distinct Recorder functions, so the record shows which one took each call.
struct FirstTag {
    static constexpr const char *name = "first";
};
struct SecondTag {
    static constexpr const char *name = "second";
};

// The replacement takes effect from the next callback, and a null order pointer is forwarded as 0
// rather than dropped.
TEST_F(ForwardingTest, ReplacedHandlerTakesTheNextCallback) {
    CallbackOnRtnOrder(&Recorder<FirstTag, OrdlinkOnRtnOrderHandler>::Handle);
    Spi().OnRtnOrder(&orderRecord);
    CallbackOnRtnOrder(&Recorder<SecondTag, OrdlinkOnRtnOrderHandler>::Handle);
    Spi().OnRtnOrder(&orderRecord);
    Spi().OnRtnOrder(nullptr);

    EXPECT_THAT(TakeHandlerCalls(),
                ::testing::ElementsAre(HandlerCall{"first", {Word(&orderRecord)}},
                                       HandlerCall{"second", {Word(&orderRecord)}}, HandlerCall{"second", {0}}));
}

// The handler table outlives DllInit, so a handler set before it serves the spi of the new API
// object.
TEST_F(ForwardingTest, HandlersRegisteredBeforeDllInitServeTheNewSpi) {
    CallbackOnFrontConnected(RECORDER(OnFrontConnected));
    DllInit();  // a new API object and spi; the table stays
    LatestApi().Spi()->OnFrontConnected();
    EXPECT_THAT(TakeHandlerCalls(), ::testing::ElementsAre(HandlerCall{"OnFrontConnected", {}}));
}

// One handler throws a standard exception and the other a plain int, so both kinds of throw are
// covered.
void ThrowRuntimeError(CThostFtdcOrderField *) { throw std::runtime_error("host fault"); }
void ThrowInt(CThostFtdcRspInfoField *, int, int) { throw 42; }

// Neither throw leaves the spi call, and the handler set after them still runs and records the
// only call.
TEST_F(ForwardingTest, WhatAHandlerThrowsStaysInTheForwarder) {
    CallbackOnRtnOrder(&ThrowRuntimeError);
    CallbackOnRspError(&ThrowInt);
    CallbackOnRtnTrade(RECORDER(OnRtnTrade));

    EXPECT_NO_THROW(Spi().OnRtnOrder(&orderRecord));
    EXPECT_NO_THROW(Spi().OnRspError(&info, 1, true));
    Spi().OnRtnTrade(nullptr);

    EXPECT_THAT(TakeHandlerCalls(), ::testing::ElementsAre(HandlerCall{"OnRtnTrade", {0}}));
}

}  // namespace
}  // namespace lingchuan::ordlink::testing
