// The shared library libordlink.so as a host loads it: exactly the 75 exports
// with their exact names, nothing else visible, and the log file at load.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ThostFtdcUserApiStruct.h"
#include "gateway/testing/exported_symbols.h"
#include "gateway/testing/scratch_folder.h"
#include "gateway/testing/shared_library.h"

namespace lingchuan::ordlink::testing {
namespace {

using gateway::testing::ExportedSymbols;
using gateway::testing::ScratchFolder;
using gateway::testing::SharedLibrary;

// Written out here rather than taken from the library's own list, so that a
// misspelt entry there shows.
const std::set<std::string> expectedExports = {
    "DllInit", "DllRelease", "Join", "RegisterFront", "SubscribePublicTopic", "SubscribePrivateTopic",
    "ReqUserLogin", "ReqUserLogout", "ReqAuthenticate", "ReqOrderInsert", "ReqOrderAction", "ReqQryOrder",
    "ReqQryInstrument", "ReqQryTradingAccount", "ReqQryInvestorPosition",
    "CallbackOnFrontConnected", "CallbackOnFrontDisconnected", "CallbackOnHeartBeatWarning",
    "CallbackOnRspAuthenticate", "CallbackOnRspUserLogin", "CallbackOnRspUserLogout",
    "CallbackOnRspUserPasswordUpdate", "CallbackOnRspTradingAccountPasswordUpdate", "CallbackOnRspOrderInsert",
    "CallbackOnRspParkedOrderInsert", "CallbackOnRspParkedOrderAction", "CallbackOnRspOrderAction",
    "CallbackOnRspQueryMaxOrderVolume", "CallbackOnRspSettlementInfoConfirm", "CallbackOnRspRemoveParkedOrder",
    "CallbackOnRspRemoveParkedOrderAction", "CallbackOnRspQryOrder", "CallbackOnRspQryTrade",
    "CallbackOnRspQryInvestorPosition", "CallbackOnRspQryTradingAccount", "CallbackOnRspQryInvestor",
    "CallbackOnRspQryTradingCode", "CallbackOnRspQryInstrumentMarginRate",
    "CallbackOnRspQryInstrumentCommissionRate", "CallbackOnRspQryExchange", "CallbackOnRspQryInstrument",
    "CallbackOnRspQryDepthMarketData", "CallbackOnRspQrySettlementInfo", "CallbackOnRspQryTransferBank",
    "CallbackOnRspQryInvestorPositionDetail", "CallbackOnRspQryNotice", "CallbackOnRspQrySettlementInfoConfirm",
    "CallbackOnRspQryInvestorPositionCombineDetail", "CallbackOnRspQryCFMMCTradingAccountKey",
    "CallbackOnRspQryEWarrantOffset", "CallbackOnRspQryTransferSerial", "CallbackOnRspQryAccountregister",
    "CallbackOnRspError", "CallbackOnRtnOrder", "CallbackOnRtnTrade", "CallbackOnErrRtnOrderInsert",
    "CallbackOnErrRtnOrderAction", "CallbackOnRtnInstrumentStatus", "CallbackOnRtnTradingNotice",
    "CallbackOnRtnErrorConditionalOrder", "CallbackOnRspQryContractBank", "CallbackOnRspQryParkedOrder",
    "CallbackOnRspQryParkedOrderAction", "CallbackOnRspQryTradingNotice", "CallbackOnRspQryBrokerTradingParams",
    "CallbackOnRspQryBrokerTradingAlgos", "CallbackOnRtnFromBankToFutureByFuture",
    "CallbackOnRtnFromFutureToBankByFuture", "CallbackOnRtnQueryBankBalanceByFuture",
    "CallbackOnErrRtnBankToFutureByFuture", "CallbackOnErrRtnFutureToBankByFuture",
    "CallbackOnErrRtnQueryBankBalanceByFuture", "CallbackOnOnRspFromBankToFutureByFuture",
    "CallbackOnRspFromFutureToBankByFuture", "CallbackOnRspQueryBankAccountMoneyByFuture",
};

TEST(OrdlinkLibrary, ExportsExactlyTheSeventyFiveNames) {
    // Guards the written list itself: a doubled name would shrink the set, and a dropped one would
    // lower the count.
    ASSERT_EQ(expectedExports.size(), 75u);
    // Compares the whole set of exported names, so an extra visible symbol fails just as a missing
    // one does.
    EXPECT_EQ(ExportedSymbols(ORDLINK_LIBRARY_PATH), expectedExports);
}

TEST(OrdlinkLibrary, EveryExportBindsByNameAndNothingInsideDoes) {
    // Binds through dlsym as a host would; each listed name must resolve.
    SharedLibrary ordlink(ORDLINK_LIBRARY_PATH);
    for (const std::string &name : expectedExports) {
        EXPECT_NE(ordlink.Find(name.c_str()), nullptr) << name;
    }
    // Names that must not resolve: the factory, mangled C++ names from inside the library, and the
    // bank-to-future setter spelt with one On, since the export keeps the doubled OnOn.
    for (const char *inside : {"CreateFtdcTraderApi", "_ZN19CThostFtdcTraderApi19CreateFtdcTraderApiEPKc",
                               "_ZN9lingchuan7ordlink9CallbacksEv", "_ZTIN9lingchuan7ordlink10CTraderSpiE",
                               "CallbackOnRspFromBankToFutureByFuture"}) {
        EXPECT_EQ(ordlink.Find(inside), nullptr) << inside;
    }
}

// Without DllInit a request returns -1, and Join and DllRelease each return 1.
TEST(OrdlinkLibrary, LoadedLibraryRefusesRequestsBeforeDllInit) {
    SharedLibrary ordlink(ORDLINK_LIBRARY_PATH);
    auto reqUserLogin = ordlink.Get<int (*)(CThostFtdcReqUserLoginField *, int)>("ReqUserLogin");
    auto join = ordlink.Get<int (*)()>("Join");
    auto release = ordlink.Get<int (*)()>("DllRelease");
    CThostFtdcReqUserLoginField login{};
    EXPECT_EQ(reqUserLogin(&login, 1), -1);
    EXPECT_EQ(join(), 1);
    EXPECT_EQ(release(), 1);
}

// Loading the library creates "c:/ctp.log" under the working folder, or empties
// it; without a folder "c:" (as on any ordinary Linux machine) loading works all
// the same. Each load runs in a fresh process, so that it is the first one.
[[noreturn]] void ExitAfterLoadingIn(bool withEarlierLog) {
    // The scratch folder becomes the working directory, so the relative path "c:/ctp.log" names a
    // file inside it.
    ScratchFolder work;
    std::filesystem::create_directory(work.Path() / "c:");
    if (withEarlierLog) {
        // An earlier non-empty log, which loading must empty.
        std::ofstream(work.Path() / "c:" / "ctp.log") << "an earlier run";
    }
    // Exit code 2 marks a failed chdir, kept apart from the 1 for a missing or non-empty log.
    if (chdir(work.Path().c_str()) != 0) {
        std::_Exit(2);
    }
    // The library's load-time code runs here, at dlopen, with the working folder already set.
    SharedLibrary ordlink(ORDLINK_LIBRARY_PATH);
    const bool empty = std::filesystem::exists("c:/ctp.log") && std::filesystem::file_size("c:/ctp.log") == 0;
    // std::_Exit ends the child at once without running destructors; the code is 0 only when the
    // file exists and its size is 0.
    std::_Exit(empty ? 0 : 1);
}

TEST(OrdlinkLibrary, LoadingCreatesOrEmptiesTheLogFile) {
    // With the threadsafe style, each death test runs in a freshly started copy of the test
    // binary, so the library has not been loaded earlier in that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs once with no log file and once with a log that already holds text; both runs must leave
    // an empty file.
    EXPECT_EXIT(ExitAfterLoadingIn(false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ExitAfterLoadingIn(true), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lingchuan::ordlink::testing
