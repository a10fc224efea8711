#pragma once
// The strategy kinds: integer codes with their Chinese names. Store lines,
// grids, descriptions, dialogs and the engine all dispatch on the code.
#include <string>

#include "core/text/hashed_list.h"

namespace lingchuan {

inline constexpr int kTrailingBuy = 10;      // 跟踪买入
inline constexpr int kTrailingSale = 11;     // 跟踪卖出
inline constexpr int kIndexWatch = 12;       // 紧盯大盘 (store only, never tested)
inline constexpr int kQuickBuy = 20;         // 快速买入 (hot key Ctrl+F11)
inline constexpr int kQuickSale = 21;        // 快速卖出 (hot key Ctrl+F12)
inline constexpr int kEmergencyClear = 22;   // 紧急清仓 (never tested)
inline constexpr int kFixedPriceBuy = 30;    // 定价买入
inline constexpr int kFixedPriceSale = 31;   // 定价卖出
inline constexpr int kStopProfitLoss = 32;   // 止盈止损 (side from closeType)
inline constexpr int kTimedBuy = 40;         // 定时买入
inline constexpr int kTimedSale = 41;        // 定时卖出
inline constexpr int kCrossingBuy = 50;      // 穿越买入
inline constexpr int kCrossingSale = 51;     // 穿越卖出
inline constexpr int kConditionBuy = 60;     // 条件买入 (never tested)
inline constexpr int kConditionSale = 61;    // 条件卖出 (never tested)
inline constexpr int kLowBuy = 70;           // 低位买入
inline constexpr int kHighSale = 71;         // 冲高卖出
inline constexpr int kAlertBuy = 80;         // 预警买入
inline constexpr int kAlertSale = 81;        // 预警卖出
inline constexpr int kSteppedBuy = 90;       // 分步买入
inline constexpr int kSteppedSale = 91;      // 分步卖出
inline constexpr int kIndexBuy = 100;        // 紧盯买入
inline constexpr int kIndexSale = 101;       // 紧盯卖出

// 分步买入 or 分步卖出: a task whose orders go out in steps, counted by its
// `doneAmount` and `stepCount`.
inline constexpr bool IsSteppedKind(int kind) { return kind == kSteppedBuy || kind == kSteppedSale; }

// closeType of a kind-32 task that closes a long position (the order is a sale).
inline constexpr int kCloseLong = 30;

// Builds the process-wide kind table: 23 entries "code=name" in code order.
// Calling it again is harmless; StrategyName builds the table on first use too.
void InitStrategyNames();

// The process-wide kind table (built on first use).
const HashedStringList& StrategyNames();

// The name of a kind code, or "" when the code is not in the table.
std::string StrategyName(int kind);

}  // namespace lingchuan
