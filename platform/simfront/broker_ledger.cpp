/*
 * Keeps a simulated broker's books for the seeded accounts: each account's positions, and
 * ledger-wide lists of orders and trades. InsertOrder checks an order, freezes margin for an open
 * or volume for a close, and produces the CTP order records a front would send; it fills the order
 * at once if it crosses the current quote. Match fills resting orders when a contract's quote
 * moves, and CancelOrder releases what an order froze. AccountRecord and the record queries work
 * out balances and profits from positions and market quotes on every call. Sequence, order and
 * trade numbers come from counters shared by all accounts.
 */
#include "platform/simfront/broker_ledger.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/simfront/clock_text.h"
#include "platform/simfront/field_text.h"
#include "platform/simfront/gbk_text.h"

namespace lingchuan::simfront {
namespace {

// Slack for comparing prices and money, so values that differ only by floating-point rounding
// count as equal.
constexpr double kPriceTolerance = 1e-6;
// Participant code written into every order; the trader id is this code followed by "01".
constexpr const char *kParticipant = "0001";

// "      123" : exchange numbers are right-aligned in their field.
std::string Numbered(int value, int width) {
    char text[32];
    // %*d pads on the left to the width: Numbered(123, 12) gives nine spaces, then 123. A value
    // wider than the field is not cut.
    std::snprintf(text, sizeof text, "%*d", width, value);
    return text;
}

// Accepts only digits, with optional surrounding spaces: "  42 " gives 42. Blank text, a negative
// number, trailing characters, an inner space or an out-of-range value all give nullopt.
std::optional<long long> ParseOrderRef(const std::string &text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    long long value = 0;
    const char *begin = text.data() + first;
    const char *end = text.data() + last + 1;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || stop != end || value < 0) return std::nullopt;
    return value;
}

// Every close flag counts as a close: plain close, close-today, close-yesterday and force close.
bool IsClose(char offset) {
    return offset == THOST_FTDC_OF_Close || offset == THOST_FTDC_OF_CloseToday ||
           offset == THOST_FTDC_OF_CloseYesterday || offset == THOST_FTDC_OF_ForceClose;
}

}  // namespace

BrokerLedger::BrokerLedger(const InstrumentTable &instruments, Market &market, const std::vector<AccountSeed> &accounts,
                           std::string tradingDay)
    : instruments_(instruments), market_(market), tradingDay_(std::move(tradingDay)) {
    // Seeds every position as yesterday's lots. Seed lines for the same contract and side merge
    // with a volume-weighted average price. Example: long 2 at 3490, then long 3 at 3500, gives
    // yesterday 5 at (6980 + 10500) / 5 = 3496.
    for (const AccountSeed &seed : accounts) {
        Account account;
        account.seed = seed;
        for (const PositionSeed &held : seed.positions) {
            Position &position = PositionOf(account, held.contract, held.isLong);
            const int before = position.yesterday;
            position.averagePrice =
                (position.averagePrice * before + held.averagePrice * held.volume) / (before + held.volume);
            position.yesterday += held.volume;
            // yesterdayAtOpen keeps the seeded count for YdPosition, while yesterday falls as lots
            // are closed.
            position.yesterdayAtOpen += held.volume;
        }
        // emplace leaves an existing entry unchanged if the same broker and investor appear twice.
        accounts_.emplace(AccountKey{seed.broker, seed.investor}, std::move(account));
    }
}

BrokerLedger::Account *BrokerLedger::FindAccount(const AccountKey &key) {
    auto found = accounts_.find(key);
    return found == accounts_.end() ? nullptr : &found->second;
}

const BrokerLedger::Account *BrokerLedger::FindAccount(const AccountKey &key) const {
    auto found = accounts_.find(key);
    return found == accounts_.end() ? nullptr : &found->second;
}

bool BrokerLedger::HasAccount(const AccountKey &account) const { return FindAccount(account) != nullptr; }

// The login's user code is looked up as the investor code.
bool BrokerLedger::CheckLogin(std::string_view broker, std::string_view user, std::string_view password) const {
    const Account *account = FindAccount(AccountKey{std::string(broker), std::string(user)});
    return account != nullptr && account->seed.password == password;
}

// Returns 0 for an unknown account, and for an account that has placed no order.
long long BrokerLedger::HighestOrderRef(const AccountKey &account) const {
    const Account *found = FindAccount(account);
    return found ? found->highestOrderRef : 0;
}

// Returns the position for this contract and side, appending an empty one when none exists. A
// close check in InsertOrder can therefore leave a zero position behind, which PositionRecords
// then skips.
BrokerLedger::Position &BrokerLedger::PositionOf(Account &account, const std::string &contract, bool isLong) {
    for (Position &position : account.positions) {
        if (position.contract == contract && position.isLong == isLong) return position;
    }
    Position position;
    position.contract = contract;
    position.isLong = isLong;
    account.positions.push_back(position);
    return account.positions.back();
}

// Sums margin over active orders only. Fill and Cancel clear active and zero frozenMargin, which
// releases the margin.
double BrokerLedger::FrozenMargin(const AccountKey &key) const {
    double frozen = 0;
    for (const Order &order : orders_) {
        if (order.active && order.account == key) frozen += order.frozenMargin;
    }
    return frozen;
}

// Taken from the full account record, so it reflects current quotes, position margin and frozen
// margin.
double BrokerLedger::Available(Account &account) {
    const AccountKey key{account.seed.broker, account.seed.investor};
    const CThostFtdcTradingAccountField record = AccountRecord(key);
    return record.Available;
}

// Each record sent out takes the next sequence number, shared by all accounts, and uses it as both
// SequenceNo and NotifySequence.
CThostFtdcOrderField &BrokerLedger::Stamp(CThostFtdcOrderField &record, Time now) {
    SetField(record.UpdateTime, TimeText(now));
    record.SequenceNo = nextSequence_;
    record.NotifySequence = nextSequence_;
    ++nextSequence_;
    return record;
}

LedgerResult BrokerLedger::InsertOrder(const AccountKey &key, SessionRef session,
                                       const CThostFtdcInputOrderField &input, Time now) {
    // The checks run in this order: owner, contract, fields, order reference, price limits, then
    // money or closable volume. Nothing is committed until every check has passed.
    LedgerResult result;
    auto refuse = [&](const ErrorCode &error) {
        result.error = error;
        return result;
    };
    Account *account = FindAccount(key);
    // The order must name the logged-in account's own broker and investor.
    if (!account || FieldText(input.BrokerID) != key.broker || FieldText(input.InvestorID) != key.investor) {
        return refuse(kNoPrivilege);
    }
    const Instrument *instrument = instruments_.Find(FieldText(input.InstrumentID));
    if (!instrument) return refuse(kInstrumentNotFound);
    // Index contracts exist in the table but cannot be traded.
    if (instrument->isIndex) return refuse(kInstrumentNotTrading);

    const char offset = input.CombOffsetFlag[0];
    const bool isBuy = input.Direction == THOST_FTDC_D_Buy;
    // Accepts only limit orders with a positive, finite price and a positive volume, a buy or sell
    // direction, and an open or close offset. Only the first offset flag is read.
    if (input.VolumeTotalOriginal <= 0 || input.OrderPriceType != THOST_FTDC_OPT_LimitPrice ||
        (input.Direction != THOST_FTDC_D_Buy && input.Direction != THOST_FTDC_D_Sell) ||
        (offset != THOST_FTDC_OF_Open && !IsClose(offset)) || !std::isfinite(input.LimitPrice) ||
        input.LimitPrice <= 0) {
        return refuse(kBadField);
    }

    // Order references rise within a session; an empty one is given the next.
    long long &lastRef = lastOrderRefBySession_[session];
    const std::string refText = FieldText(input.OrderRef);
    long long orderRef = lastRef + 1;
    if (refText.find_first_not_of(' ') != std::string::npos) {
        const auto parsed = ParseOrderRef(refText);
        if (!parsed) return refuse(kBadField);
        if (*parsed <= lastRef) return refuse(kDuplicateOrderRef);
        orderRef = *parsed;
    }

    const double price = input.LimitPrice;
    // Both limits are inclusive, within kPriceTolerance.
    if (price > instrument->upperLimit + kPriceTolerance || price < instrument->lowerLimit - kPriceTolerance) {
        return refuse(kPriceOutsideLimits);
    }

    const int volume = input.VolumeTotalOriginal;
    double frozenMargin = 0;
    Position *closing = nullptr;
    if (offset == THOST_FTDC_OF_Open) {
        // Example: price 3500, volume 2, multiplier 10 and margin ratio 0.1 freeze 7000, and the
        // order is refused if that exceeds Available.
        frozenMargin = price * volume * instrument->multiplier * instrument->marginRatio;
        if (frozenMargin > Available(*account) + kPriceTolerance) return refuse(kInsufficientMoney);
    } else {
        // A buy closes a short position, a sale a long one.
        closing = &PositionOf(*account, instrument->code, !isBuy);
        // Closable volume is the position's total less what earlier close orders froze: long 5
        // with 3 frozen allows closing at most 2.
        if (closing->total() - closing->closeFrozen < volume) return refuse(kOverClosePosition);
    }

    // From here on the order is accepted; the session's reference, the account's highest reference
    // and the close freeze are committed.
    lastRef = orderRef;
    account->highestOrderRef = std::max(account->highestOrderRef, orderRef);
    if (closing) closing->closeFrozen += volume;

    Order order;
    order.account = key;
    order.active = true;
    order.isOpen = offset == THOST_FTDC_OF_Open;
    order.frozenMargin = frozenMargin;
    CThostFtdcOrderField &record = order.record;
    record = CThostFtdcOrderField{};
    std::memcpy(record.BrokerID, input.BrokerID, sizeof record.BrokerID);
    std::memcpy(record.InvestorID, input.InvestorID, sizeof record.InvestorID);
    std::memcpy(record.InstrumentID, input.InstrumentID, sizeof record.InstrumentID);
    // A reference given by the client is stored as sent; a generated one is right-aligned in 12
    // characters.
    if (refText.find_first_not_of(' ') != std::string::npos) {
        std::memcpy(record.OrderRef, input.OrderRef, sizeof record.OrderRef);
    } else {
        SetField(record.OrderRef, Numbered(static_cast<int>(orderRef), 12));
    }
    std::memcpy(record.UserID, input.UserID, sizeof record.UserID);
    record.OrderPriceType = input.OrderPriceType;
    record.Direction = input.Direction;
    std::memcpy(record.CombOffsetFlag, input.CombOffsetFlag, sizeof record.CombOffsetFlag);
    std::memcpy(record.CombHedgeFlag, input.CombHedgeFlag, sizeof record.CombHedgeFlag);
    record.LimitPrice = price;
    record.VolumeTotalOriginal = volume;
    record.TimeCondition = input.TimeCondition;
    std::memcpy(record.GTDDate, input.GTDDate, sizeof record.GTDDate);
    record.VolumeCondition = input.VolumeCondition;
    record.MinVolume = input.MinVolume;
    record.ContingentCondition = input.ContingentCondition;
    record.StopPrice = input.StopPrice;
    record.ForceCloseReason = input.ForceCloseReason;
    record.IsAutoSuspend = input.IsAutoSuspend;
    std::memcpy(record.BusinessUnit, input.BusinessUnit, sizeof record.BusinessUnit);
    record.RequestID = input.RequestID;
    record.UserForceClose = input.UserForceClose;
    record.IsSwapOrder = input.IsSwapOrder;

    // One counter supplies the local id, the exchange number and BrokerOrderSeq, so all three
    // agree for each order.
    const int orderNumber = nextOrderSysId_++;
    SetField(record.OrderLocalID, Numbered(orderNumber, 12));
    SetField(record.ExchangeID, instrument->exchange);
    SetField(record.ParticipantID, kParticipant);
    SetField(record.ClientID, key.investor);
    SetField(record.ExchangeInstID, instrument->code);
    SetField(record.TraderID, std::string(kParticipant) + "01");
    record.InstallID = 1;
    SetField(record.TradingDay, tradingDay_);
    record.SettlementID = 1;
    record.OrderSource = THOST_FTDC_OSRC_Participant;
    record.OrderType = THOST_FTDC_ORDT_Normal;
    record.VolumeTraded = 0;
    record.VolumeTotal = volume;
    SetField(record.InsertDate, DateText(now));
    SetField(record.InsertTime, TimeText(now));
    record.FrontID = session.frontId;
    record.SessionID = session.sessionId;
    record.BrokerOrderSeq = orderNumber;

    // First the broker's acknowledgement, then the exchange's.
    record.OrderSubmitStatus = THOST_FTDC_OSS_InsertSubmitted;
    record.OrderStatus = THOST_FTDC_OST_Unknown;
    SetField(record.StatusMsg, Utf8ToGbk("报单已提交"));
    result.events.push_back({key, Stamp(record, now)});

    // The record was zeroed at creation, so the first, submitted record carries no exchange
    // number; only the accepted record has one.
    SetField(record.OrderSysID, Numbered(orderNumber, 12));
    record.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
    record.OrderStatus = THOST_FTDC_OST_NoTradeQueueing;
    SetField(record.StatusMsg, Utf8ToGbk("未成交"));
    result.events.push_back({key, Stamp(record, now)});

    // Fill and Cancel below change the stored order, so the record in orders_ reflects the fill or
    // cancel.
    orders_.push_back(order);
    Order &stored = orders_.back();
    // An order that crosses the book trades at once, at the book's price.
    const Quote &quote = market_.QuoteOf(*instrument);
    // A buy meets the ask and a sale the bid; kNoValue on that side means nothing can trade.
    const double opposite = isBuy ? quote.ask : quote.bid;
    // Example: a buy at limit 3500 with the ask at 3498 crosses and fills at 3498, not at 3500.
    const bool crosses =
        opposite != kNoValue && (isBuy ? opposite <= price + kPriceTolerance : opposite >= price - kPriceTolerance);
    if (crosses) {
        Fill(stored, opposite, now, result.events);
    } else if (input.TimeCondition == THOST_FTDC_TC_IOC) {
        Cancel(stored, now);
        result.events.push_back({key, stored.record});
    }
    return result;
}

// Fills the order's whole remaining volume at price in a single trade. It updates the position,
// then adds the all-traded order record and the trade to events, and keeps the trade for
// TradeRecords. An unknown account or contract leaves everything unchanged.
void BrokerLedger::Fill(Order &order, double price, Time now, std::vector<PrivateEvent> &events) {
    Account *account = FindAccount(order.account);
    const Instrument *instrument = instruments_.Find(FieldText(order.record.InstrumentID));
    if (!account || !instrument) return;
    CThostFtdcOrderField &record = order.record;
    const int volume = record.VolumeTotal;
    const bool isBuy = record.Direction == THOST_FTDC_D_Buy;
    const double multiplier = instrument->multiplier;

    if (order.isOpen) {
        Position &position = PositionOf(*account, instrument->code, isBuy);
        const int before = position.total();
        // An open re-averages over the whole position, yesterday's lots and today's: long 5 at
        // 3496 plus 2 at 3510 gives 7 at 3500.
        position.averagePrice = (position.averagePrice * before + price * volume) / (before + volume);
        position.today += volume;
        position.openVolume += volume;
        position.openAmount += price * volume * multiplier;
    } else {
        Position &position = PositionOf(*account, instrument->code, !isBuy);
        // Gives back the volume that InsertOrder froze for this close.
        position.closeFrozen -= volume;
        int left = volume;
        // Today's lots go first when the order says so, yesterday's otherwise.
        int &first = record.CombOffsetFlag[0] == THOST_FTDC_OF_CloseToday ? position.today : position.yesterday;
        int &second = &first == &position.today ? position.yesterday : position.today;
        // Example: close-today of 4 with today 3 and yesterday 5 takes 3 from today and 1 from
        // yesterday.
        const int fromFirst = std::min(left, first);
        first -= fromFirst;
        left -= fromFirst;
        second -= std::min(left, second);
        // Profit is measured against the average price, which closing leaves unchanged, and is
        // negated for shorts. Closing long 2 at 3520 from an average of 3500 with multiplier 10
        // gains 400.
        const double profit = (price - position.averagePrice) * volume * multiplier * (position.isLong ? 1 : -1);
        position.closeProfit += profit;
        account->closeProfit += profit;
        position.closeVolume += volume;
        position.closeAmount += price * volume * multiplier;
    }

    order.active = false;
    order.frozenMargin = 0;
    // Fills are never partial, so the traded volume is the original volume.
    record.VolumeTraded = record.VolumeTotalOriginal;
    record.VolumeTotal = 0;
    record.OrderStatus = THOST_FTDC_OST_AllTraded;
    SetField(record.StatusMsg, Utf8ToGbk("全部成交"));
    events.push_back({order.account, Stamp(record, now)});

    CThostFtdcTradeField trade{};
    std::memcpy(trade.BrokerID, record.BrokerID, sizeof trade.BrokerID);
    std::memcpy(trade.InvestorID, record.InvestorID, sizeof trade.InvestorID);
    std::memcpy(trade.InstrumentID, record.InstrumentID, sizeof trade.InstrumentID);
    std::memcpy(trade.OrderRef, record.OrderRef, sizeof trade.OrderRef);
    std::memcpy(trade.UserID, record.UserID, sizeof trade.UserID);
    std::memcpy(trade.ExchangeID, record.ExchangeID, sizeof trade.ExchangeID);
    SetField(trade.TradeID, Numbered(nextTradeId_++, 12));
    trade.Direction = record.Direction;
    std::memcpy(trade.OrderSysID, record.OrderSysID, sizeof trade.OrderSysID);
    std::memcpy(trade.ParticipantID, record.ParticipantID, sizeof trade.ParticipantID);
    std::memcpy(trade.ClientID, record.ClientID, sizeof trade.ClientID);
    trade.TradingRole = THOST_FTDC_ER_Broker;
    std::memcpy(trade.ExchangeInstID, record.ExchangeInstID, sizeof trade.ExchangeInstID);
    trade.OffsetFlag = record.CombOffsetFlag[0];
    trade.HedgeFlag = record.CombHedgeFlag[0];
    trade.Price = price;
    trade.Volume = volume;
    SetField(trade.TradeDate, DateText(now));
    SetField(trade.TradeTime, TimeText(now));
    trade.TradeType = THOST_FTDC_TRDT_Common;
    trade.PriceSource = THOST_FTDC_PSRC_LastPrice;
    std::memcpy(trade.TraderID, record.TraderID, sizeof trade.TraderID);
    std::memcpy(trade.OrderLocalID, record.OrderLocalID, sizeof trade.OrderLocalID);
    std::memcpy(trade.BusinessUnit, record.BusinessUnit, sizeof trade.BusinessUnit);
    // The trade takes the sequence number just stamped on the all-traded order record.
    trade.SequenceNo = record.SequenceNo;
    SetField(trade.TradingDay, tradingDay_);
    trade.SettlementID = 1;
    trade.BrokerOrderSeq = record.BrokerOrderSeq;
    trade.TradeSource = THOST_FTDC_TSRC_NORMAL;
    trades_.emplace_back(order.account, trade);
    events.push_back({order.account, trade});
}

// Releases what the order froze. A close returns its remaining volume to the position's
// closeFrozen, and clearing active drops its margin from FrozenMargin. The record is stamped here,
// but the callers push it.
void BrokerLedger::Cancel(Order &order, Time now) {
    if (!order.isOpen) {
        if (Account *account = FindAccount(order.account)) {
            const bool isBuy = order.record.Direction == THOST_FTDC_D_Buy;
            PositionOf(*account, FieldText(order.record.InstrumentID), !isBuy).closeFrozen -= order.record.VolumeTotal;
        }
    }
    order.active = false;
    order.frozenMargin = 0;
    order.record.OrderStatus = THOST_FTDC_OST_Canceled;
    SetField(order.record.CancelTime, TimeText(now));
    SetField(order.record.StatusMsg, Utf8ToGbk("已撤单"));
    Stamp(order.record, now);
}

// Only delete actions are supported. The first order that matches decides the result: if it is no
// longer active, the answer is kUnsuitableOrderStatus and the search stops.
LedgerResult BrokerLedger::CancelOrder(const AccountKey &key, SessionRef session,
                                       const CThostFtdcInputOrderActionField &action, Time now) {
    LedgerResult result;
    if (FieldText(action.BrokerID) != key.broker || FieldText(action.InvestorID) != key.investor) {
        result.error = kNoPrivilege;
        return result;
    }
    if (action.ActionFlag != THOST_FTDC_AF_Delete) {
        result.error = kUnsupportedFunction;
        return result;
    }
    const std::string sysId = FieldText(action.OrderSysID);
    const std::string ref = FieldText(action.OrderRef);
    // An order is named by its exchange number, or by front, session and reference.
    const int frontId = action.FrontID != 0 ? action.FrontID : session.frontId;
    const int sessionId = action.SessionID != 0 ? action.SessionID : session.sessionId;
    for (Order &order : orders_) {
        if (order.account != key) continue;
        const bool named = sysId.find_first_not_of(' ') != std::string::npos
                               ? FieldText(order.record.OrderSysID) == sysId
                               : order.record.FrontID == frontId && order.record.SessionID == sessionId &&
                                     ParseOrderRef(FieldText(order.record.OrderRef)) == ParseOrderRef(ref);
        if (!named) continue;
        if (!order.active) {
            result.error = kUnsuitableOrderStatus;
            return result;
        }
        Cancel(order, now);
        result.events.push_back({key, order.record});
        return result;
    }
    result.error = kOrderNotFound;
    return result;
}

// Fills every active order in the contract whose limit the current quote reaches. Unlike the
// immediate fill in InsertOrder, the trade happens at the order's own limit. Returns the events
// for every fill, and nothing for an unknown contract.
std::vector<PrivateEvent> BrokerLedger::Match(std::string_view contract, Time now) {
    std::vector<PrivateEvent> events;
    const Instrument *instrument = instruments_.Find(contract);
    if (!instrument) return events;
    const Quote &quote = market_.QuoteOf(*instrument);
    for (Order &order : orders_) {
        if (!order.active || FieldText(order.record.InstrumentID) != contract) continue;
        const bool isBuy = order.record.Direction == THOST_FTDC_D_Buy;
        const double opposite = isBuy ? quote.ask : quote.bid;
        if (opposite == kNoValue) continue;
        const double limit = order.record.LimitPrice;
        const bool crosses = isBuy ? opposite <= limit + kPriceTolerance : opposite >= limit - kPriceTolerance;
        // A resting order trades at its own price.
        if (crosses) Fill(order, limit, now, events);
    }
    return events;
}

// Recomputed on every call; an unknown account gives an all-zero record. Example: funds 1000000,
// long 5 at 3496, multiplier 10, ratio 0.1, last 3500. Margin is 17480 and position profit 200.
// With no close profit or commission, Balance is 1000200 and Available is 982720 less any frozen
// margin.
CThostFtdcTradingAccountField BrokerLedger::AccountRecord(const AccountKey &key) {
    CThostFtdcTradingAccountField record{};
    Account *account = FindAccount(key);
    if (!account) return record;
    SetField(record.BrokerID, key.broker);
    SetField(record.AccountID, key.investor);
    double margin = 0;
    double positionProfit = 0;
    for (const Position &position : account->positions) {
        const Instrument *instrument = instruments_.Find(position.contract);
        if (!instrument || position.total() == 0) continue;
        const double cost = position.averagePrice * position.total() * instrument->multiplier;
        margin += cost * instrument->marginRatio;
        positionProfit += (market_.QuoteOf(*instrument).last - position.averagePrice) * position.total() *
                          instrument->multiplier * (position.isLong ? 1 : -1);
    }
    record.PreBalance = account->seed.funds;
    record.FrozenMargin = FrozenMargin(key);
    record.CurrMargin = margin;
    record.ExchangeMargin = margin;
    record.CloseProfit = account->closeProfit;
    record.PositionProfit = positionProfit;
    record.Balance = record.PreBalance + record.CloseProfit + record.PositionProfit - record.Commission;
    record.Available = record.Balance - record.CurrMargin - record.FrozenMargin;
    // WithdrawQuota does not go below 0, even when Available does.
    record.WithdrawQuota = std::max(0.0, record.Available);
    SetField(record.TradingDay, tradingDay_);
    record.SettlementID = 1;
    return record;
}

// One record per contract and side; an empty contract means all contracts. Positions with nothing
// held and no opens or closes today are skipped. PositionDate is set to Today, and YdPosition is
// the seeded count rather than what remains of it.
std::vector<CThostFtdcInvestorPositionField> BrokerLedger::PositionRecords(const AccountKey &key,
                                                                          std::string_view contract) {
    std::vector<CThostFtdcInvestorPositionField> records;
    Account *account = FindAccount(key);
    if (!account) return records;
    for (const Position &position : account->positions) {
        if (!contract.empty() && position.contract != contract) continue;
        if (position.total() == 0 && position.openVolume == 0 && position.closeVolume == 0) continue;
        const Instrument *instrument = instruments_.Find(position.contract);
        if (!instrument) continue;
        CThostFtdcInvestorPositionField record{};
        SetField(record.InstrumentID, position.contract);
        SetField(record.BrokerID, key.broker);
        SetField(record.InvestorID, key.investor);
        record.PosiDirection = position.isLong ? THOST_FTDC_PD_Long : THOST_FTDC_PD_Short;
        record.HedgeFlag = THOST_FTDC_HF_Speculation;
        record.PositionDate = THOST_FTDC_PSD_Today;
        record.YdPosition = position.yesterdayAtOpen;
        record.Position = position.total();
        record.TodayPosition = position.today;
        // Closing a long position is a sale and freezes on the short side, and the other way round.
        (position.isLong ? record.ShortFrozen : record.LongFrozen) = position.closeFrozen;
        record.OpenVolume = position.openVolume;
        record.CloseVolume = position.closeVolume;
        record.OpenAmount = position.openAmount;
        record.CloseAmount = position.closeAmount;
        record.PositionCost = position.averagePrice * position.total() * instrument->multiplier;
        record.OpenCost = record.PositionCost;
        record.UseMargin = record.PositionCost * instrument->marginRatio;
        record.ExchangeMargin = record.UseMargin;
        const double last = market_.QuoteOf(*instrument).last;
        record.PositionProfit =
            (last - position.averagePrice) * position.total() * instrument->multiplier * (position.isLong ? 1 : -1);
        record.CloseProfit = position.closeProfit;
        record.CloseProfitByDate = position.closeProfit;
        record.CloseProfitByTrade = position.closeProfit;
        record.PreSettlementPrice = instrument->preSettlement;
        record.SettlementPrice = last;
        SetField(record.TradingDay, tradingDay_);
        record.SettlementID = 1;
        record.MarginRateByMoney = instrument->marginRatio;
        records.push_back(record);
    }
    return records;
}

// Every order of the account, whether active or finished, in insertion order.
std::vector<CThostFtdcOrderField> BrokerLedger::OrderRecords(const AccountKey &key, std::string_view contract) const {
    std::vector<CThostFtdcOrderField> records;
    for (const Order &order : orders_) {
        if (order.account != key) continue;
        if (!contract.empty() && FieldText(order.record.InstrumentID) != contract) continue;
        records.push_back(order.record);
    }
    return records;
}

std::vector<CThostFtdcTradeField> BrokerLedger::TradeRecords(const AccountKey &key, std::string_view contract) const {
    std::vector<CThostFtdcTradeField> records;
    for (const auto &[owner, trade] : trades_) {
        if (owner != key) continue;
        if (!contract.empty() && FieldText(trade.InstrumentID) != contract) continue;
        records.push_back(trade);
    }
    return records;
}

// Contracts with at least one active order, each listed once: the contracts that Match has work
// for.
std::vector<std::string> BrokerLedger::ActiveContracts() const {
    std::vector<std::string> contracts;
    for (const Order &order : orders_) {
        if (!order.active) continue;
        std::string code = FieldText(order.record.InstrumentID);
        if (std::find(contracts.begin(), contracts.end(), code) == contracts.end()) contracts.push_back(code);
    }
    return contracts;
}

// Returns nullopt when no order of this account has that exchange number.
std::optional<char> BrokerLedger::OrderStatus(const AccountKey &account, std::string_view orderSysId) const {
    for (const Order &order : orders_) {
        if (order.account == account && FieldText(order.record.OrderSysID) == orderSysId) {
            return order.record.OrderStatus;
        }
    }
    return std::nullopt;
}

// Stores the confirmation, replacing any earlier one; an unknown account is ignored.
void BrokerLedger::ConfirmSettlement(const AccountKey &key, const CThostFtdcSettlementInfoConfirmField &confirmation) {
    if (Account *account = FindAccount(key)) account->confirmation = confirmation;
}

std::optional<CThostFtdcSettlementInfoConfirmField> BrokerLedger::SettlementConfirmation(
    const AccountKey &key) const {
    const Account *account = FindAccount(key);
    return account ? account->confirmation : std::nullopt;
}

}  // namespace lingchuan::simfront
