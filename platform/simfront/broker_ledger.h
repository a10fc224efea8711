#pragma once
// The broker's books in simfront: accounts with their funds and positions, the
// orders of the day and their fills. No sockets: the front server turns what
// it answers into frames.
#include <chrono>
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "platform/simfront/accounts_file.h"
#include "platform/simfront/error_codes.h"
#include "platform/simfront/instrument_table.h"
#include "platform/simfront/market.h"

namespace lingchuan::simfront {

struct AccountKey {
    std::string broker;
    std::string investor;
    auto operator<=>(const AccountKey &) const = default;
};

struct SessionRef {
    int frontId = 0;
    int sessionId = 0;
    auto operator<=>(const SessionRef &) const = default;
};

// A message of an account's private flow: an order return or a trade return.
using PrivateMessage = std::variant<CThostFtdcOrderField, CThostFtdcTradeField>;

struct PrivateEvent {
    AccountKey account;
    PrivateMessage message;
};

struct LedgerResult {
    std::optional<ErrorCode> error;  // set when the request was refused
    std::vector<PrivateEvent> events;
};

class BrokerLedger {
public:
    using Time = std::chrono::system_clock::time_point;

    // `instruments` and `market` must outlive the ledger.
    BrokerLedger(const InstrumentTable &instruments, Market &market, const std::vector<AccountSeed> &accounts,
                 std::string tradingDay);

    bool HasAccount(const AccountKey &account) const;
    // The user code of a login is the investor code.
    bool CheckLogin(std::string_view broker, std::string_view user, std::string_view password) const;
    // The highest numeric order reference the account has used today (0 when none).
    long long HighestOrderRef(const AccountKey &account) const;

    LedgerResult InsertOrder(const AccountKey &account, SessionRef session, const CThostFtdcInputOrderField &input,
                             Time now);
    LedgerResult CancelOrder(const AccountKey &account, SessionRef session,
                             const CThostFtdcInputOrderActionField &action, Time now);
    // Fills the active orders of the contract that its current prices cross.
    std::vector<PrivateEvent> Match(std::string_view contract, Time now);

    CThostFtdcTradingAccountField AccountRecord(const AccountKey &account);
    // Filtered by contract when `contract` is not empty.
    std::vector<CThostFtdcInvestorPositionField> PositionRecords(const AccountKey &account, std::string_view contract);
    std::vector<CThostFtdcOrderField> OrderRecords(const AccountKey &account, std::string_view contract) const;
    std::vector<CThostFtdcTradeField> TradeRecords(const AccountKey &account, std::string_view contract) const;

    // The contracts of the active orders.
    std::vector<std::string> ActiveContracts() const;
    // The status of the order with this exchange number, if there is one.
    std::optional<char> OrderStatus(const AccountKey &account, std::string_view orderSysId) const;

    void ConfirmSettlement(const AccountKey &account, const CThostFtdcSettlementInfoConfirmField &confirmation);
    std::optional<CThostFtdcSettlementInfoConfirmField> SettlementConfirmation(const AccountKey &account) const;

private:
    struct Position {
        std::string contract;
        bool isLong = true;
        int yesterdayAtOpen = 0;  // yesterday's position at the start of the day
        int yesterday = 0;
        int today = 0;
        int closeFrozen = 0;  // held by active closing orders
        double averagePrice = 0;
        int openVolume = 0;
        int closeVolume = 0;
        double openAmount = 0;
        double closeAmount = 0;
        double closeProfit = 0;
        int total() const { return yesterday + today; }
    };
    struct Account {
        AccountSeed seed;
        std::vector<Position> positions;
        double closeProfit = 0;
        long long highestOrderRef = 0;
        std::optional<CThostFtdcSettlementInfoConfirmField> confirmation;
    };
    struct Order {
        AccountKey account;
        CThostFtdcOrderField record;
        bool active = false;
        bool isOpen = true;
        double frozenMargin = 0;
    };

    Account *FindAccount(const AccountKey &key);
    const Account *FindAccount(const AccountKey &key) const;
    Position &PositionOf(Account &account, const std::string &contract, bool isLong);
    double Available(Account &account);
    double FrozenMargin(const AccountKey &key) const;
    void Fill(Order &order, double price, Time now, std::vector<PrivateEvent> &events);
    void Cancel(Order &order, Time now);
    CThostFtdcOrderField &Stamp(CThostFtdcOrderField &record, Time now);

    const InstrumentTable &instruments_;
    Market &market_;
    std::string tradingDay_;
    std::map<AccountKey, Account> accounts_;
    std::map<SessionRef, long long> lastOrderRefBySession_;
    std::vector<Order> orders_;
    std::vector<std::pair<AccountKey, CThostFtdcTradeField>> trades_;
    int nextOrderSysId_ = 1;
    int nextTradeId_ = 1;
    int nextSequence_ = 1;
};

}  // namespace lingchuan::simfront
