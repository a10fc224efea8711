/*
 * Copies the CTP trading-account and investor-position records into plain value structs, and turns
 * those copies into the text cells of the account and position grid rows. AccountValuesOf and
 * PositionValuesOf must run while the gateway's record is still valid. AccountRowCells and
 * PositionRowCells read only the copies, so they can run later on any thread.
 */
#include "core/broker/account_rows.h"

#include "core/broker/ctp_fields.h"
#include "core/text/price_text.h"

namespace lingchuan {

TradingAccountValues AccountValuesOf(const CThostFtdcTradingAccountField& account) {
    TradingAccountValues values;
    values.frozenMargin = account.FrozenMargin;
    values.frozenCash = account.FrozenCash;
    values.currMargin = account.CurrMargin;
    values.positionProfit = account.PositionProfit;
    values.balance = account.Balance;
    values.available = account.Available;
    values.withdrawQuota = account.WithdrawQuota;
    values.mortgage = account.Mortgage;
    values.exchangeMargin = account.ExchangeMargin;
    return values;
}

InvestorPositionValues PositionValuesOf(const CThostFtdcInvestorPositionField& position) {
    InvestorPositionValues values;
    // FieldText reads the GBK instrument bytes up to the first NUL within the field's width and
    // converts them to UTF-8, so the copy owns its text after the record is gone.
    values.code = FieldText(position.InstrumentID);
    values.direction = position.PosiDirection;
    values.position = position.Position;
    values.longFrozen = position.LongFrozen;
    values.shortFrozen = position.ShortFrozen;
    // The long and short frozen amounts are summed into one cell, while the long and short frozen
    // volumes keep separate cells.
    values.frozenAmount = position.LongFrozenAmount + position.ShortFrozenAmount;
    values.openVolume = position.OpenVolume;
    values.closeVolume = position.CloseVolume;
    values.positionCost = position.PositionCost;
    values.positionProfit = position.PositionProfit;
    return values;
}

std::vector<std::string> AccountRowCells(const TradingAccountValues& a) {
    return {FormatMoney(a.frozenMargin), FormatMoney(a.frozenCash), FormatMoney(a.currMargin),
            FormatMoney(a.positionProfit), FormatMoney(a.balance), FormatMoney(a.available),
            FormatMoney(a.withdrawQuota), FormatMoney(a.mortgage), FormatMoney(a.exchangeMargin)};
}

// An unknown or unset (NUL) direction gives an empty cell rather than a raw code, so the row still
// has all eleven cells.
std::string PositionDirectionText(char direction) {
    switch (direction) {
        case '2': return "多";
        case '3': return "空";
        case '1': return "净";
        default: return {};
    }
}

// Volumes are printed as plain integers and amounts through FormatMoney. The order of this list is
// the grid's column order, so adding a column means changing both.
std::vector<std::string> PositionRowCells(const InvestorPositionValues& p, const std::string& name) {
    return {p.code,
            name,
            PositionDirectionText(p.direction),
            std::to_string(p.position),
            std::to_string(p.longFrozen),
            std::to_string(p.shortFrozen),
            FormatMoney(p.frozenAmount),
            std::to_string(p.openVolume),
            std::to_string(p.closeVolume),
            FormatMoney(p.positionCost),
            FormatMoney(p.positionProfit)};
}

}  // namespace lingchuan
