// The field structures must match the published layouts byte for byte: peers
// built against the vendor SDK read them at these offsets.
#include <cstddef>

#include <gtest/gtest.h>

#include "ThostFtdcUserApiStruct.h"

namespace {

// One row of the offset table: a label printed on failure, the offset the compiler gave and the
// published offset.
struct FieldOffset {
    const char *name;
    std::size_t actual;
    std::size_t expected;
};

// Each field is compared with its pinned offset. EXPECT_EQ, rather than an assertion, lets one run
// report every moved field, each tagged with its name.
TEST(StructLayout, FieldsSitAtThePublishedOffsets) {
    // An earlier member that is added, removed or resized shifts the later offsets listed here, so
    // a change anywhere before a listed field fails the test.
    const FieldOffset cases[] = {
        {"ReqUserLogin.BrokerID", offsetof(CThostFtdcReqUserLoginField, BrokerID), 9},
        {"ReqUserLogin.UserID", offsetof(CThostFtdcReqUserLoginField, UserID), 20},
        {"ReqUserLogin.Password", offsetof(CThostFtdcReqUserLoginField, Password), 36},
        {"ReqUserLogin.UserProductInfo", offsetof(CThostFtdcReqUserLoginField, UserProductInfo), 77},
        {"ReqUserLogin.MacAddress", offsetof(CThostFtdcReqUserLoginField, MacAddress), 110},
        {"ReqUserLogin.ClientIPAddress", offsetof(CThostFtdcReqUserLoginField, ClientIPAddress), 172},
        {"InputOrder.OrderRef", offsetof(CThostFtdcInputOrderField, OrderRef), 55},
        {"InputOrder.UserID", offsetof(CThostFtdcInputOrderField, UserID), 68},
        {"InputOrder.LimitPrice", offsetof(CThostFtdcInputOrderField, LimitPrice), 96},
        {"InputOrder.VolumeTotalOriginal", offsetof(CThostFtdcInputOrderField, VolumeTotalOriginal), 104},
        {"InputOrder.StopPrice", offsetof(CThostFtdcInputOrderField, StopPrice), 128},
        {"InputOrder.BusinessUnit", offsetof(CThostFtdcInputOrderField, BusinessUnit), 144},
        {"InputOrder.UserForceClose", offsetof(CThostFtdcInputOrderField, UserForceClose), 172},
        {"InputOrder.IsSwapOrder", offsetof(CThostFtdcInputOrderField, IsSwapOrder), 176},
        {"QryTradingAccount.InvestorID", offsetof(CThostFtdcQryTradingAccountField, InvestorID), 11},
        {"QryInvestorPosition.InstrumentID", offsetof(CThostFtdcQryInvestorPositionField, InstrumentID), 24},
        {"RspUserLogin.FrontID", offsetof(CThostFtdcRspUserLoginField, FrontID), 88},
        {"RspUserLogin.MaxOrderRef", offsetof(CThostFtdcRspUserLoginField, MaxOrderRef), 96},
        {"RspInfo.ErrorMsg", offsetof(CThostFtdcRspInfoField, ErrorMsg), 4},
        {"DepthMarketData.LastPrice", offsetof(CThostFtdcDepthMarketDataField, LastPrice), 80},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

// The sizes catch growth or padding after the last checked field, which the offsets alone cannot
// see. Only these four structures have pinned sizes.
TEST(StructLayout, PinnedSizes) {
    EXPECT_EQ(sizeof(CThostFtdcReqUserLoginField), 188u);
    EXPECT_EQ(sizeof(CThostFtdcInputOrderField), 184u);
    EXPECT_EQ(sizeof(CThostFtdcQryTradingAccountField), 24u);
    EXPECT_EQ(sizeof(CThostFtdcQryInvestorPositionField), 55u);
}

}  // namespace
