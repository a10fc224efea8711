// The books: which orders are refused and why, fills, positions and funds.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/simfront/broker_ledger.h"
#include "platform/simfront/field_text.h"

namespace lingchuan::simfront {
namespace {

// Drives a BrokerLedger built over the built-in contract table and a Market. The ledger is seeded
// with one account holding 100000 in funds and a long rb2501 position of 2 lots at 3490. Each test
// places or cancels orders through InsertOrder and CancelOrder, moves prices with Market::Apply,
// then reads the returned private events and the ledger's account and position records. The
// fixture's Order helper numbers references upward from 1. Describe flattens event lists into
// short text, so a whole sequence of reports can be compared as one string.
const auto kNow = std::chrono::system_clock::now();
const AccountKey kAccount{"9999", "000001"};
// Every insert and cancel below uses this session unless a test names another; the crossing test
// checks that its two numbers come back as FrontID 1 and SessionID 7.
const SessionRef kSession{1, 7};

class BrokerLedgerTest : public ::testing::Test {
protected:
    // Seeds the only account with password pw and the long 2 at 3490; later tests rely on these
    // numbers for over-close limits, close profit and margin.
    BrokerLedgerTest() {
        AccountSeed seed{"9999", "000001", "pw", 100000, {{"rb2501", true, 2, 3490}}};
        ledger_ = std::make_unique<BrokerLedger>(table_, market_, std::vector<AccountSeed>{seed}, "20240603");
    }

    // Builds a speculative, good-for-day limit order for the seeded account. Each call takes the
    // next reference, so the first order of a test carries reference 1 and nextRef_ afterwards
    // holds the last one handed out.
    CThostFtdcInputOrderField Order(const char *contract, char direction, char offset, double price, int volume) {
        CThostFtdcInputOrderField order{};
        SetField(order.BrokerID, "9999");
        SetField(order.InvestorID, "000001");
        SetField(order.UserID, "000001");
        SetField(order.InstrumentID, contract);
        SetField(order.OrderRef, std::to_string(++nextRef_));
        order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
        order.Direction = direction;
        order.CombOffsetFlag[0] = offset;
        order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
        order.LimitPrice = price;
        order.VolumeTotalOriginal = volume;
        order.TimeCondition = THOST_FTDC_TC_GFD;
        order.VolumeCondition = THOST_FTDC_VC_AV;
        order.MinVolume = 1;
        order.ContingentCondition = THOST_FTDC_CC_Immediately;
        return order;
    }

    // An order report becomes order: plus its status character, and a trade becomes
    // trade:volume@price with the price cut to a whole number, each followed by a space; 2 lots at
    // 3501.0 read trade:2@3501.
    static std::string Describe(const std::vector<PrivateEvent> &events) {
        std::string text;
        for (const auto &event : events) {
            if (const auto *order = std::get_if<CThostFtdcOrderField>(&event.message)) {
                text += std::string("order:") + order->OrderStatus + " ";
            } else {
                const auto &trade = std::get<CThostFtdcTradeField>(event.message);
                text += "trade:" + std::to_string(trade.Volume) + "@" + std::to_string(static_cast<int>(trade.Price)) + " ";
            }
        }
        return text;
    }

    // Declared before market_ and ledger_ because members are built in declaration order and
    // market_ takes table_; ledger_ is made in the constructor body, once both exist.
    InstrumentTable table_ = InstrumentTable::BuiltIn();
    Market market_{table_, {}, std::nullopt};
    std::unique_ptr<BrokerLedger> ledger_;
    int nextRef_ = 0;
};

TEST_F(BrokerLedgerTest, RefusesOrdersThatCannotStand) {
    struct Case {
        const char *name;
        CThostFtdcInputOrderField order;
        int errorId;
    };
    // Valid in every field except the investor, which no longer matches kAccount.
    auto other = Order("rb2501", '0', '0', 3500, 1);
    SetField(other.InvestorID, "000002");
    // Same as a good order but for the price type, so only that check can refuse it.
    auto market = Order("rb2501", '0', '0', 3500, 1);
    market.OrderPriceType = THOST_FTDC_OPT_AnyPrice;
    // 3746 and 3254 sit one point outside the 3745/3255 limits of rb2501; closing 3 exceeds the 2
    // held long; 300 lots need 3500×300×10×0.1 = 1050000 of margin by the rule checked in
    // ReportsEveryPositionAndTheFunds, against 100000 of funds.
    const Case cases[] = {
        {"another investor", other, kNoPrivilege.id},
        {"unknown contract", Order("zz999", '0', '0', 1, 1), kInstrumentNotFound.id},
        {"index code", Order("000300", '0', '0', 3500, 1), kInstrumentNotTrading.id},
        {"no volume", Order("rb2501", '0', '0', 3500, 0), kBadField.id},
        {"not a limit order", market, kBadField.id},
        {"above the upper limit", Order("rb2501", '0', '0', 3746, 1), kPriceOutsideLimits.id},
        {"below the lower limit", Order("rb2501", '1', '0', 3254, 1), kPriceOutsideLimits.id},
        {"close without a short position", Order("rb2501", '0', '1', 3500, 1), kOverClosePosition.id},
        {"close more than held", Order("rb2501", '1', '1', 3500, 3), kOverClosePosition.id},
        {"more than the funds", Order("rb2501", '0', '0', 3500, 300), kInsufficientMoney.id},
    };
    for (const Case &c : cases) {
        const LedgerResult result = ledger_->InsertOrder(kAccount, kSession, c.order, kNow);
        ASSERT_TRUE(result.error.has_value()) << c.name;
        EXPECT_EQ(result.error->id, c.errorId) << c.name;
        // A refused order yields no events at all, not even a report of the refusal.
        EXPECT_TRUE(result.events.empty()) << c.name;
    }
    // The limits themselves are allowed.
    EXPECT_FALSE(ledger_->InsertOrder(kAccount, kSession, Order("rb2501", '0', '0', 3745, 1), kNow).error);
    // Sell to open at exactly the lower limit.
    EXPECT_FALSE(ledger_->InsertOrder(kAccount, kSession, Order("rb2501", '1', '0', 3255, 1), kNow).error);
}

TEST_F(BrokerLedgerTest, OrderReferencesMustRiseWithinASession) {
    auto first = Order("rb2501", '0', '0', 3400, 1);
    EXPECT_FALSE(ledger_->InsertOrder(kAccount, kSession, first, kNow).error);
    // The same reference again in the same session is refused, even for an identical order.
    const auto again = ledger_->InsertOrder(kAccount, kSession, first, kNow);
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->id, kDuplicateOrderRef.id);
    // Another session keeps its own count; the account remembers the highest.
    EXPECT_FALSE(ledger_->InsertOrder(kAccount, SessionRef{1, 8}, first, kNow).error);
    // Only reference 1 has been accepted so far, across both sessions.
    EXPECT_EQ(ledger_->HighestOrderRef(kAccount), 1);
    // A full-width reference with no NUL (thirteen digits) is read as a number.
    auto wide = Order("rb2501", '0', '0', 3400, 1);
    // Overwrites all thirteen bytes, including the "2" Order wrote and its terminator; the leading
    // zeros still read as 13.
    std::memcpy(wide.OrderRef, "0000000000013", 13);
    EXPECT_FALSE(ledger_->InsertOrder(kAccount, kSession, wide, kNow).error);
    EXPECT_EQ(ledger_->HighestOrderRef(kAccount), 13);
}

TEST_F(BrokerLedgerTest, CrossingOrderFillsAtOnceAtTheBookPrice) {
    // The book stands at 3499 / 3501 around the pre-settlement price.
    const auto result = ledger_->InsertOrder(kAccount, kSession, Order("rb2501", '0', '0', 3510, 2), kNow);
    ASSERT_FALSE(result.error);
    // The buy at 3510 crosses the ask of 3501 and trades there, not at its own limit.
    EXPECT_EQ(Describe(result.events), "order:a order:3 order:0 trade:2@3501 ");
    // events[2] is the third report, issued once both lots have traded.
    const auto &filled = std::get<CThostFtdcOrderField>(result.events[2].message);
    EXPECT_EQ(filled.VolumeTraded, 2);
    EXPECT_EQ(filled.VolumeTotal, 0);
    EXPECT_EQ(filled.FrontID, 1);
    EXPECT_EQ(filled.SessionID, 7);
    EXPECT_NE(FieldText(filled.OrderSysID), "");
}

TEST_F(BrokerLedgerTest, RestingOrderFillsAtItsPriceWhenTheMarketCrosses) {
    // A sell at 3520 sits above the bid of 3499, so it only queues and freezes margin.
    auto result = ledger_->InsertOrder(kAccount, kSession, Order("rb2501", '1', '0', 3520, 1), kNow);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(Describe(result.events), "order:a order:3 ");
    EXPECT_GT(ledger_->AccountRecord(kAccount).FrozenMargin, 0);

    market_.Apply({"rb2501", 3515, {}, {}});  // bid 3514: not yet
    EXPECT_TRUE(ledger_->Match("rb2501", kNow).empty());
    market_.Apply({"rb2501", 3530, {}, {}});  // bid 3529
    // Once the bid reaches 3529 the resting sell trades at its own 3520, and its frozen margin is
    // released.
    EXPECT_EQ(Describe(ledger_->Match("rb2501", kNow)), "order:0 trade:1@3520 ");
    EXPECT_EQ(ledger_->AccountRecord(kAccount).FrozenMargin, 0);
    // The filled order is no longer active, so a further match finds nothing.
    EXPECT_TRUE(ledger_->Match("rb2501", kNow).empty());
}

TEST_F(BrokerLedgerTest, EmptyBookSideNeverFills) {
    // With both sides emptied, even a buy at 3700, over the last price yet under the 3745 upper
    // limit, has nothing to trade against.
    market_.Apply({"rb2501", 3500, {BookSide::Kind::kEmpty, 0}, {BookSide::Kind::kEmpty, 0}});
    const auto result = ledger_->InsertOrder(kAccount, kSession, Order("rb2501", '0', '0', 3700, 1), kNow);
    EXPECT_EQ(Describe(result.events), "order:a order:3 ");
}

TEST_F(BrokerLedgerTest, ClosingReducesThePositionAndBooksTheProfit) {
    // Sells to close both seeded lots; at 3400 it crosses the bid of 3499 and trades there.
    const auto result = ledger_->InsertOrder(kAccount, kSession, Order("rb2501", '1', '1', 3400, 2), kNow);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(Describe(result.events), "order:a order:3 order:0 trade:2@3499 ");
    const auto positions = ledger_->PositionRecords(kAccount, "");
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].Position, 0);
    // Position falls to 0, while YdPosition still reports the 2 seeded lots.
    EXPECT_EQ(positions[0].YdPosition, 2);
    EXPECT_EQ(positions[0].CloseVolume, 2);
    const auto account = ledger_->AccountRecord(kAccount);
    // (3499 − 3490) × 2 lots × 10 per point = 180, which also lifts Balance to 100180 with no
    // margin left held.
    EXPECT_DOUBLE_EQ(account.CloseProfit, (3499 - 3490) * 2 * 10);
    EXPECT_DOUBLE_EQ(account.CurrMargin, 0);
    EXPECT_DOUBLE_EQ(account.Balance, 100000 + 180);
}

TEST_F(BrokerLedgerTest, ReportsEveryPositionAndTheFunds) {
    ledger_->InsertOrder(kAccount, kSession, Order("m2501", '1', '0', 3150, 3), kNow);  // fills at bid 3199
    // Moves the rb2501 last price to 3500, so the seeded long shows 10 points of profit.
    market_.Apply({"rb2501", 3500, {}, {}});
    const auto positions = ledger_->PositionRecords(kAccount, "");
    ASSERT_EQ(positions.size(), 2u);
    // The test expects the seeded rb2501 record first and the new m2501 record second.
    EXPECT_STREQ(positions[0].InstrumentID, "rb2501");
    EXPECT_EQ(positions[0].PosiDirection, THOST_FTDC_PD_Long);
    EXPECT_EQ(positions[0].Position, 2);
    EXPECT_DOUBLE_EQ(positions[0].PositionProfit, (3500 - 3490) * 2 * 10);
    EXPECT_STREQ(positions[1].InstrumentID, "m2501");
    EXPECT_EQ(positions[1].PosiDirection, THOST_FTDC_PD_Short);
    EXPECT_EQ(positions[1].TodayPosition, 3);
    // A contract filter returns only that contract; an unheld contract or an unknown account
    // returns nothing.
    EXPECT_EQ(ledger_->PositionRecords(kAccount, "m2501").size(), 1u);
    EXPECT_TRUE(ledger_->PositionRecords(kAccount, "cu2501").empty());
    EXPECT_TRUE(ledger_->PositionRecords(AccountKey{"9999", "nobody"}, "").empty());

    const auto account = ledger_->AccountRecord(kAccount);
    // Margin is taken at entry prices, not current ones: 3490×2×10×0.1 = 6980 plus 3199×3×10×0.1 =
    // 9597, 16577 in all.
    const double margin = 3490 * 2 * 10 * 0.1 + 3199 * 3 * 10 * 0.1;
    EXPECT_NEAR(account.CurrMargin, margin, 1e-6);
    // The short position stands at 3199; the market still at 3200.
    EXPECT_NEAR(account.PositionProfit, 200 + (3199 - 3200) * 3 * 10, 1e-6);
    // Nothing is left frozen because the m2501 order filled at once, so Available is Balance less
    // margin alone.
    EXPECT_NEAR(account.Available, account.Balance - margin, 1e-6);
    EXPECT_STREQ(account.AccountID, "000001");
}

TEST_F(BrokerLedgerTest, CancelsOnlyActiveOrdersOfTheAccount) {
    const auto placed = ledger_->InsertOrder(kAccount, kSession, Order("rb2501", '0', '0', 3400, 1), kNow);
    // The last event of a resting order is its queued report, which carries the exchange and
    // system numbers used to cancel it.
    const auto &queued = std::get<CThostFtdcOrderField>(placed.events.back().message);
    CThostFtdcInputOrderActionField action{};
    SetField(action.BrokerID, "9999");
    SetField(action.InvestorID, "000001");
    action.ActionFlag = THOST_FTDC_AF_Delete;
    std::memcpy(action.ExchangeID, queued.ExchangeID, sizeof action.ExchangeID);
    std::memcpy(action.OrderSysID, queued.OrderSysID, sizeof action.OrderSysID);

    const auto canceled = ledger_->CancelOrder(kAccount, kSession, action, kNow);
    ASSERT_FALSE(canceled.error);
    // The cancel yields one order report with status 5 and frees the margin the order had frozen.
    EXPECT_EQ(Describe(canceled.events), "order:5 ");
    EXPECT_EQ(ledger_->AccountRecord(kAccount).FrozenMargin, 0);
    // Cancelling the same order again is refused, since it is no longer active.
    EXPECT_EQ(ledger_->CancelOrder(kAccount, kSession, action, kNow).error->id, kUnsuitableOrderStatus.id);

    // By front, session and reference instead of the exchange number.
    const auto second = ledger_->InsertOrder(kAccount, kSession, Order("rb2501", '0', '0', 3400, 1), kNow);
    ASSERT_FALSE(second.error);
    CThostFtdcInputOrderActionField byRef{};
    SetField(byRef.BrokerID, "9999");
    SetField(byRef.InvestorID, "000001");
    byRef.ActionFlag = THOST_FTDC_AF_Delete;
    // No Order call has run since second was made, so nextRef_ still holds its reference; FrontID
    // and SessionID stay zero in the action.
    SetField(byRef.OrderRef, std::to_string(nextRef_));
    EXPECT_FALSE(ledger_->CancelOrder(kAccount, kSession, byRef, kNow).error);

    // No order ever carried reference 999.
    SetField(byRef.OrderRef, "999");
    EXPECT_EQ(ledger_->CancelOrder(kAccount, kSession, byRef, kNow).error->id, kOrderNotFound.id);
}

TEST_F(BrokerLedgerTest, LoginNeedsTheRightPassword) {
    // Broker, investor and password must all match, and the password comparison is case-sensitive.
    EXPECT_TRUE(ledger_->CheckLogin("9999", "000001", "pw"));
    EXPECT_FALSE(ledger_->CheckLogin("9999", "000001", "PW"));
    EXPECT_FALSE(ledger_->CheckLogin("8888", "000001", "pw"));
    EXPECT_FALSE(ledger_->CheckLogin("9999", "000002", "pw"));
}

}  // namespace
}  // namespace lingchuan::simfront
