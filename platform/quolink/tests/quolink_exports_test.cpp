// The shared library libquolink.so as a host loads it: exactly its 15 exports,
// nothing else visible.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ThostFtdcUserApiStruct.h"
#include "gateway/testing/exported_symbols.h"
#include "gateway/testing/shared_library.h"

namespace lingchuan::quolink::testing {
namespace {

using gateway::testing::ExportedSymbols;
using gateway::testing::SharedLibrary;

// The nine callback setters plus the six other exports. A std::set drops duplicates, so the size
// check below catches a name that was entered twice.
const std::set<std::string> expectedExports = {
    "CallbackOnFrontConnected", "CallbackOnFrontDisconnected", "CallbackOnHeartBeatWarning",
    "CallbackOnRspUserLogin", "CallbackOnRspUserLogout", "CallbackOnRspError",
    "CallbackOnRspSubMarketData", "CallbackOnRspUnSubMarketData", "CallbackOnRtnDepthMarketData",
    "RegisterFront", "DllInit", "DllRelease", "ReqUserLogin", "SubscribeMarketData", "UnSubscribeMarketData",
};

TEST(QuolinkLibrary, ExportsExactlyTheFifteenNames) {
    ASSERT_EQ(expectedExports.size(), 15u);
    EXPECT_EQ(ExportedSymbols(QUOLINK_LIBRARY_PATH), expectedExports);
}

// Find returns null for a name the library does not export, so every listed name must resolve and
// none of the internal ones may.
TEST(QuolinkLibrary, EveryExportBindsByNameAndNothingInsideDoes) {
    SharedLibrary quolink(QUOLINK_LIBRARY_PATH);
    for (const std::string &name : expectedExports) {
        EXPECT_NE(quolink.Find(name.c_str()), nullptr) << name;
    }
    // Names of code inside the library, given in plain and in mangled form; none of them may
    // resolve from the loaded library.
    for (const char *inside : {"CreateFtdcMdApi", "_ZN15CThostFtdcMdApi15CreateFtdcMdApiEPKcbb",
                               "_ZN9lingchuan7quolink11MdCallbacksEv", "_ZTIN9lingchuan7quolink6CMdSpiE"}) {
        EXPECT_EQ(quolink.Find(inside), nullptr) << inside;
    }
    // The request goes through the real library export, typed to the signature given here.
    auto reqUserLogin = quolink.Get<int (*)(CThostFtdcReqUserLoginField *, int)>("ReqUserLogin");
    CThostFtdcReqUserLoginField login{};
    EXPECT_EQ(reqUserLogin(&login, 1), -1);  // no API object before DllInit
}

}  // namespace
}  // namespace lingchuan::quolink::testing
