// No order goes out on a quote from before an outage: when market data
// drops while an order waits out the spacing of orders, the order is not
// sent, even when market data is back with a new tick before the wait ends.
// The task stays as it was and the next pass decides afresh on a fresh quote.
#include "ThostFtdcUserApiStruct.h"
#include "core/broker/ctp_fields.h"
#include "core/session/tests/stores_on_disk_fixture.h"

namespace lingchuan::testing {
namespace {

// The parameter: market data is back (a new login and a tick at 2900)
// before the wait ends.
class MarketDataDropInsideOrderWaitTest : public StoresOnDiskTest, public ::testing::WithParamInterface<bool> {
protected:
    // A tick of ag1212 through the market-data gateway's handler.
    void Tick(float price) {
        CThostFtdcDepthMarketDataField depth{};
        SetField(depth.InstrumentID, "ag1212");
        depth.LastPrice = price;
        depth.PreSettlementPrice = price;
        depth.LowerLimitPrice = 1000;
        depth.UpperLimitPrice = 5000;
        quolink.handlers().OnRtnDepthMarketData(&depth);
    }
    void MdDrops() {
        quolink.handlers().OnFrontDisconnected(4097);
        rig.poster.RunAll();
    }
    TQelDataPtr TimedBuy() {
        const TQelDataPtr task = AddTask(kTimedBuy);
        task->amount = 3;
        task->floatPrice = 1;
        return task;
    }
};

TEST_P(MarketDataDropInsideOrderWaitTest, TheOrderWaitingForItsTurnIsNotSent) {
    const bool backInsideTheWait = GetParam();
    StartLoggedIn();
    const TQelDataPtr first = TimedBuy();
    const TQelDataPtr second = TimedBuy();
    // The first fires at once; the pass pauses; the second waits out the
    // spacing, and market data drops inside that wait.
    pump.pump.RunInsideNextWait([&] {
        pump.pump.RunInsideNextWait([&] {
            MdDrops();
            if (backInsideTheWait) {
                MdLogsIn();
                Tick(2900);
            }
        });
    });
    log.Take();
    PassAt(3000);

    ASSERT_EQ(Orders(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(ordlink.orders()[0].LimitPrice), 3001);
    EXPECT_EQ(first->status, kStatusSubmitted);
    EXPECT_EQ(second->status, kStatusActive);
    EXPECT_FLOAT_EQ(second->orderPrice, 0);
    EXPECT_GE(FindGridRow(rig.models.monitorGrid, 0, second->id), 1);
    EXPECT_EQ(FileIds(1), std::vector<std::string>{first->id});
    EXPECT_EQ(FileIds(0), std::vector<std::string>{second->id});
    EXPECT_TRUE(SendJournal().ReadNoted().empty());
    EXPECT_EQ(LoggedOf({"下单失败:" + second->id + " 行情中断"}).size(), 1u);

    if (!backInsideTheWait) {
        session->tracePrice();  // market data still down: no quote, nothing sent
        EXPECT_EQ(Orders(), 1);
        MdLogsIn();
        Tick(2900);
    }
    // The next pass, on the fresh quote.
    session->tracePrice();
    ASSERT_EQ(Orders(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(ordlink.orders()[1].LimitPrice), 2901);
    EXPECT_EQ(ordlink.orders()[1].VolumeTotalOriginal, 3);
    EXPECT_EQ(second->status, kStatusSubmitted);
    EXPECT_FLOAT_EQ(second->orderPrice, 2901);
    EXPECT_EQ(FileIds(1), (std::vector<std::string>{first->id, second->id}));
}

INSTANTIATE_TEST_SUITE_P(Drops, MarketDataDropInsideOrderWaitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BackInsideTheWait" : "DownThroughTheWait";
                         });

}  // namespace
}  // namespace lingchuan::testing
