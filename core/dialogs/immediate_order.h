#pragma once
// The immediate order of the quick and fixed-price dialogs ("立即下单"): the
// order goes out at once through the engine, and the dialog records it as a
// submitted task (a new record in the submitted store and grid, never in the
// session task list or the monitoring grid).
#include <string>

#include "core/engine/transaction_engine.h"

namespace lingchuan {

class StrategyDialogModel;

inline constexpr const char* kTradeLoginFailedMessage = "交易连接失败！";
inline constexpr const char* kNoQuoteMessage = "下单失败，未取到合约行情";
// The engine could not send the order (the trade login dropped during its
// spacing wait, market data dropped during the wait of an order priced on
// a quote, or the gateway refused the request).
inline constexpr const char* kOrderNotSentMessage = "下单失败！";

// Whether the dialog may place an immediate order: its engine exists and its
// trade client is logged in. Shows "交易连接失败！" when not.
bool CheckTradeLogin(StrategyDialogModel& model);

// Sends the order of `lots` at `price` (a buy or a sale by the dialog's
// kind; `basis` says whether the price came from a quote), then records it: a new task with a fresh id, status 1, the price as
// its buy or sale price and its order price, the submitted store saved, a
// row of the submitted grid, the beep when "basic-audioPrompt" is "1", the
// dialog's quote released, and the dialog's end of OK. When the engine does
// not send the order, "下单失败！" is shown and nothing is recorded.
void PlaceImmediateOrder(StrategyDialogModel& model, bool buy, float price, int lots, float floatPrice,
                         PriceBasis basis);

}  // namespace lingchuan
